// The sign-in through the real windows: the name window, the password window
// and the new-password window, started as the program starts them.

#include "test_support.h"

#include "data/entry_files.h"
#include "data/password_file.h"
#include "data/user_folders.h"
#include "forms/About.h"
#include "forms/Name.h"
#include "forms/Password.h"
#include "forms/Verify.h"
#include "forms/app_state.h"
#include "forms/journal.h"
#include "forms/startup.h"
#include "lib/acl.h"
#include "lib/params.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>

namespace {

// Answers modal windows as a user would. Each step waits until a window of its
// kind is the active modal one, then acts on it; the action is posted so that
// it may open further modal windows, which later steps answer. A modal window
// that no step expects is closed after a few seconds, so that a broken test
// fails instead of hanging.
class ModalScript {
public:
    ModalScript()
    {
        // The timer polls every 5 ms for a modal window to answer.
        QObject::connect(&timer, &QTimer::timeout, [this] { poll(); });
        timer.start(5);
    }
    // Every step added with on() must have run by the time the script is destroyed.
    ~ModalScript() { EXPECT_TRUE(steps.empty()) << steps.size() << " modal step(s) never came"; }

    // Matching uses qobject_cast, so a subclass of Window also matches. The action receives the
    // window already cast. on() returns the script so steps can be chained, answered in the order
    // added.
    template <class Window, class Action>
    ModalScript &on(Action action)
    {
        steps.push_back({[](QWidget *w) { return qobject_cast<Window *>(w) != nullptr; },
                         [action](QWidget *w) { action(static_cast<Window *>(w)); }});
        return *this;
    }

private:
    struct Step {
        std::function<bool(QWidget *)> matches;
        std::function<void(QWidget *)> action;
    };

    void poll()
    {
        QWidget *modal = QApplication::activeModalWidget();
        // While an action is still queued, no new step is matched. Otherwise the same window could
        // be answered twice before the first action ran.
        if (!modal || pending) {
            idleTicks = 0;
            return;
        }
        // Only the front step is tried. A modal window that is not next in line counts toward the
        // idle limit instead.
        if (!steps.empty() && steps.front().matches(modal) && modal->isVisible()) {
            idleTicks = 0;
            pending = true;
            // QPointer becomes null if the window is deleted before the queued call runs, so the
            // action is skipped rather than given a dangling pointer.
            QPointer<QWidget> window = modal;
            // Queued so the action runs from the event loop, not inside the timer slot.
            QMetaObject::invokeMethod(
                qApp,
                [this, window, action = steps.front().action] {
                    // pending is cleared before the action. If the action opens a nested modal
                    // window, the timer keeps firing inside that window's event loop, and later
                    // steps can answer it while the action is still blocked.
                    pending = false;
                    if (window)
                        action(window);
                },
                Qt::QueuedConnection);
            // The step is removed at once, before its action runs, so a nested window is matched
            // against the next step.
            steps.pop_front();
            return;
        }
        // 1000 polls of at least 5 ms each, so about five seconds or more of an unanswered modal
        // window.
        if (++idleTicks > 1000) {
            ADD_FAILURE() << "unexpected modal window " << modal->windowTitle().toStdString();
            // Only a QDialog can be closed this way; any other modal widget stays open.
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->done(QDialog::Rejected);
            idleTicks = 0;
        }
    }

