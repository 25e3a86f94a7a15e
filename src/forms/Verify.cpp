/*
 * Runs the password window. Each time it is shown, it resets the sign-in state. It then checks the
 * typed text against the password read from the user's folder and counts wrong tries.
 * checkPassword is the only place that sets SignedIn. OK and Change Password both call it and act
 * only when the flag comes back set: OK closes this window, the new-password window and the name
 * window, while Change Password opens the new-password window modally. A wrong command-line
 * password opens this window without counting a try, and the third counted wrong try calls
 * CloseJournalWindow.
 */
#include "forms/Verify.h"

#include "data/codepage.h"
#include "data/password_file.h"
#include "data/text_functions.h"
#include "forms/Name.h"
#include "forms/Password.h"
#include "forms/app_state.h"
#include "forms/button_pictures.h"
#include "forms/fonts.h"
#include "forms/startup.h"
#include "lib/messages.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

// The flags give a fixed-size window with a title, system menu and close button, but no minimize
// or maximize button.
TfmVerifyPassword::TfmVerifyPassword(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
{
    setWindowTitle("Quillory { Password}");
    setFixedSize(300, 205);
    setFont(MsSansSerif(11));

    // Created in tab order.
    btnOk = new QPushButton(ButtonPicture(ButtonGlyph::Ok), "OK", this);
    btnOk->setObjectName("btnOk");
    btnOk->setGeometry(16, 92, 128, 30);
    // As the default button, OK is pressed by Enter while the password field has focus.
    btnOk->setDefault(true);

    btnchange = new QPushButton(ButtonPicture(ButtonGlyph::Key), "Change Password", this);
    btnchange->setObjectName("btnchange");
    btnchange->setGeometry(16, 144, 268, 30);

    mepassword = new PasswordEdit(this);
    mepassword->setObjectName("mepassword");
    mepassword->setAccessibleName("Password");
    mepassword->setGeometry(16, 46, 268, 24);

    BitBtn1 = new QPushButton(ButtonPicture(ButtonGlyph::Cancel), "Cancel", this);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn1->setGeometry(156, 92, 128, 30);

    Label1 = new QLabel("Please enter your password.", this);
    Label1->setObjectName("Label1");
    Label1->setGeometry(16, 22, 268, 20);
    Label1->setBuddy(mepassword);

    connect(btnOk, &QPushButton::clicked, this, &TfmVerifyPassword::btnOkClick);
    connect(btnchange, &QPushButton::clicked, this, &TfmVerifyPassword::btnchangeClick);
    // Cancel goes straight to reject, so it runs the same path as Esc and the close button.
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
}

void TfmVerifyPassword::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only a show asked for by the program resets the state; a spontaneous show, such as one from
    // the window system, leaves the typed text and the try count alone.
    if (!event->spontaneous())
        FormShow();
}

void TfmVerifyPassword::FormShow()
{
    // The name window is reached through the shared window table and must already exist; its name
    // field is emptied only while it is on screen.
    TFmName *nameWindow = appWindows().FmName;
    if (nameWindow->isVisible()) {
        nameWindow->EdName->clear();
        nameWindow->EdName->setFocus();
    }
    SignInState &state = signIn();
    state.StoredPassword.clear();
    mepassword->clearField();
    mepassword->setFocus();
    state.SignedIn = false;
    // The count restarts on every showing, so each showing of the window allows three wrong tries.
    state.FailedAttempts = 0;
}

void TfmVerifyPassword::btnOkClick()
{
    checkPassword();
    // SignedIn is read right after the check, and a failed read, a blank field or a wrong password
    // all leave it false, so nothing closes then.
    if (signIn().SignedIn) {
        close();
        appWindows().FmNewPassword->close();
        appWindows().FmName->close(); // shows the journal window
    }
}

void TfmVerifyPassword::btnchangeClick()
{
    // A blank field is turned away here, before any file read.
    if (IsBlank(mepassword->text())) {
        ShowMessage("You must enter your old password before changing your password.");
        mepassword->setFocus();
        return;
    }
    checkPassword();
    // exec blocks until the new-password window closes; this window stays open behind it.
    if (signIn().SignedIn)
        appWindows().FmNewPassword->exec();
}

void TfmVerifyPassword::checkPassword()
{
    SignInState &state = signIn();
    // The file is read on every check, so a password changed meanwhile takes effect on the next
    // try.
    const StoredPasswordRead stored = ReadStoredPassword(theCipher(), state.UserFolder);
    // On a failed read, StoredPassword keeps whatever it held and SignedIn is not touched.
    if (!stored.password) {
        ShowError(stored.error); // as an error no handler catches: the click ends here
        return;
    }
    state.StoredPassword = *stored.password;

    const QString typed = mepassword->text();
    // A character the file cannot hold can never be part of a stored password.
    const bool matches =
        UnmappableCharacters(typed).isEmpty() && PasswordMatches(state.StoredPassword, ToAnsi(typed));
    // This case is chosen before the blank test. exec shows the window, and FormShow then clears
    // the field, StoredPassword and the count before the user types.
    if (!matches && !IsBlank(state.CmdPassword) && !isVisible()) {
        // The command-line password was wrong: the user types it, and nothing is counted.
        exec();
        return;
    }
    // A blank entry in the open window is refused without counting a try.
    if (IsBlank(typed)) {
        ShowMessage("You must enter your password to continue!");
        mepassword->setFocus();
        return;
    }
    if (!matches) {
        countFailedAttempt();
        return;
    }
    state.SignedIn = true;
}

void TfmVerifyPassword::countFailedAttempt()
{
    SignInState &state = signIn();
    ++state.FailedAttempts;
    // The count goes 1, 2, 3 with a message at each step; any count past three matches the default
    // case and shows nothing.
    switch (state.FailedAttempts) {
    case 1:
        ShowMessage("INVALID PASSWORD !!!!\n\n     {first attempt failed}\n\n       Please try again.");
        break;
    case 2:
        ShowMessage("     INVALID PASSWORD !!!!\n\n       {second attempt failed}\n\nYou must enter a valid password!");
        break;
    case 3:
        ShowMessage("               INVALID PASSWORD !!!!\n\n            {PASWORD ENTRY FAILED}\n\nTHIS PROGRAM "
                    "WILL NOW TERMINATE!");
        CloseJournalWindow();
        break;
    default:
        break;
    }
    // While the window is on screen, each wrong try empties the field and the stored copy and
    // clears SignedIn, ready for the next try.
    if (isVisible()) {
        mepassword->clearField();
        state.StoredPassword.clear();
        mepassword->setFocus();
        state.SignedIn = false;
    }
}
