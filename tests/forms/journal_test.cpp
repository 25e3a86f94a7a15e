// The journal window and the page selection window, driven through their
// real handlers on real user folders.

#include "forms/journal.h"

#include "data/codepage.h"
#include "data/entry_files.h"
#include "data/text_cipher.h"
#include "data/user_folders.h"
#include "forms/FileSelect.h"
#include "forms/app_state.h"
#include "lib/acl.h"
#include "lib/platform.h"
#include "test_support.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Drives the journal window and the page selection window through their real slots, keystrokes and
// clicks on a user folder, then checks the page files that the core reads back. SetUp writes a
// password file and marks the user signed in with a fixed date text. Open must come after any
// WritePage calls, since the pages present when the window opens decide which page number the new
// entry gets. WritePage and ReadPage use the same cipher and codepage helpers as the program, so
// tests can plant earlier pages and decode saved ones. DuringNextPass, WatchPasses and
// WhenModalOpens hook the progress bar and the modal loop, so a test can act in the middle of a
// cipher pass or a selection.
const QString Today = QStringLiteral("August  8, 2009   Saturday");
// Date used for planted pages, so their file names differ from the pages this run saves under
// Today.
const QString EarlierDay = QStringLiteral("July  1, 2009   Wednesday");
// The warning text expected whenever a save fails.
const QString NotSaved = QStringLiteral("We are sorry but this entry could not be saved!");

class JournalWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder name holds an apostrophe and a space, so every page path in these tests
        // contains both.
        userFolder = appPaths().AppFolder + "Ann's folder/";
        WriteBytes(PasswordFilePath(userFolder), "password file");
        signIn().UserFolder = userFolder;
        signIn().SignedIn = true;
        signIn().TodayText = Today;
        // Window pointers are reset, so no test sees windows left over from another.
        appWindows() = AppWindows{};
    }

    void TearDown() override
    {
        // Cleared before the windows below are freed, so appWindows() never holds a pointer to a
        // destroyed window.
        appWindows() = AppWindows{};
        journal.reset();
        selection.reset();
    }

    void Open()
    {
        // The selection window is built and registered before the journal is built and shown, so
        // it is already in place when the journal starts; its list is checked right after Open.
        selection = std::make_unique<TFmSelectFile>();
        appWindows().FmSelectFile = selection.get();
        journal = std::make_unique<Tfmjournal>();
        appWindows().fmjournal = journal.get();
        journal->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(journal.get()));
    }

    // The page file of page n; the entries of this run carry today's date.
    QString PageFile(int n, const QString &date = Today) const
    {
        // The file name is PageName(n, date) plus ".jnl" inside the entries folder. Because the
        // date is part of the name, a page planted with EarlierDay is a different file from the
        // one saved under the same number today.
        return platform::resolveCase(EntriesFolder(userFolder)) + "/" + PageName(n, date) + ".jnl";
    }

    // A page written by an earlier run.
    void WritePage(int n, const QString &text) const
    {
        TextCipher cipher;
        cipher.EncodeMode = true;
        // The text is converted to ANSI bytes and enciphered whole, as a save would write it.
        WriteBytes(PageFile(n, EarlierDay), TransformWholeText(cipher, ToAnsi(text)));
    }

    // The plain bytes of a page file, deciphered as the core reads them.
    QByteArray ReadPage(int n) const
    {
        // Looks the page up under today's date only, so it finds pages saved in this run, not
        // those planted with EarlierDay.
        const EntryRead read = ReadEntryFile(EntriesFolder(userFolder), PageName(n, Today));
        EXPECT_TRUE(read.ok) << read.error.toStdString();
        TextCipher cipher;
        cipher.EncodeMode = false;
        // A fresh cipher with EncodeMode off turns the file back into codepage bytes, which the
        // tests compare with ToAnsi(...).
        return TransformWholeText(cipher, read.text);
    }

    void Type(const QString &text)
    {
        // One key event per character, so the window's per-key checks see each character as if
        // typed; a newline is sent as a Return key.
        for (const QChar c : text) {
            if (c == u'\n')
                QTest::keyClick(journal->rtdiary, Qt::Key_Return);
            else
                QTest::sendKeyEvent(QTest::Click, journal->rtdiary, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }

    // Entry text put in as one paste would, cursor at its end.
    void Enter(const QString &text)
    {
        // setPlainText skips the per-key checks, so a test can start from a long or full page at
        // once.
        journal->rtdiary->setPlainText(text);
        journal->rtdiary->moveCursor(QTextCursor::End);
    }

    static void Click(QAbstractButton *button) { QTest::mouseClick(button, Qt::LeftButton); }

    static bool WaitFor(const std::function<bool()> &condition) { return QTest::qWaitFor(condition, 5000); }

    // Runs `action` once, at the first progress step of the next cipher pass
    // (which needs a text of 1500 characters or more).
    void DuringNextPass(const std::function<void()> &action)
    {
        // The connection is held in a shared pointer captured by value, so the lambda can
        // disconnect itself after its first match, long after this function has returned.
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = QObject::connect(journal->pbread, &QProgressBar::valueChanged, [=](int value) {
            // Value 1 comes as a pass begins and 2 only after its first step, so the action lands
            // while the pass is still running.
            if (value == 2) {
                QObject::disconnect(*connection);
                action();
            }
        });
    }

    // Counts cipher passes and notices one starting while another runs.
    struct PassWatch {
        int passes = 0;
        bool running = false;
        bool overlapped = false;
    };
    std::shared_ptr<PassWatch> WatchPasses()
    {
        auto watch = std::make_shared<PassWatch>();
        QObject::connect(journal->pbread, &QProgressBar::valueChanged, [watch](int value) {
            // A 3000-character save moves the bar through 1, 2, 3, 4 and then 0, so 1 opens a pass
            // and 0 ends it. A 1 that arrives while running is still true means a second pass
            // began before the first ended.
            if (value == 1) {
                watch->overlapped |= watch->running;
                watch->running = true;
                ++watch->passes;
            } else if (value == 0) {
                watch->running = false;
            }
        });
        return watch;
    }

    // Answers the selection window, once it is up, as a user would.
    static void WhenModalOpens(const std::function<void(QWidget *)> &act)
    {
        // Allocated on the heap because this function returns before the modal opens; the timer
        // deletes itself once it has acted.
        auto *poll = new QTimer;
        poll->setInterval(10);
        QObject::connect(poll, &QTimer::timeout, [poll, act] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                // Stopped before acting, so the action runs only once even while the modal stays
                // up.
                poll->stop();
                poll->deleteLater();
                act(modal);
            }
        });
        poll->start();
    }

    QString StatusFlag() const
    {
        // Reads the Flag key from the status file in INI format; after a failed save the tests
        // expect "0".
        return QSettings(statusValues().StatusFile, QSettings::IniFormat).value("Kelvorn.Data/Flag").toString();
    }

    // A folder where this run's page file must go makes every save fail.
    void BlockPageFile() const { ASSERT_TRUE(QDir().mkpath(PageFile(1))); }
    // Removes the blocking folder and everything in it, so the next save can write the page.
    void UnblockPageFile() const { ASSERT_TRUE(QDir(PageFile(1)).removeRecursively()); }

    // Keeps the recorded messages of one kind, in the order they were recorded.
    std::vector<Message> MessagesOf(MessageKind kind) const
    {
        std::vector<Message> found;
        for (const Message &m : recordedMessages().messages)
            if (m.kind == kind)
                found.push_back(m);
        return found;
    }

    QString userFolder;
    std::unique_ptr<TFmSelectFile> selection;
    std::unique_ptr<Tfmjournal> journal;
};