    QTimer timer;
    std::deque<Step> steps;
    bool pending = false;
    int idleTicks = 0;
};

void Type(QWidget *field, const QString &text) { QTest::keyClicks(field, text); }
void PressReturn(QWidget *field) { QTest::keyClick(field, Qt::Key_Return); }
void Click(QPushButton *button) { QTest::mouseClick(button, Qt::LeftButton); }

// The first, second and third failed-password messages, compared exactly, blanks included.
const QString WrongFirst = "INVALID PASSWORD !!!!\n\n     {first attempt failed}\n\n       Please try again.";
const QString WrongSecond =
    "     INVALID PASSWORD !!!!\n\n       {second attempt failed}\n\nYou must enter a valid password!";
const QString WrongThird = "               INVALID PASSWORD !!!!\n\n            {PASWORD ENTRY FAILED}\n\n"
                           "THIS PROGRAM WILL NOW TERMINATE!";

class SignIn : public ::testing::Test {
protected:
    void TearDown() override
    {
        windows.reset();
        // Nothing queued by this test may reach the next one.
        QCoreApplication::sendPostedEvents();
        // Any events that tear-down or a queued script action posted are run now. Loop-style tests
        // call TearDown by hand between cases; calling it again is harmless, since resetting a
        // null pointer does nothing.
        QCoreApplication::processEvents();
    }

    // Starts the program's windows with these command-line arguments.
    void start(const QStringList &arguments = {})
    {
        // The arguments are set before the windows are built, so they are in place during
        // construction. With a command-line user, the password window can open inside start()
        // itself.
        BuildCommandText(arguments);
        windows = std::make_unique<ProgramWindows>();
    }

    // The windows are reached through appWindows(), not through the windows member.
    TFmName *name() const { return appWindows().FmName; }
    TfmVerifyPassword *verify() const { return appWindows().fmVerifyPassword; }
    TFmNewPassword *newPassword() const { return appWindows().FmNewPassword; }
    Tfmjournal *journal() const { return appWindows().fmjournal; }

    static QString userFolder(const QString &user) { return UserFolderFor(appPaths().AppFolder, user); }

    static void makeUser(const QString &user, const QByteArray &password)
    {
        // ASSERT inside this void helper only returns from the helper. The calling test goes on.
        ASSERT_TRUE(QDir().mkpath(userFolder(user)));
        TextCipher cipher;
        const QByteArray encoded = EncodePassword(cipher, password);
        // The password is encoded with the same cipher that writes the file, as the program stores
        // it.
        ASSERT_EQ(WritePasswordFile(cipher, userFolder(user), encoded), PasswordWriteResult::Written);
    }

    static QByteArray storedPassword(const QString &user)
    {
        TextCipher cipher;
        // A file that cannot be read compares as "<unreadable>", so a failure shows readable text.
        return ReadStoredPassword(cipher, userFolder(user)).password.value_or("<unreadable>");
    }

    void enterName(const QString &user)
    {
        Type(name()->EdName, user);
        // Return submits the name, as a user would.
        PressReturn(name()->EdName);
    }

    // Signed in means: the flag is set, the journal is shown, all three sign-in windows are hidden
    // and no program end was asked for.
    void expectSignedIn() const
    {
        EXPECT_TRUE(signIn().SignedIn);
        EXPECT_TRUE(journal()->isVisible());
        EXPECT_FALSE(name()->isVisible());
        EXPECT_FALSE(verify()->isVisible());
        EXPECT_FALSE(newPassword()->isVisible());
        EXPECT_FALSE(ProgramEndRequested());
    }

