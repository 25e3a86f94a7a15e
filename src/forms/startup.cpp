#include "forms/startup.h"

#include "data/entry_files.h"
#include "data/text_cipher.h"
#include "data/user_folders.h"
#include "forms/About.h"
#include "forms/FileSelect.h"
#include "forms/Instructions.h"
#include "forms/Name.h"
#include "forms/Password.h"
#include "forms/Verify.h"
#include "forms/app_state.h"
#include "forms/journal.h"
#include "forms/message_boxes.h"
#include "lib/acl.h"
#include "lib/messages.h"
#include "lib/params.h"
#include "lib/platform.h"
#include "lib/shell_open.h"

#include <QApplication>
#include <QDate>
#include <QDesktopServices>
#include <QDialog>
#include <QMetaObject>
#include <QUrl>

namespace {
const QString InstanceGuardName = QStringLiteral("@Kv Quillory#");

// The program is ending: open modal windows close. Before the message loop
// runs, nothing else would end their loops.
void CloseModalWindows()
{
    QDialog *closed = nullptr;
    while (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
        if (dialog == closed)
            break; // it would not close
        dialog->done(QDialog::Rejected);
        closed = dialog;
    }
}
} // namespace

int RunQuillory(QApplication &app)
{
    MessageBoxSink messageBoxes; // so that even a start-up error is seen
    setMessageSink(&messageBoxes);

    InitStatusValues();
    InitAppPaths();
    BuildCommandText(QCoreApplication::arguments().mid(1));
    const SeedSetting seed = CipherSeedFromEnvironment();
    if (!seed.seed) {
        ShowError(seed.error);
        return 1;
    }
    theCipher() = TextCipher(*seed.seed);

    if (!IsFirstInstance(InstanceGuardName))
        return 0; // silently: the running copy is left alone

    // The name, not the display name: X11 would append a display name to every window title.
    QCoreApplication::setApplicationName(ApplicationTitle);
    app.setQuitOnLastWindowClosed(false); // only closing the journal window ends the program
    SetShellOpener([](const QString &target) { return QDesktopServices::openUrl(QUrl(target)); });

    ProgramWindows windows;
    if (!ProgramEndRequested())
        app.exec();
    return 0;
}

bool IsFirstInstance(QString name)
{
    name.replace('\\', '!');
    return platform::acquireInstanceLock(name);
}

ProgramWindows::ProgramWindows()
{
    AppWindows &windows = appWindows();
    fmjournal = std::make_unique<Tfmjournal>();
    windows.fmjournal = fmjournal.get();
    FmName = std::make_unique<TFmName>();
    windows.FmName = FmName.get();
    FmNewPassword = std::make_unique<TFmNewPassword>();
    windows.FmNewPassword = FmNewPassword.get();
    fmVerifyPassword = std::make_unique<TfmVerifyPassword>();
    windows.fmVerifyPassword = fmVerifyPassword.get();
    FmSelectFile = std::make_unique<TFmSelectFile>();
    windows.FmSelectFile = FmSelectFile.get();
    fminstructions = std::make_unique<Tfminstructions>();
    windows.fminstructions = fminstructions.get();
    AboutBox = std::make_unique<TAboutBox>(SignInStart);
    windows.AboutBox = AboutBox.get();
}

ProgramWindows::~ProgramWindows() { appWindows() = AppWindows{}; }

void SignInStart()
{
    SignInState &state = signIn();
    state.CmdUser = GetOptionValue('U');
    state.CmdPassword = GetOptionValue('P');
    if (!state.CmdUser.isEmpty() && !UserNameValid(state.CmdUser))
        state.CmdUser.clear();
    if (state.CmdUser.isEmpty())
        state.CmdPassword.clear(); // a password without a user is never used
    state.TodayText = FormatTodayText(QDate::currentDate());
    state.SignedIn = false;

    TFmName *nameWindow = appWindows().FmName;
    if (state.CmdUser.isEmpty()) {
        nameWindow->show();
        return;
    }
    state.UserName = state.CmdUser;
    nameWindow->makefile();
    if (!state.SignedIn && !ProgramEndRequested()) {
        // A cancelled password window: the user signs in by name instead,
        // without the command-line password.
        state.CmdPassword.clear();
        nameWindow->show();
    }
}

void CloseJournalWindow()
{
    appWindows().fmjournal->close();
    QMetaObject::invokeMethod(qApp, CloseModalWindows, Qt::QueuedConnection);
}