TEST_F(JournalWindowTest, LaysOutItsControlsWithTheirCaptions)
{
    Open();
    EXPECT_EQ(journal->windowTitle(), "Quillory");
    EXPECT_EQ(journal->size(), QSize(676, 536));
    EXPECT_EQ(journal->rtdiary->size(), QSize(650, 365));
    EXPECT_EQ(journal->rtdiary4->geometry(), journal->rtdiary->geometry());
    EXPECT_EQ(journal->rtdiary->font().pixelSize(), 19);
    EXPECT_EQ(journal->Label2->width(), 341);
    for (QLabel *label : {journal->Label2, journal->label4, journal->Label5}) {
        EXPECT_EQ(label->font().pixelSize(), 16);
        EXPECT_TRUE(label->font().bold());
    }
    EXPECT_EQ(journal->label4->text(), "Progress...");
    EXPECT_FALSE(journal->rtprint->isVisible());
    EXPECT_FALSE(journal->rtprint->acceptRichText());
    // 180000 ms is a three-minute autosave interval.
    EXPECT_EQ(journal->Timer1->interval(), 180000);

    const std::vector<std::pair<QAbstractButton *, QString>> captions = {
        {journal->btnback, "Page back"},       {journal->btnforward, "Page up"},
        {journal->BitBtn2, "Select by page\\date"}, {journal->btnread, "Read"},
        {journal->btnwrite, "Write"},          {journal->BtnSave, "Save"},
        {journal->BitBtn1, "Print page"},      {journal->BitBtn3, "About"},
        {journal->btnclose, "&Close"},
    };
    for (const auto &[button, caption] : captions) {
        EXPECT_EQ(button->text(), caption);
        // The accessible name is the caption with its '&' mnemonic marker removed, so "&Close" is
        // named "Close".
        EXPECT_EQ(button->accessibleName(), QString(caption).remove(u'&'));
    }

    EXPECT_EQ(selection->windowTitle(), "File selection");
    EXPECT_EQ(selection->size(), QSize(324, 348));
    EXPECT_EQ(selection->Lblcaption->text(), "Please make your selection from the list below.");
    EXPECT_EQ(selection->BitBtn1->text(), "OK");
    EXPECT_TRUE(selection->BitBtn1->isDefault());
    EXPECT_EQ(selection->BitBtn2->text(), "Cancel");
}

TEST_F(JournalWindowTest, OpensAnEmptyJournalInWriteModeAndReadSaysThereAreNoEntries)
{
    Open();
    EXPECT_EQ(journal->Label5->text(), "Page 01 ");
    EXPECT_EQ(journal->Label2->text(), Today);
    EXPECT_TRUE(QFileInfo(userFolder + "Journal").isDir());
    EXPECT_FALSE(journal->rtdiary->isReadOnly());
    EXPECT_TRUE(journal->rtdiary->StoredText().isEmpty());
    EXPECT_TRUE(journal->BtnSave->isEnabled());
    EXPECT_TRUE(journal->btnread->isEnabled());
    EXPECT_FALSE(journal->btnwrite->isEnabled());
    EXPECT_FALSE(journal->btnback->isEnabled());
    EXPECT_FALSE(journal->btnforward->isEnabled());
    EXPECT_FALSE(journal->BitBtn2->isEnabled());
    EXPECT_TRUE(journal->Timer1->isActive());

    // With no pages on disk, Read only shows a message. The typed text, the save button and the
    // timer stay as they were, and no page file is written.
    Type("unsaved");
    Click(journal->btnread);
    EXPECT_EQ(recordedMessages().texts(), QStringList{"There are no current entries in this journal."});
    EXPECT_FALSE(journal->rtdiary->isReadOnly());
    EXPECT_EQ(journal->rtdiary->StoredText(), "unsaved");
    EXPECT_TRUE(journal->BtnSave->isEnabled());
    EXPECT_TRUE(journal->Timer1->isActive());
    EXPECT_TRUE(journal->panmain->isEnabled());
    EXPECT_FALSE(QFile::exists(PageFile(1)));
}

TEST_F(JournalWindowTest, ClosesAtOnceWhenNobodySignedIn)
{
    // With nobody signed in, showing the window must close it and request the program's end
    // without any message.
    signIn().SignedIn = false;
    journal = std::make_unique<Tfmjournal>();
    journal->show();
    EXPECT_TRUE(WaitFor([&] { return !journal->isVisible(); }));
    EXPECT_TRUE(ProgramEndRequested());
    EXPECT_TRUE(recordedMessages().messages.empty());
}

TEST_F(JournalWindowTest, EndsTheProgramWhenTheEntriesFolderCannotBeMade)
{
    // A file occupies the place of the entries folder, so creating the folder fails; the window
    // must report it, close and end the program.
    WriteBytes(userFolder + "journal", "a file where the folder must go");
    journal = std::make_unique<Tfmjournal>();
    journal->show();
    EXPECT_TRUE(WaitFor([&] { return ProgramEndRequested(); }));
    EXPECT_FALSE(journal->isVisible());
    EXPECT_EQ(recordedMessages().texts(),
              QStringList{"Sorry, there was an error in creating your folder.  This process could not be completed.  "
                          "This program will now terminate!"});
}