    std::unique_ptr<ProgramWindows> windows;
};

TEST_F(SignIn, StartsWithTheNameWindowAndTodaysDate)
{
    start();
    EXPECT_TRUE(name()->isVisible());
    EXPECT_EQ(name()->windowTitle(), "Quillory  {Name}");
    // The name window opens at 299 by 138.
    EXPECT_EQ(name()->size(), QSize(299, 138));
    EXPECT_FALSE(journal()->isVisible());
    EXPECT_EQ(signIn().TodayText, FormatTodayText(QDate::currentDate()));
}

TEST_F(SignIn, NewNameSetsThePasswordInTwoStages)
{
    start();
    ModalScript script;
    script.on<TFmNewPassword>([&](TFmNewPassword *w) {
        EXPECT_EQ(w->windowTitle(), "Quillory   {Set Password}");
        // The setup folder already exists once the new-password window is up.
        EXPECT_TRUE(QDir(userFolder("Ann") + "setup").exists()); // made when the window opens
        EXPECT_TRUE(w->Label2->isHidden());
        Type(w->mepassword, "secret");
        PressReturn(w->mepassword);
        EXPECT_FALSE(w->Label2->isHidden());
        EXPECT_FALSE(w->MePassword2->isHidden());
        Type(w->MePassword2, "secreT"); // lower-cased as typed: the same
        // The second field now reads "secretx", which does not match "secret".
        Type(w->MePassword2, "x");
        PressReturn(w->MePassword2);
        // A mismatch: back to the first stage, both fields empty.
        EXPECT_EQ(recordedMessages().texts().value(0), "Password change was not accepted!  Please try again.");
        EXPECT_TRUE(w->Label2->isHidden());
        EXPECT_TRUE(w->MePassword2->isHidden());
        EXPECT_EQ(w->mepassword->text(), "");
        EXPECT_EQ(w->MePassword2->text(), "");
        // BitBtn1 moves from the first stage to the second, as Return does.
        Type(w->mepassword, "Secret");
        Click(w->BitBtn1);
        // Lower-cased as typed, this matches the first entry "Secret", so the password is accepted
        // and stored as "secret".
        Type(w->MePassword2, "secret");
        Click(w->BitBtn1);
    });
    enterName("Ann");

    EXPECT_EQ(recordedMessages().texts(),
              QStringList({"Password change was not accepted!  Please try again.", "Your Password was accepted."}));
    expectSignedIn();
    EXPECT_EQ(storedPassword("Ann"), "secret");
    // A successful sign-up leaves the user's journal folder writable.
    EXPECT_TRUE(DirectoryWritable(userFolder("Ann") + "journal"));
}

TEST_F(SignIn, NewPasswordWindowRefusesBlankAndUnstorablePasswords)
{
    start();
    ModalScript script;
    script.on<TFmNewPassword>([&](TFmNewPassword *w) {
        Type(w->mepassword, "   ");
        // This click gives the first of the three messages.
        Click(w->BitBtn1); // first stage: blank
        EXPECT_TRUE(w->Label2->isHidden());
        Type(w->mepassword, "abc");
        Click(w->BitBtn1);
        // Clearing the first field during the second stage and clicking gives the second blank
        // message and a return to the first stage.
        w->mepassword->clear(); // emptied after the second stage began
        Click(w->BitBtn1);
        EXPECT_TRUE(w->Label2->isHidden());
        w->mepassword->setText(QString::fromUtf8("жук"));
        Click(w->BitBtn1);
        // The two matching non-ASCII entries give the third message and a return to the first
        // stage, with no password file written.
        w->MePassword2->setText(QString::fromUtf8("жук"));
        Click(w->BitBtn1);
        EXPECT_TRUE(w->Label2->isHidden());
        // BitBtn2 cancels the window.
        Click(w->BitBtn2);
    });
    enterName("bob");

    const QStringList messages = recordedMessages().texts();
    ASSERT_EQ(messages.size(), 3);
    EXPECT_EQ(messages[0], "You must enter your new password to continue!");
    EXPECT_EQ(messages[1], "You must enter your new password to continue!");
    EXPECT_FALSE(messages[2].contains(QString::fromUtf8("жук"))); // no part of a password in a message
    EXPECT_FALSE(FileExists(PasswordFilePath(userFolder("bob"))));
    // Cancel removed the empty setup folder; the user folder stays.
    EXPECT_FALSE(QDir(userFolder("bob") + "setup").exists());
    EXPECT_TRUE(QDir(userFolder("bob")).exists());
    EXPECT_TRUE(name()->isVisible());
    EXPECT_EQ(name()->EdName->text(), "");
    EXPECT_FALSE(ProgramEndRequested());
}

TEST_F(SignIn, KnownNameWithTheRightPassword)
{
    makeUser("ann", "secret");
    start();
    ModalScript script;
    script.on<TfmVerifyPassword>([&](TfmVerifyPassword *w) {
        EXPECT_EQ(w->windowTitle(), "Quillory { Password}");
        EXPECT_EQ(w->size(), QSize(300, 205));
        // The name field is emptied as soon as the password window opens.
        EXPECT_EQ(name()->EdName->text(), ""); // emptied when the password window opens
        // A blank password shows a message but does not count as a failed attempt.
        Click(w->btnOk); // blank: not counted
        Type(w->mepassword, "SECRET");
        // The password typed in capitals is accepted against the stored lower-case one.
        PressReturn(w->mepassword);
    });
    // The name typed in capitals finds the folder made for the lower-case name.
    enterName("ANN"); // letter case does not matter

    EXPECT_EQ(recordedMessages().texts(), QStringList({"You must enter your password to continue!"}));
    EXPECT_EQ(signIn().FailedAttempts, 0);
    expectSignedIn();
}

TEST_F(SignIn, ThreeWrongPasswordsEndTheProgram)
{
    makeUser("ann", "secret");
    start();
    ModalScript script;
    script.on<TfmVerifyPassword>([&](TfmVerifyPassword *w) {
        Type(w->mepassword, "secret "); // the blank test trims, the comparison does not
        PressReturn(w->mepassword);
        EXPECT_EQ(recordedMessages().texts(), QStringList({WrongFirst}));
        // The field is emptied after each wrong attempt.
        EXPECT_EQ(w->mepassword->text(), "");
        Type(w->mepassword, "secre");
        Click(w->btnchange); // counts like OK
        EXPECT_FALSE(ProgramEndRequested());
        Type(w->mepassword, "wrong");
        PressReturn(w->mepassword);
    });
    enterName("ann");

    EXPECT_EQ(recordedMessages().texts(), QStringList({WrongFirst, WrongSecond, WrongThird}));
    // The third failure shows the third message, asks for the program to end and closes the
    // sign-in windows.
    EXPECT_TRUE(ProgramEndRequested());
    EXPECT_FALSE(signIn().SignedIn);
    EXPECT_FALSE(verify()->isVisible());
    EXPECT_FALSE(newPassword()->isVisible());
}

TEST_F(SignIn, ChangePasswordThenCancel)
{
    makeUser("ann", "secret");
    start();
    ModalScript script;
    script
        .on<TfmVerifyPassword>([&](TfmVerifyPassword *w) {
                // Asking to change with an empty field gives a message but no counted failure.
                Click(w->btnchange);
                EXPECT_EQ(recordedMessages().texts(),
                          QStringList({"You must enter your old password before changing your password."}));
                Type(w->mepassword, "wrong");
                // A wrong old password counts as the first failure and shows the first
                // failed-password message.
                Click(w->btnchange);
                Type(w->mepassword, "secret");
                // With the right old password, this click opens the new-password window modally
                // and blocks here. The script's second step cancels it, then the click returns.
                Click(w->btnchange);
                // Cancelled: the password window again, its field emptied.
                EXPECT_TRUE(w->isVisible());
                EXPECT_EQ(w->mepassword->text(), "");
                EXPECT_FALSE(signIn().SignedIn);
                EXPECT_EQ(signIn().FailedAttempts, 1);
                Type(w->mepassword, "secret");
                Click(w->btnOk);
            })
        .on<TFmNewPassword>([&](TFmNewPassword *n) {
            // The password field was already emptied by the time the new-password window showed.
            EXPECT_EQ(verify()->mepassword->text(), "");
            Click(n->BitBtn2);
        });
    enterName("ann");

    EXPECT_EQ(recordedMessages().texts(),
              QStringList({"You must enter your old password before changing your password.", WrongFirst}));
    expectSignedIn();
    EXPECT_EQ(storedPassword("ann"), "secret"); // Cancel kept the file
}

TEST_F(SignIn, ChangePasswordWritesTheNewOne)
{
    makeUser("ann", "secret");
    start();
    ModalScript script;
    script
        .on<TfmVerifyPassword>([&](TfmVerifyPassword *w) {
                Type(w->mepassword, "secret");
                Click(w->btnchange);
            })
        .on<TFmNewPassword>([&](TFmNewPassword *n) {
            Type(n->mepassword, "newer");
            PressReturn(n->mepassword);
            Type(n->MePassword2, "newer");
            PressReturn(n->MePassword2);
        });
    enterName("ann");

    EXPECT_EQ(recordedMessages().texts(), QStringList({"Your Password was accepted."}));
    expectSignedIn();
    EXPECT_EQ(storedPassword("ann"), "newer");
}

TEST_F(SignIn, EntriesWithoutPasswordFileEndTheProgramNamingTheUser)
{
    // A journal folder with no password file makes the user look damaged, not new.
    ASSERT_TRUE(QDir().mkpath(userFolder("Ann Lee") + "journal"));
    start();
    enterName("Ann Lee");

    EXPECT_EQ(recordedMessages().texts(),
              QStringList({"The Setup file  '.jpw'  is either missing or corrupt.  Without this file all Journal "
                           "entries under the name  'Ann Lee'  are no longer useable.   If you continue to get this "
                           "message please contact your vendor for assistance.  This program will now terminate!"}));
    EXPECT_TRUE(ProgramEndRequested());
    // The setup folder is not created when this message is shown.
    EXPECT_FALSE(QDir(userFolder("Ann Lee") + "setup").exists()); // nothing created
}

TEST_F(SignIn, UserFolderThatCannotBeCreatedEndsTheProgram)
{
    // A plain file stands where the program folder would need a subfolder, so the user folder
    // cannot be made.
    WriteBytes(appPaths().AppFolder + "blocked", "a file where the program's folder should be");
    appPaths().AppFolder += "blocked/";
    start();
    enterName("ann");

    EXPECT_EQ(recordedMessages().texts(), QStringList({FolderCreationFailedMessage}));
    EXPECT_TRUE(ProgramEndRequested());
}

TEST_F(SignIn, PasswordFileWriteFailuresEndTheProgram)
{
    struct Case {
        const char *blocked; // stands where the program needs the other kind of entry
        bool asFolder;
        MessageKind kind;
        QString expected;
    };
    const Case cases[] = {
        {"journal", false, MessageKind::Plain, FolderCreationFailedMessage},
        {"setup/setup.jpw", true, MessageKind::Warning,
         "Quillory is unable to save your new password!\nIf you continue to get this error, please contact\nus at "
         "Kelvorn. Quillory will now close."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.blocked);
        // Each case gets a fresh root, state, message record and end flag.
        TempFolder root;
        ResetProgramState(root.path());
        recordedMessages().clear();
        ResetProgramEnd();
        const QString blocked = userFolder("ann") + c.blocked;
        // A folder where the password file goes makes the write fail. A file named journal makes
        // creating the journal folder fail.
        if (c.asFolder)
            ASSERT_TRUE(QDir().mkpath(blocked));
        else
            WriteBytes(blocked, "not a folder");

        start();
        {
            // The block ends before the checks. The script is destroyed there, checking that its
            // one step ran.
            ModalScript script;
            script.on<TFmNewPassword>([&](TFmNewPassword *w) {
                Type(w->mepassword, "secret");
                PressReturn(w->mepassword);
                Type(w->MePassword2, "secret");
                PressReturn(w->MePassword2);
            });
            enterName("ann");
        }

        ASSERT_EQ(recordedMessages().messages.size(), 1u);
        const Message &shown = recordedMessages().messages.front();
        EXPECT_EQ(shown.kind, c.kind);
        EXPECT_EQ(shown.text, c.expected);
        if (c.kind == MessageKind::Warning) {
            EXPECT_EQ(shown.title, "File error!");
            // Only the password-write failure is written to the status file.
            EXPECT_FALSE(ReadBytes(statusValues().StatusFile).isEmpty()); // the failure is recorded
        }
        EXPECT_TRUE(ProgramEndRequested());
        EXPECT_FALSE(signIn().SignedIn);
        EXPECT_FALSE(newPassword()->isVisible());
        // Clears this case's windows and queued events before the next case.
        TearDown();
    }
}

TEST_F(SignIn, NameWindowRefusesNamesThatCannotBeFolders)
{
    start();
    QLineEdit *edit = name()->EdName;
    Type(edit, "a\\/:*?\"<>|.b");
    // Each of the ten characters between "a" and "b" is dropped as it is typed.
    EXPECT_EQ(edit->text(), "ab"); // the ten characters cannot be typed
    Type(edit, QString(30, 'c'));
    // At most 20 characters are taken.
    EXPECT_EQ(edit->text().size(), 20);

    // setText bypasses the keystroke filter, so "a/b" reaches the name check just as pasted text
    // would.
    const QStringList refused = {"", QString(20, ' '), "a/b"}; // "a/b" as if pasted
    for (const QString &typed : refused) {
        edit->setText(typed);
        // Each refused name clears the field and shows the same message.
        Click(name()->BitBtn1);
        EXPECT_EQ(edit->text(), "");
    }
    EXPECT_EQ(recordedMessages().texts(), QStringList(3, "You must enter your name to continue!"));
    // No folder is made in the program folder for any refused name.
    EXPECT_TRUE(QDir(appPaths().AppFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_TRUE(name()->isVisible());
    EXPECT_FALSE(ProgramEndRequested());
}

TEST_F(SignIn, CancelEscapeAndCloseBoxEndTheProgramWhenNobodySignedIn)
{
    // The Cancel button, Escape in the name field and the window's close box.
    const std::function<void(TFmName *)> ways[] = {
        [](TFmName *w) { Click(w->BitBtn2); },
        [](TFmName *w) { QTest::keyClick(w->EdName, Qt::Key_Escape); },
        [](TFmName *w) { w->close(); },
    };
    for (const auto &leave : ways) {
        // The end flag is reset per case, so each way is judged on its own.
        ResetProgramEnd();
        start();
        leave(name());
        EXPECT_TRUE(ProgramEndRequested());
        EXPECT_FALSE(journal()->isVisible());
        TearDown();
    }
}

TEST_F(SignIn, AboutButtonGivesTheFocusBackToTheName)
{
    start();
    // The name window is made active, so the focus check below sees its focus widget.
    QApplication::setActiveWindow(name());
    ModalScript script;
    script.on<TAboutBox>([](TAboutBox *about) { about->accept(); });
    // The About box is answered by the script, then focus goes back to the name field.
    Click(name()->BitBtn3);
    EXPECT_EQ(name()->focusWidget(), name()->EdName);
}

TEST_F(SignIn, NameWindowRunsTheDuePermissionRepair)
{
    makeUser("ann", "secret"); // a pass with nothing to repair waits for the next start
    // Admin status is set before start(), so the repair is due.
    statusValues().IsAdmin = true;
    ASSERT_TRUE(RepairNeeded());
    start();
    // Building the windows ran the repair, so none is due any more.
    EXPECT_FALSE(RepairNeeded());
}

// The command line: /U and /P (also -u, -p), as a launcher passes them.
TEST_F(SignIn, CommandLineRightPasswordSignsInWithoutAnyWindow)
{
    // The second form joins each value to its switch and gives the password in capitals, which is
    // still accepted.
    for (const QStringList &arguments : {QStringList{"/U", "ann", "/P", "secret"}, QStringList{"-uann", "-pSECRET"}}) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        TempFolder root;
        ResetProgramState(root.path());
        makeUser("ann", "secret");
        ResetProgramEnd();
        // A script with no steps: any modal window that shows is reported and closed after its
        // idle limit.
        ModalScript noWindows; // fails on any modal window
        start(arguments);
        expectSignedIn();
        EXPECT_EQ(signIn().UserName, "ann");
        EXPECT_TRUE(recordedMessages().texts().isEmpty());
        TearDown();
    }
}

TEST_F(SignIn, CommandLineWrongPasswordOpensThePasswordWindowUncounted)
{
    makeUser("ann", "secret");
    // The script must exist before start(), because start() opens the password window while the
    // windows are built.
    ModalScript script;
    script.on<TfmVerifyPassword>([&](TfmVerifyPassword *w) {
        // The wrong command-line password is not put in the field and is not counted.
        EXPECT_EQ(w->mepassword->text(), "");
        EXPECT_EQ(signIn().FailedAttempts, 0);
        EXPECT_FALSE(name()->isVisible()); // over no other window
        Type(w->mepassword, "secret");
        PressReturn(w->mepassword);
    });
    start({"/U", "ann", "/P", "secretsecretsecretsecret"}); // longer than the field: not cut to a right one

    EXPECT_TRUE(recordedMessages().texts().isEmpty());
    expectSignedIn();
}

// A cancelled command-line sign-in leaves the user at the name window, which
// then asks for the password itself.
TEST_F(SignIn, CommandLineSignInCancelledShowsTheNameWindow)
{
    makeUser("ann", "secret");
    {
        ModalScript script;
        // BitBtn1 here cancels the password window.
        script.on<TfmVerifyPassword>([](TfmVerifyPassword *w) { Click(w->BitBtn1); });
        start({"/U", "ann", "/P", "wrong"});
    }
    EXPECT_TRUE(name()->isVisible());
    EXPECT_FALSE(ProgramEndRequested());
    // Cancelling drops the command-line password, so the typed sign-in below asks for one.
    EXPECT_EQ(signIn().CmdPassword, "");

    ModalScript script;
    script.on<TfmVerifyPassword>([](TfmVerifyPassword *w) {
        Type(w->mepassword, "secret");
        PressReturn(w->mepassword);
    });
    enterName("ann");
    expectSignedIn();
}

TEST_F(SignIn, CommandLineNewUserCancelledShowsTheNameWindow)
{
    {
        ModalScript script;
        // Escape in the new-password window is handled like Cancel.
        script.on<TFmNewPassword>([](TFmNewPassword *w) { QTest::keyClick(w->mepassword, Qt::Key_Escape); });
        start({"/Uann"});
    }
    EXPECT_TRUE(name()->isVisible());
    // The setup folder was removed, as Cancel does.
    EXPECT_FALSE(QDir(userFolder("ann") + "setup").exists()); // Esc ran Cancel's clean-up
    EXPECT_FALSE(ProgramEndRequested());
}

TEST_F(SignIn, CommandLineWithoutAValidUserIgnoresThePassword)
{
    makeUser("ann", "secret");
    // Two arguments whose user value the program rejects, and a password given with no user at
    // all.
    const QStringList cases[] = {{"/U", "%b%b", "/P", "secret"}, {"/Ua%sb", "/Psecret"}, {"/P", "secret"}};
    for (const QStringList &arguments : cases) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        start(arguments);
        // None of these sign in. The name window is shown and both command-line values are
        // cleared.
        EXPECT_TRUE(name()->isVisible());
        EXPECT_EQ(signIn().CmdUser, "");
        EXPECT_EQ(signIn().CmdPassword, "");
        EXPECT_FALSE(signIn().SignedIn);
        TearDown();
    }
    // After a typed name the password window asks.
    start({"/P", "secret"});
    // start() is called before the script exists, which works because the name window it shows is
    // not modal.
    bool asked = false;
    ModalScript script;
    script.on<TfmVerifyPassword>([&](TfmVerifyPassword *w) {
        asked = true;
        Type(w->mepassword, "secret");
        PressReturn(w->mepassword);
    });
    enterName("ann");
    // The password window was shown even though a password came on the command line.
    EXPECT_TRUE(asked);
    expectSignedIn();
}

} // namespace
