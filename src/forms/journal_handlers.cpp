// The journal window's handlers, in the order a run meets them.

#include "forms/journal.h"

#include "data/codepage.h"
#include "data/text_cipher.h"
#include "data/text_functions.h"
#include "data/user_folders.h"
#include "forms/About.h"
#include "forms/FileSelect.h"
#include "forms/app_state.h"
#include "forms/journal_print.h"
#include "lib/acl.h"
#include "lib/messages.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace {

// Once StoredLength reaches this, keys other than backspace are refused here, apart from the
// editor's own MaxLength check.
constexpr int PageFullLength = 39999; // from here on only backspace is taken

// A control's own setting, whatever the busy state has done to its panel.
bool OwnEnabled(const QWidget *control) { return control->isEnabledTo(control->parentWidget()); }

// Queued, so the window closes after the current handler has returned rather than inside it.
void CloseLater(QWidget *window)
{
    QMetaObject::invokeMethod(window, [window] { window->close(); }, Qt::QueuedConnection);
}

} // namespace

void Tfmjournal::FormShow()
{
    if (!signIn().SignedIn) {
        CloseLater(this);
        return;
    }
    const QString userFolder = signIn().UserFolder;
    const QString journalFolder = userFolder + QStringLiteral("Journal");
    // The folder is created only when a password file exists and the entries folder cannot be
    // written. The window closes only when that creation fails.
    if (FileExists(PasswordFilePath(userFolder)) && !DirectoryWritable(EntriesFolder(userFolder))
        && !CreateFolder(journalFolder)) {
        ShowMessage(QStringLiteral("Sorry, there was an error in creating your folder.  This process could not be "
                                   "completed.  This program will now terminate!"));
        CloseLater(this);
        return;
    }
    GrantEveryoneAccess(journalFolder);

    // The editor starts read-only and empty; btnwriteClick then opens it for writing.
    rtdiary->setReadOnly(true);
    theCipher().EncodeMode = true;
    btnback->setEnabled(false);
    btnforward->setEnabled(false);
    rtdiary->ShowText(QString());

    // The select-file window gets the page names that were just built, so its list matches the
    // index.
    pageIndex.Build(EntriesFolder(userFolder), signIn().TodayText);
    if (TFmSelectFile *selection = appWindows().FmSelectFile)
        selection->ListPages(pageIndex.Names());

    btnwriteClick();
}

void Tfmjournal::btnwriteClick()
{
    // The autosave timer runs only while writing; reading stops it.
    Timer1->start();
    BtnSave->setEnabled(true);
    keptEntryUnsaved = false;
    theCipher().EncodeMode = true;
    rtdiary->raise();
    BitBtn2->setEnabled(false);
    btnread->setEnabled(true);
    btnwrite->setEnabled(false);
    rtdiary->setReadOnly(false);
    rtdiary->setFocus();
    btnback->setEnabled(false);
    btnforward->setEnabled(false);

    // Writing always shows the labels of the page a save would write.
    const PageLabels labels = SplitPageName(pageIndex.NewPageName());
    Label2->setText(labels.date);
    Label5->setText(labels.page);

    // rtdiary2 holds the draft kept while reading. It is cleared after being restored, so that
    // FormClose does not restore it a second time.
    if (rtdiary->StoredText() != rtdiary2) // leaves the cursor where it was when nothing changes
        rtdiary->ShowText(rtdiary2);
    rtdiary2.clear();
}

void Tfmjournal::btnreadClick()
{
    Timer1->stop();
    // With no pages there is nothing to read: the draft is kept and writing resumes, which puts
    // the same text back.
    if (pageIndex.EntryCount == 0) {
        BeginBusy();
        rtdiary2 = rtdiary->StoredText();
        ShowMessage(QStringLiteral("There are no current entries in this journal."));
        btnwriteClick();
        EndBusy();
        return;
    }

    // SaveFromRead stops BtnSaveClick from starting and ending the busy state itself, because
    // reading already holds it.
    SaveFromRead = true;
    BeginBusy();
    BtnSaveClick();
    SaveFromRead = false;
    // Records whether the save failed and left Save enabled, since Save is disabled next while
    // reading; FormClose then still writes the draft.
    keptEntryUnsaved = OwnEnabled(BtnSave);
    BtnSave->setEnabled(false);
    // Encode mode is turned off so that TransformText in ShowPage deciphers the stored page.
    theCipher().EncodeMode = false;
    rtdiary2 = rtdiary->StoredText();
    BitBtn2->setEnabled(true);
    btnwrite->setEnabled(true);
    btnread->setEnabled(false);
    rtdiary->setReadOnly(true);
    // rtdiary4 covers the editor while the page loads. The error is shown only after the busy
    // state ends.
    rtdiary4->raise();
    const std::optional<QString> error = ShowPage();
    rtdiary4->lower();
    rtdiary->setFocus();
    EndBusy();
    if (error)
        ShowError(*error);
}

void Tfmjournal::BtnSaveClick()
{
    // Save is disabled first and comes back only if the write fails.
    BtnSave->setEnabled(false);
    RestartAutosave();
    // A read-only editor or a blank entry writes nothing.
    if (!rtdiary->isReadOnly() && !IsBlank(rtdiary->StoredText())) {
        if (!SaveFromRead)
            BeginBusy();
        if (!WriteEntry())
            BtnSave->setEnabled(true); // still unsaved: the next Save, tick or close tries again
        rtdiary->raise();
        if (!SaveFromRead)
            EndBusy();
    }
    rtdiary->setFocus();
}