TEST_F(JournalWindowTest, SaveWritesThePageTheCoreReadsBack)
{
    Open();
    // Holds characters beyond ASCII that Windows-1252 still has (e with acute, euro sign) and a
    // newline, which is stored as CR LF.
    Type("Dear diary,\nIt rained. Caf\u00e9 \u20ac5.");
    EXPECT_TRUE(journal->BtnSave->isEnabled());
    Click(journal->BtnSave);

    const QByteArray plain = ToAnsi("Dear diary,\r\nIt rained. Caf\u00e9 \u20ac5.");
    EXPECT_EQ(ReadPage(1), plain);
    // The file on disk must differ from the plain bytes, which shows the page is enciphered.
    EXPECT_NE(ReadBytes(PageFile(1)), plain);
    EXPECT_FALSE(journal->BtnSave->isEnabled());
    EXPECT_EQ(journal->rtdiary->StoredText(), "Dear diary,\r\nIt rained. Caf\u00e9 \u20ac5.");
    EXPECT_FALSE(journal->rtdiary->isReadOnly());
    EXPECT_TRUE(journal->panmain->isEnabled());
    EXPECT_TRUE(recordedMessages().messages.empty());
}

TEST_F(JournalWindowTest, PassMovesTheProgressBarEvery1500Characters)
{
    Open();
    // 3000 characters give a pass whose bar goes 1 to 4 and back to 0, with a maximum of 4 at
    // every step.
    Enter(QString(3000, u'a'));
    QList<int> positions;
    QObject::connect(journal->pbread, &QProgressBar::valueChanged, [&](int value) {
        positions << value;
        EXPECT_EQ(journal->pbread->maximum(), 4);
    });
    Click(journal->BtnSave);
    EXPECT_EQ(positions, (QList<int>{1, 2, 3, 4, 0}));
}

TEST_F(JournalWindowTest, AutosavesOnceWhenTheTimerFires)
{
    Open();
    Type("a");
    EXPECT_TRUE(journal->Timer1->isActive());
    EXPECT_EQ(journal->Timer1->interval(), 180000);

    // Called directly instead of waiting three minutes. The first tick saves and stops the timer;
    // a second tick with nothing unsaved writes nothing, so the removed file stays gone.
    journal->Timer1Timer();
    EXPECT_EQ(ReadPage(1), "a");
    EXPECT_FALSE(journal->Timer1->isActive());
    EXPECT_FALSE(journal->BtnSave->isEnabled());

    QFile::remove(PageFile(1));
    journal->Timer1Timer();
    EXPECT_FALSE(QFile::exists(PageFile(1)));
}

TEST_F(JournalWindowTest, ReadWriteReadReturnsToThePageLastShownAndPagingStopsAtTheEnds)
{
    WritePage(1, "first");
    WritePage(2, "second");
    WritePage(3, "third");
    Open();
    // Three planted pages make today's entry page 04.
    EXPECT_EQ(journal->Label5->text(), "Page 04 ");
    Type("entry");

    // Read first saves the typed entry as page 4, then opens page 1 read-only, with Page back
    // disabled on the first page.
    Click(journal->btnread);
    EXPECT_EQ(journal->Label5->text(), "Page 01 ");
    EXPECT_EQ(journal->Label2->text(), EarlierDay);
    EXPECT_EQ(journal->rtdiary->StoredText(), "first");
    EXPECT_TRUE(journal->rtdiary->isReadOnly());
    EXPECT_FALSE(journal->btnback->isEnabled());
    EXPECT_TRUE(journal->btnforward->isEnabled());
    EXPECT_FALSE(journal->BtnSave->isEnabled());
    EXPECT_EQ(ReadPage(4), "entry");

    Click(journal->btnforward);
    EXPECT_EQ(journal->Label5->text(), "Page 02 ");
    EXPECT_TRUE(journal->btnback->isEnabled());

    Click(journal->btnwrite);
    EXPECT_EQ(journal->rtdiary->StoredText(), "entry");
    EXPECT_FALSE(journal->rtdiary->isReadOnly());
    EXPECT_EQ(journal->Label5->text(), "Page 04 ");
    EXPECT_TRUE(journal->BtnSave->isEnabled());

    // Read returns to page 02, the page last shown, not to page 01.
    Click(journal->btnread);
    EXPECT_EQ(journal->Label5->text(), "Page 02 ");
    EXPECT_EQ(journal->rtdiary->StoredText(), "second");

    Click(journal->btnforward);
    EXPECT_EQ(journal->rtdiary->StoredText(), "third");
    EXPECT_TRUE(journal->btnback->isEnabled());
    EXPECT_FALSE(journal->btnforward->isEnabled());
    // Called directly because the button is disabled on the last page. CurrentPage is zero-based,
    // so 2 is page 03.
    journal->btnforwardClick(); // past the last page stays on it
    EXPECT_EQ(journal->pageIndex.CurrentPage, 2);
    EXPECT_EQ(journal->rtdiary->StoredText(), "third");
}

