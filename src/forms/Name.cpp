/*
 * Runs the first step of signing in: the name window checks the typed name, derives the user's
 * folder from it and decides which window comes next from what already exists on disk. It shares
 * the sign-in record from signIn() and the other windows from appWindows(); makefile reads
 * UserName and writes UserFolder, and the password windows later set SignedIn. Closing this window
 * is the branch point, showing the journal window after a sign-in and otherwise ending the program
 * through CloseJournalWindow.
 */
#include "forms/Name.h"

#include "forms/About.h"
#include "data/user_folders.h"
#include "forms/Password.h"
#include "forms/Verify.h"
#include "forms/app_state.h"
#include "forms/button_pictures.h"
#include "forms/fonts.h"
#include "forms/journal.h"
#include "forms/startup.h"
#include "lib/acl.h"
#include "lib/messages.h"
#include "lib/permission_repair.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

QString MissingSetupFileMessage(const QString &userName)
{
    // The user's name is quoted in the message exactly as typed.
    return "The Setup file  '.jpw'  is either missing or corrupt.  Without this file all Journal entries under the "
           "name  '"
           + userName + "'  are no longer useable.   If you continue to get this message"
           + " please contact your vendor for assistance.  This program will now terminate!";
}

TFmName::TFmName(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
{
    setWindowTitle("Quillory  {Name}");
    setFixedSize(299, 138);
    setFont(MsSansSerif(11));

    // Created in tab order.
    Label1 = new QLabel("Please enter your name below. {Up to 20 Characters}", this);
    Label1->setObjectName("Label1");
    Label1->setGeometry(12, 12, 275, 20);

    EdName = new QLineEdit(this);
    EdName->setObjectName("EdName");
    EdName->setAccessibleName("Name");
    // The limit cuts pasted text as well as typing, at 20 characters.
    EdName->setMaxLength(20);
    EdName->setGeometry(12, 38, 275, 24);
    // The dialog sees each key before the field does, which lets refused characters be dropped.
    EdName->installEventFilter(this);
    Label1->setBuddy(EdName);

    BitBtn1 = new QPushButton(ButtonPicture(ButtonGlyph::Ok), "OK", this);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn1->setGeometry(12, 90, 86, 30);
    BitBtn1->setDefault(true);

    BitBtn2 = new QPushButton(ButtonPicture(ButtonGlyph::Cancel), "Cancel", this);
    BitBtn2->setObjectName("BitBtn2");
    BitBtn2->setGeometry(106, 90, 86, 30);

    BitBtn3 = new QPushButton(ButtonPicture(ButtonGlyph::About), "About", this);
    BitBtn3->setObjectName("BitBtn3");
    BitBtn3->setGeometry(200, 90, 87, 30);

    connect(BitBtn1, &QPushButton::clicked, this, &TFmName::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFmName::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TFmName::BitBtn3Click);

    // Runs once per window object, at the end of construction, so the permission check is not
    // repeated on each showing.
    FormCreate();
}

// The repair pass works on plain lists of its own, so the window needs no
// hidden lists for it.
void TFmName::FormCreate()
{
    if (RepairNeeded())
        RepairPermissions();
}

void TFmName::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TFmName::FormShow()
{
    EdName->clear();
    EdName->setFocus();
    // Every showing undoes any earlier sign-in, so closing the window now without signing in ends
    // the program.
    signIn().SignedIn = false;
}

bool TFmName::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == EdName && event->type() == QEvent::KeyPress)
        return EdNameKeyPress(static_cast<QKeyEvent *>(event)->text());
    return QDialog::eventFilter(watched, event);
}

// Swallows the characters a folder name cannot hold, silently; every other key passes.
bool TFmName::EdNameKeyPress(const QString &typed)
{
    return typed.size() == 1 && IsRefusedNameChar(typed.at(0));
}

void TFmName::BitBtn1Click()
{
    SignInState &state = signIn();
    state.UserName = EdName->text();
    if (!UserNameValid(state.UserName)) { // refused characters can still arrive by pasting
        ShowMessage("You must enter your name to continue!");
        EdName->clear();
        EdName->setFocus();
        return;
    }
    makefile();
}

void TFmName::makefile()
{
    SignInState &state = signIn();
    const AppWindows &windows = appWindows();
    // The folder name is built from the name as typed; finding it in another letter case is left
    // to resolveCase inside the folder helpers.
    state.UserFolder = UserFolderFor(appPaths().AppFolder, state.UserName);
    const QString passwordFile = PasswordFilePath(state.UserFolder);

    // DirectoryWritable stands in for an exists test here: a journal folder that is present with
    // no password file stops the sign-in.
    if (DirectoryWritable(EntriesFolder(state.UserFolder)) && !FileExists(passwordFile)) {
        ShowMessage(MissingSetupFileMessage(state.UserName));
        CloseJournalWindow();
        return; // nothing is created or changed
    }
    // CreateFolder runs only when the probe fails, and it makes a single level, so AppFolder
    // itself must already exist.
    if (!DirectoryWritable(state.UserFolder) && !CreateFolder(state.UserFolder)) {
        ShowMessage(FolderCreationFailedMessage);
        CloseJournalWindow();
    } else if (!FileExists(passwordFile)) {
        // No password file yet means a first sign-in, which goes to the modal new-password window.
        windows.FmNewPassword->exec();
    } else if (state.CmdPassword.isEmpty()) {
        windows.fmVerifyPassword->exec();
    } else {
        // Checked without showing the window; a mismatch opens it.
        state.FailedAttempts = 0;
        // putWhole raises the field's length limit so a long command-line password is not cut.
        windows.fmVerifyPassword->mepassword->putWhole(state.CmdPassword);
        // click runs the OK handler straight away, as if the button had been pressed.
        windows.fmVerifyPassword->btnOk->click();
    }
    // Runs on every path except the early return for a missing password file, failures included;
    // its result is ignored.
    GrantEveryoneAccess(state.UserFolder);
}

// Esc ends the program through this override just as Cancel does.
void TFmName::reject() { BitBtn2Click(); }

void TFmName::BitBtn2Click() { CloseJournalWindow(); }

void TFmName::BitBtn3Click()
{
    appWindows().AboutBox->exec();
    EdName->setFocus();
}

void TFmName::closeEvent(QCloseEvent *event)
{
    // Every close goes through FormClose, including the one that finishSignIn makes from the
    // new-password window.
    FormClose();
    event->accept(); // the window is hidden
}

void TFmName::FormClose()
{
    if (ProgramEndRequested())
        return; // the program is already ending: the end closes every window
    // True here means a password step has succeeded since FormShow last cleared it.
    if (signIn().SignedIn)
        appWindows().fmjournal->show();
    else
        CloseJournalWindow();
}