// The editor never shows the enciphered text: the pass works on a copy of the
// plain text, which stays in the editor throughout.
bool Tfmjournal::WriteEntry()
{
    // TransformText enciphers only in encode mode; the reading path turns that mode off to
    // decipher.
    theCipher().EncodeMode = true;
    // ToAnsi gives Windows-1252 bytes; the editor has already refused any character that would not
    // map.
    const QByteArray enciphered = TransformText(ToAnsi(rtdiary->StoredText()));
    const EntryWrite written =
        WriteEntryFile(EntriesFolder(signIn().UserFolder), pageIndex.NewPageName(), enciphered);
    if (!written.ok) {
        WarningBox(QStringLiteral("Error"), QStringLiteral("We are sorry but this entry could not be saved!"));
        // The empty description records the failure in the status file.
        ReportError(QString());
    }
    return written.ok;
}

void Tfmjournal::Timer1Timer()
{
    // A tick that arrives while busy is only noted in tickWaiting. Otherwise the tick saves at
    // most once and stops the timer until RestartAutosave.
    if (Busy()) {
        tickWaiting = true;
        return;
    }
    if (OwnEnabled(BtnSave))
        BtnSaveClick();
    Timer1->stop();
}

bool Tfmjournal::rtdiaryKeyPress(const QKeyEvent *key)
{
    // Returning true lets the key through and false swallows it. Keys without text, such as
    // arrows, pass unchecked.
    if (key->text().isEmpty()) // not a character key
        return true;
    // btnwrite is disabled only in writing mode, so a key marks the entry unsaved only there.
    if (!OwnEnabled(btnwrite))
        BtnSave->setEnabled(true);
    if (rtdiary->StoredLength() >= PageFullLength && key->key() != Qt::Key_Backspace) {
        ShowMessage(PageFullMessage);
        return false;
    }
    RestartAutosave();
    return true;
}

// Pastes, drops and cuts change the entry as typing does.
void Tfmjournal::EntryEdited()
{
    // In reading mode nothing is to be saved. ShowText never emits edited, so loading a page does
    // not come here either.
    if (OwnEnabled(btnwrite))
        return;
    BtnSave->setEnabled(true);
    RestartAutosave();
}

std::optional<QString> Tfmjournal::ShowPage()
{
    // position tells whether pages lie before and after the one shown, which sets the arrow
    // buttons.
    const PagePosition position = pageIndex.CorrectCurrentPage();
    btnback->setEnabled(position.earlier);
    btnforward->setEnabled(position.later);
    const PageLabels labels = SplitPageName(position.name);
    Label2->setText(labels.date);
    Label5->setText(labels.page);

    const EntryRead page = ReadEntryFile(EntriesFolder(signIn().UserFolder), position.name);
    // On a failed read the editor keeps its previous text, and the caller shows the error.
    if (!page.ok)
        return page.error;
    rtdiary->ShowText(FromAnsi(TransformText(page.text)));
    return std::nullopt;
}

void Tfmjournal::ShowPageCovered()
{
    rtdiary4->raise();
    BeginBusy();
    const std::optional<QString> error = ShowPage();
    rtdiary4->lower();
    EndBusy();
    if (error)
        ShowError(*error);
}

void Tfmjournal::btnbackClick()
{
    // CurrentPage moves by PageStep; ShowPage then shows the page that CorrectCurrentPage settles
    // on.
    pageIndex.CurrentPage -= pageIndex.PageStep;
    ShowPageCovered();
}

void Tfmjournal::btnforwardClick()
{
    pageIndex.CurrentPage += pageIndex.PageStep;
    ShowPageCovered();
}

void Tfmjournal::BitBtn2Click()
{
    bool chosen = false;
    if (TFmSelectFile *selection = appWindows().FmSelectFile) {
        // The dialog starts at the current page, and the index takes its choice only when it is
        // accepted.
        selection->CurrentPage = pageIndex.CurrentPage;
        chosen = selection->exec() == QDialog::Accepted;
        if (chosen)
            pageIndex.CurrentPage = selection->CurrentPage;
    }
    // Focus and the window come back whether or not a page was chosen.
    rtdiary->setFocus();
    raise();
    activateWindow();
    repaint();
    if (!chosen)
        return;
    theCipher().EncodeMode = false;
    ShowPageCovered();
}

void Tfmjournal::BitBtn1Click() { PrintJournalPage(*this); }

void Tfmjournal::BitBtn3Click()
{
    if (TAboutBox *about = appWindows().AboutBox)
        about->exec();
    rtdiary->setFocus();
}

void Tfmjournal::FormClose()
{
    // When closing while reading, the kept draft goes back into the editor so that it can still be
    // saved.
    if (rtdiary->isReadOnly() && !rtdiary2.isEmpty()) {
        rtdiary->setReadOnly(false);
        rtdiary->ShowText(rtdiary2);
    }
    // Unsaved if Save is enabled now, or was enabled when reading began.
    const bool unsaved = OwnEnabled(BtnSave) || keptEntryUnsaved;
    if (rtdiary->isReadOnly() || IsBlank(rtdiary->StoredText()) || !unsaved)
        return;
    BeginBusy();
    rtdiary4->raise();
    // The result is not checked: the window closes even when the write fails, and WriteEntry has
    // already warned.
    WriteEntry();
    EndBusy();
}