TEST_F(JournalWindowTest, SelectionWindowPicksCancelsAndFallsBackToTheFirstPage)
{
    WritePage(1, "first");
    WritePage(2, "second");
    WritePage(3, "third");
    Open();
    QStringList listed;
    for (int row = 0; row < selection->LbSelectFile->count(); ++row)
        listed << selection->LbSelectFile->item(row)->text();
    EXPECT_EQ(listed, journal->pageIndex.Names());
    Click(journal->btnread);
    Click(journal->btnforward);

    // -2 differs both from any row and from -1, the value for no current row.
    int preselected = -2;
    // The selection window opens with the page being read preselected (row 1, page 02); choosing
    // row 2 and pressing OK shows page 03.
    WhenModalOpens([&](QWidget *) {
        preselected = selection->LbSelectFile->currentRow();
        selection->LbSelectFile->setCurrentRow(2);
        Click(selection->BitBtn1);
    });
    Click(journal->BitBtn2);
    EXPECT_EQ(preselected, 1);
    EXPECT_EQ(journal->rtdiary->StoredText(), "third");
    EXPECT_EQ(journal->Label5->text(), "Page 03 ");

    // Escape cancels, so the row change is ignored and page 03 stays shown.
    WhenModalOpens([&](QWidget *) {
        selection->LbSelectFile->setCurrentRow(0);
        QTest::keyClick(selection->LbSelectFile, Qt::Key_Escape);
    });
    Click(journal->BitBtn2);
    EXPECT_EQ(journal->rtdiary->StoredText(), "third");
    EXPECT_EQ(journal->pageIndex.CurrentPage, 2);

    // OK with nothing selected falls back to the first page, which disables Page back again.
    WhenModalOpens([&](QWidget *) {
        selection->LbSelectFile->clearSelection();
        Click(selection->BitBtn1);
    });
    Click(journal->BitBtn2);
    EXPECT_EQ(journal->pageIndex.CurrentPage, 0);
    EXPECT_EQ(journal->rtdiary->StoredText(), "first");
    EXPECT_FALSE(journal->btnback->isEnabled());
    EXPECT_TRUE(journal->panmain->isEnabled());
}

TEST_F(JournalWindowTest, ClosingFromWriteModeSavesTheEntry)
{
    Open();
    Type("last words");
    // close() alone, in write mode, saves the typed text and requests the program's end.
    journal->close();
    EXPECT_EQ(ReadPage(1), "last words");
    EXPECT_TRUE(ProgramEndRequested());
    EXPECT_FALSE(journal->isVisible());
}

TEST_F(JournalWindowTest, ClosingFromReadModeRestoresTheEntryAndWritesNothing)
{
    WritePage(1, "first");
    Open();
    Type("entry");
    Click(journal->btnread);
    // Read has saved the entry as page 2. Removing that file shows that closing from read mode
    // writes nothing back, while the entry is put back in the editor.
    ASSERT_TRUE(QFile::remove(PageFile(2)));

    Click(journal->btnclose);
    EXPECT_FALSE(QFile::exists(PageFile(2)));
    EXPECT_EQ(journal->rtdiary->StoredText(), "entry");
    EXPECT_FALSE(journal->rtdiary->isReadOnly());
    EXPECT_TRUE(ProgramEndRequested());
}

TEST_F(JournalWindowTest, BlankEntryIsNeverSaved)
{
    WritePage(1, "first");
    Open();
    // Spaces, a tab and a newline count as blank. Save, a timer tick, Read, Write and closing must
    // all leave page 2 unwritten, while the text keeps its CR LF form.
    Type("  \t\n ");
    Click(journal->BtnSave);
    journal->Timer1Timer();
    Click(journal->btnread);
    Click(journal->btnwrite);
    journal->close();
    EXPECT_FALSE(QFile::exists(PageFile(2)));
    EXPECT_EQ(journal->rtdiary->StoredText(), "  \t\r\n ");
}

TEST_F(JournalWindowTest, FullPageTakesOnlyBackspace)
{
    struct Case {
        QString text;
        int key;
        bool taken;
    };
    const QString fullWithBreaks = QString("x\n").repeated(13333); // 39999 with each break counting two
    const std::vector<Case> cases = {
        {QString(39998, u'x'), Qt::Key_A, true},
        {QString(39998, u'x'), Qt::Key_Return, true},
        {QString(39999, u'x'), Qt::Key_A, false},
        {QString(39999, u'x'), Qt::Key_Return, false},
        {QString(39999, u'x'), Qt::Key_Backspace, true},
        {fullWithBreaks, Qt::Key_A, false},
        {fullWithBreaks, Qt::Key_Backspace, true},
    };
    // A full planted page, read later to check that the rule still holds in read mode.
    WritePage(1, QString(39999, u'x'));
    Open();
    for (const Case &c : cases) {
        recordedMessages().clear();
        Enter(c.text);
        // The rule is judged on the length before the key. At 39998, A is taken, and so is Return,
        // even though its CR LF brings the length to 40000. At 39999 only Backspace is taken, and
        // each refused key gives exactly one PageFullMessage.
        const int before = journal->rtdiary->StoredLength();
        QTest::keyClick(journal->rtdiary, Qt::Key(c.key));
        SCOPED_TRACE(testing::Message() << "length " << before << " key " << c.key);
        EXPECT_EQ(journal->rtdiary->StoredLength() != before, c.taken);
        EXPECT_EQ(recordedMessages().texts(),
                  c.taken ? QStringList{} : QStringList{PageFullMessage});
    }

    // Two keys on the full, read-only page give a single full-page message.
    Click(journal->btnread); // read mode keeps the rule
    ASSERT_EQ(journal->rtdiary->StoredLength(), 39999);
    recordedMessages().clear();
    QTest::keyClick(journal->rtdiary, Qt::Key_A);
    QTest::keyClick(journal->rtdiary, Qt::Key_Backspace);
    EXPECT_EQ(recordedMessages().texts(), QStringList{PageFullMessage});
}

TEST_F(JournalWindowTest, PasteBeyond45000CharactersIsRefusedWhole)
{
    Open();
    // 44990 plus 11 exceeds 45000, so the whole paste is refused with a message naming the limit.
    // 44990 plus 10 reaches exactly 45000 and is accepted.
    Enter(QString(44990, u'x'));
    QGuiApplication::clipboard()->setText(QString(11, u'y'));
    journal->rtdiary->paste();
    EXPECT_EQ(journal->rtdiary->StoredLength(), 44990);
    ASSERT_EQ(recordedMessages().messages.size(), 1u);
    EXPECT_TRUE(recordedMessages().texts().first().contains("45000"));

    QGuiApplication::clipboard()->setText(QString(10, u'y'));
    journal->rtdiary->paste();
    EXPECT_EQ(journal->rtdiary->StoredLength(), 45000);
}

TEST_F(JournalWindowTest, CharactersOutsideWindows1252AreRefusedWhereTypedOrPasted)
{
    Open();
    // The middle character is outside Windows-1252, so it is dropped with a message naming it,
    // while a and b are kept.
    Type("a\u0416b");
    EXPECT_EQ(journal->rtdiary->StoredText(), "ab");
    ASSERT_EQ(recordedMessages().messages.size(), 1u);
    EXPECT_TRUE(recordedMessages().texts().first().contains(u'\u0416'));

    recordedMessages().clear();
    // The paste holds one character from the Basic Multilingual Plane and one beyond it (a
    // surrogate pair), both outside the codepage. The whole paste is refused with one message
    // naming both, so c and d are dropped too.
    QGuiApplication::clipboard()->setText("c\u263Ad\U0001F600");
    journal->rtdiary->paste();
    EXPECT_EQ(journal->rtdiary->StoredText(), "ab");
    ASSERT_EQ(recordedMessages().messages.size(), 1u);
    EXPECT_TRUE(recordedMessages().texts().first().contains(u'\u263A'));
    EXPECT_TRUE(recordedMessages().texts().first().contains("\U0001F600"));

    // Pasted line breaks of every kind reach the file as CR LF pairs.
    QGuiApplication::clipboard()->setText("1\r2\n3\r\n4\u2028" "5\u00a0");
    // CR, LF, CR LF and the Unicode line separator each become CR LF, and the no-break space,
    // which Windows-1252 holds, is kept. Shift+Return then adds one more break at the end.
    journal->rtdiary->paste();
    QTest::keyClick(journal->rtdiary, Qt::Key_Return, Qt::ShiftModifier);
    Click(journal->BtnSave);
    EXPECT_EQ(ReadPage(1), ToAnsi("ab1\r\n2\r\n3\r\n4\r\n5\u00a0\r\n"));
}

TEST_F(JournalWindowTest, FailedSaveWarnsRecordsAndKeepsTheEntryUnsaved)
{
    Open();
    Type("precious");
    // A folder now sits at the page file's path, so the save fails.
    BlockPageFile();
    Click(journal->BtnSave);

    const std::vector<Message> warnings = MessagesOf(MessageKind::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].title, "Error");
    EXPECT_EQ(warnings[0].text, NotSaved);
    EXPECT_EQ(StatusFlag(), "0");
    EXPECT_TRUE(journal->BtnSave->isEnabled());
    EXPECT_EQ(journal->rtdiary->StoredText(), "precious");
    EXPECT_TRUE(journal->panmain->isEnabled());

    // Once the path is free, closing retries the unsaved entry and it reaches the file.
    UnblockPageFile();
    journal->close();
    EXPECT_EQ(ReadPage(1), "precious");
    EXPECT_TRUE(ProgramEndRequested());
}

TEST_F(JournalWindowTest, EntryWhoseSaveFailedBeforeReadingIsSavedOnClosingFromReadMode)
{
    WritePage(1, "first");
    Open();
    Type("precious");
    // Page 2 is where Read saves the entry. Blocking it makes that save fail with one warning,
    // while reading still goes on to page 1.
    QDir().mkpath(PageFile(2));
    Click(journal->btnread);
    EXPECT_EQ(MessagesOf(MessageKind::Warning).size(), 1u);
    EXPECT_EQ(journal->rtdiary->StoredText(), "first");

    ASSERT_TRUE(QDir(PageFile(2)).removeRecursively());
    journal->close();
    // Closing from read mode still saves the entry whose earlier save failed.
    EXPECT_EQ(ReadPage(2), "precious");
}

TEST_F(JournalWindowTest, CloseWarnsAgainWhenTheRetryFailsToo)
{
    Open();
    Type("precious");
    BlockPageFile();
    Click(journal->BtnSave);
    // Close retries the blocked save, fails again and adds a second warning, yet still requests
    // the program's end.
    journal->close();
    const std::vector<Message> warnings = MessagesOf(MessageKind::Warning);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[1].text, NotSaved);
    EXPECT_TRUE(ProgramEndRequested());
}

TEST_F(JournalWindowTest, UnreadablePageIsReportedAndTheWindowStaysUsable)
{
    WritePage(1, "first");
    WritePage(2, "second");
    Open();
    // Planted page 2 is removed after opening, so the journal lists a page it can no longer read.
    ASSERT_TRUE(QFile::remove(PageFile(2, EarlierDay)));
    Click(journal->btnread);
    Click(journal->btnforward);

    const std::vector<Message> errors = MessagesOf(MessageKind::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_FALSE(errors[0].text.isEmpty());
    EXPECT_TRUE(journal->panmain->isEnabled());
    // After the error, no override cursor is left set, and the editor is the widget at its own
    // centre, so nothing stays covering it.
    EXPECT_FALSE(QApplication::overrideCursor());
    const QWidget *onTop = journal->childAt(journal->rtdiary->geometry().center());
    EXPECT_TRUE(onTop == journal->rtdiary || journal->rtdiary->isAncestorOf(onTop));

    Click(journal->btnback);
    EXPECT_EQ(journal->rtdiary->StoredText(), "first");
    Click(journal->btnwrite);
    // Write shows an empty editor, since nothing was typed before Read.
    EXPECT_EQ(journal->rtdiary->StoredText(), "");
    EXPECT_FALSE(journal->rtdiary->isReadOnly());
}

TEST_F(JournalWindowTest, KeyDuringAPassWaitsUntilThePassEnds)
{
    Open();
    const QString entry(3000, u'a');
    Enter(entry);
    QString textDuringPass;
    // The key arrives mid-pass. The text read right after it must still be the entry alone; the z
    // shows up only after the pass and marks the entry unsaved again.
    DuringNextPass([&] {
        QTest::keyClick(journal->rtdiary, Qt::Key_Z);
        textDuringPass = journal->rtdiary->StoredText();
    });
    Click(journal->BtnSave);

    EXPECT_EQ(textDuringPass, entry);
    EXPECT_EQ(ReadPage(1), ToAnsi(entry));
    EXPECT_TRUE(WaitFor([&] { return journal->rtdiary->StoredText() == entry + "z"; }));
    EXPECT_TRUE(journal->BtnSave->isEnabled());
}

TEST_F(JournalWindowTest, KeyDuringReadsOwnSaveStaysWithTheEntryAndIsSavedOnClosing)
{
    WritePage(1, "first");
    Open();
    const QString entry(3000, u'a');
    Enter(entry);
    // The z typed during Read's own save stays with the entry, not with the page shown, and is
    // saved when the window closes.
    DuringNextPass([&] { Type("z"); });
    Click(journal->btnread);
    EXPECT_EQ(ReadPage(2), ToAnsi(entry));
    EXPECT_EQ(journal->rtdiary->StoredText(), "first");

    journal->close();
    EXPECT_EQ(journal->rtdiary->StoredText(), entry + "z");
    EXPECT_EQ(ReadPage(2), ToAnsi(entry + "z"));
}

TEST_F(JournalWindowTest, TimerTickDuringAPassWaitsAndThenSaves)
{
    Open();
    const QString entry(3000, u'a');
    Enter(entry);
    const auto watch = WatchPasses();
    DuringNextPass([&] {
        Type("z"); // waits too, then marks the entry unsaved again
        // A tick during the pass must not start a second pass at once. It waits, then saves the
        // text with the z: two passes that never overlap, with the timer left stopped.
        journal->Timer1Timer();
    });
    Click(journal->BtnSave);

    EXPECT_TRUE(WaitFor([&] { return watch->passes == 2 && !watch->running; }));
    EXPECT_FALSE(watch->overlapped);
    EXPECT_EQ(ReadPage(1), ToAnsi(entry + "z"));
    EXPECT_FALSE(journal->Timer1->isActive());
}

TEST_F(JournalWindowTest, TimerTickDuringTheClosingPassStartsNoSecondPass)
{
    Open();
    const QString entry(3000, u'a');
    Enter(entry);
    const auto watch = WatchPasses();
    // The tick comes during the closing save's pass and must not start a pass of its own, either
    // then or afterwards.
    DuringNextPass([&] { journal->Timer1Timer(); });
    journal->close();
    // Gives queued work time to run, so a late second pass would still be counted.
    QTest::qWait(50);

    EXPECT_EQ(watch->passes, 1);
    EXPECT_FALSE(watch->overlapped);
    EXPECT_EQ(ReadPage(1), ToAnsi(entry));
    EXPECT_TRUE(ProgramEndRequested());
}

TEST_F(JournalWindowTest, CloseDuringAPassIsCarriedOutWhenThePassEnds)
{
    Open();
    const QString entry(3000, u'a');
    Enter(entry);
    const auto watch = WatchPasses();
    bool stillOpenAfterRequest = false;
    DuringNextPass([&] {
        Type("z");
        // close() during the pass is deferred. Right after the call the window is still shown and
        // no end is requested; the close is carried out once the pass ends.
        journal->close();
        stillOpenAfterRequest = journal->isVisible() && !ProgramEndRequested();
    });
    Click(journal->BtnSave);

    EXPECT_TRUE(stillOpenAfterRequest);
    EXPECT_TRUE(WaitFor([&] { return ProgramEndRequested(); }));
    EXPECT_FALSE(journal->isVisible());
    EXPECT_EQ(watch->passes, 2); // Save's, then FormClose's for the key typed meanwhile
    EXPECT_FALSE(watch->overlapped);
    EXPECT_EQ(ReadPage(1), ToAnsi(entry + "z"));
}

} // namespace
