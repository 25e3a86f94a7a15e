/*
 * Sets a user's new password in two stages: OK on the first field reveals the second field, and a
 * second OK compares the two, checks that every character converts to the single-byte code page
 * and stores the encoded result. PasswordEdit is the masked field shared with the verify window;
 * it lower-cases all input and lets the program place a password longer than typing allows.
 * FormShow rechecks the folders each time the window opens, and setPassword writes the file and
 * then either completes the sign-in by closing the password and name windows or ends the program.
 * Cancel removes an empty setup folder left behind by an abandoned first sign-in.
 */
#include "forms/Password.h"

#include "data/codepage.h"
#include "data/password_file.h"
#include "data/text_functions.h"
#include "data/user_folders.h"
#include "forms/Name.h"
#include "forms/Verify.h"
#include "forms/app_state.h"
#include "forms/button_pictures.h"
#include "forms/fonts.h"
#include "forms/startup.h"
#include "lib/acl.h"
#include "lib/messages.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QValidator>

#include <algorithm>

namespace {

// Lower-cases whatever enters the field, typed, pasted or set by the program.
class LowerCaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        // Lower-casing here means neither the comparison nor the stored password ever sees
        // capitals; "AbC" becomes "abc".
        input = input.toLower();
        // Always Acceptable, so the validator never blocks input, only changes it.
        return Acceptable;
    }
};

const QString EnterNewPassword = QStringLiteral("You must enter your new password to continue!");

} // namespace

PasswordEdit::PasswordEdit(QWidget *parent) : QLineEdit(parent)
{
    setEchoMode(QLineEdit::Password);
    setMaxLength(MaxLength);
    setValidator(new LowerCaseValidator(this));
    setFont(TimesNewRoman(13));
}

void PasswordEdit::putWhole(const QString &password)
{
    // The limit is raised only as far as needed: a password longer than MaxLength gets a limit
    // equal to its own size, so setText keeps it whole.
    setMaxLength(std::max<int>(MaxLength, password.size()));
    setText(password);
}

void PasswordEdit::clearField()
{
    clear();
    // The typing limit comes back after clearing, so a password once placed with putWhole never
    // leaves the field longer for typing.
    setMaxLength(MaxLength);
}

std::optional<QByteArray> StorablePassword(const QString &password)
{
    // A single character that does not convert refuses the whole password.
    if (!UnmappableCharacters(password).isEmpty()) {
        // The characters themselves are not named: a message never shows any part of a password.
        ShowMessage("Sorry, your password can only hold letters, digits and signs of the Western European "
                    "alphabet.  Please try again.");
        return std::nullopt;
    }
    // Returned as bytes, so the encoding and the file both work on the converted form.
    return ToAnsi(password);
}

TFmNewPassword::TFmNewPassword(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
{
    setWindowTitle("Quillory   {Set Password}");
    setFixedSize(301, 247);
    setFont(MsSansSerif(11));

    // Created in tab order.
    BitBtn1 = new QPushButton(ButtonPicture(ButtonGlyph::Ok), "OK", this);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn1->setGeometry(16, 200, 128, 30);
    // OK is the default, so Enter in either field presses it and moves on to the next stage.
    BitBtn1->setDefault(true);

    mepassword = new PasswordEdit(this);
    mepassword->setObjectName("mepassword");
    mepassword->setAccessibleName("New password");
    mepassword->setGeometry(16, 44, 269, 24);

    MePassword2 = new PasswordEdit(this);
    MePassword2->setObjectName("MePassword2");
    MePassword2->setAccessibleName("New password again");
    MePassword2->setGeometry(16, 126, 269, 24);

    BitBtn2 = new QPushButton(ButtonPicture(ButtonGlyph::Cancel), "Cancel", this);
    BitBtn2->setObjectName("BitBtn2");
    BitBtn2->setGeometry(157, 200, 128, 30);

    Label1 = new QLabel("Please enter your new password.", this);
    Label1->setObjectName("Label1");
    Label1->setGeometry(16, 20, 269, 20);
    Label1->setBuddy(mepassword);

    Label2 = new QLabel("Please enter your new password again  for verification.", this);
    Label2->setObjectName("Label2");
    Label2->setWordWrap(true);
    Label2->setGeometry(16, 84, 269, 38);
    Label2->setBuddy(MePassword2);

    connect(BitBtn1, &QPushButton::clicked, this, &TFmNewPassword::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFmNewPassword::BitBtn2Click);
}

void TFmNewPassword::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

// The close box leaves without Cancel's clean-up.
void TFmNewPassword::closeEvent(QCloseEvent *event)
{
    // The window is visible both for the close box and for finishSignIn's close(), and both end
    // the exec with Rejected.
    if (isVisible())
        done(Rejected);
    event->accept();
}

// Esc goes through Cancel's folder clean-up, unlike the close box.
void TFmNewPassword::reject() { BitBtn2Click(); }

void TFmNewPassword::FormShow()
{
    SignInState &state = signIn();
    const QString setupFolder = SetupFolder(state.UserFolder);
    const bool passwordFileExists = FileExists(PasswordFilePath(state.UserFolder));
    // The same missing-password-file check as the name window's, run again on every showing.
    if (DirectoryWritable(EntriesFolder(state.UserFolder)) && !passwordFileExists) {
        ShowMessage(MissingSetupFileMessage(state.UserName));
        CloseJournalWindow();
    } else if (!DirectoryWritable(setupFolder) && !CreateFolder(setupFolder)) {
        ShowMessage(FolderCreationFailedMessage);
        CloseJournalWindow();
    } else if (passwordFileExists) {
        // Opened by Change Password: the old password is not left in its field.
        PasswordEdit *oldPassword = appWindows().fmVerifyPassword->mepassword;
        oldPassword->clearField();
        oldPassword->setFocus();
    }
    // Runs after the failures above as well, and its result is not checked.
    GrantEveryoneAccess(setupFolder);

    TFmName *nameWindow = appWindows().FmName;
    // The name window's field is cleared only while that window is on screen.
    if (nameWindow->isVisible()) {
        nameWindow->EdName->clear();
        nameWindow->EdName->setFocus();
    }
    // Every showing starts at the first stage, with both fields and StoredPassword empty and
    // SignedIn false, whatever the previous attempt left behind.
    state.StoredPassword.clear();
    mepassword->clearField();
    MePassword2->clearField();
    MePassword2->hide();
    Label2->hide();
    mepassword->setFocus();
    state.SignedIn = false;
}

// Label2 being shown is the stage state; MePassword2 is always shown and hidden together with it.
bool TFmNewPassword::secondStage() const { return !Label2->isHidden(); }

// The same reset as the end of FormShow, without the folder checks.
void TFmNewPassword::backToFirstStage()
{
    signIn().StoredPassword.clear();
    mepassword->clearField();
    MePassword2->clearField();
    MePassword2->hide();
    Label2->hide();
    mepassword->setFocus();
}

void TFmNewPassword::BitBtn1Click()
{
    if (!secondStage()) {
        // IsBlank counts a password made only of spaces or control characters as empty.
        if (IsBlank(mepassword->text())) {
            ShowMessage(EnterNewPassword);
            mepassword->setFocus();
            return;
        }
        // The first stage only reveals the second field; nothing is compared yet.
        Label2->show();
        MePassword2->show();
        MePassword2->setFocus();
        return;
    }
    // The first field may have been emptied meanwhile; a blank password could never be verified.
    if (IsBlank(mepassword->text())) {
        ShowMessage(EnterNewPassword);
        backToFirstStage();
        return;
    }
    // Both fields hold lower-cased text, so "Abc" typed in one and "aBC" in the other match.
    if (mepassword->text() != MePassword2->text()) {
        ShowMessage("Password change was not accepted!  Please try again.");
        backToFirstStage();
        return;
    }
    // Checked after the match, so the code-page message appears only for a password typed the same
    // way twice.
    const std::optional<QByteArray> password = StorablePassword(mepassword->text());
    if (!password) {
        backToFirstStage();
        return;
    }
    setPassword(*password);
}

void TFmNewPassword::setPassword(const QByteArray &password)
{
    SignInState &state = signIn();
    // StoredPassword takes the encoded form before the write, whatever the write's outcome.
    state.StoredPassword = EncodePassword(theCipher(), password);
    // Each outcome either finishes the sign-in or ends the program; none of them returns to the
    // fields.
    switch (WritePasswordFile(theCipher(), state.UserFolder, state.StoredPassword)) {
    case PasswordWriteResult::Written:
        ShowMessage("Your Password was accepted.");
        finishSignIn();
        break;
    case PasswordWriteResult::FolderFailed:
        ShowMessage(FolderCreationFailedMessage);
        CloseJournalWindow();
        break;
    case PasswordWriteResult::FailedFilePresent:
        // The previous password stays in force.
        WarningBox("File error!", "Quillory is unable to save your new password!\nYour password has not been changed.");
        ReportError("");
        finishSignIn();
        break;
    case PasswordWriteResult::FailedNoFile:
        WarningBox("File error!", "Quillory is unable to save your new password!\nIf you continue to get this error, "
                                  "please contact\nus at Kelvorn. Quillory will now close.");
        ReportError("");
        CloseJournalWindow();
        break;
    }
}

void TFmNewPassword::finishSignIn()
{
    // Set before the name window closes, because that window's FormClose reads it to choose the
    // journal window over ending the program.
    signIn().SignedIn = true;
    // close() goes through closeEvent and ends this window's exec.
    close();
    appWindows().FmName->close(); // shows the journal window
    // Closed as well, whether or not it is showing.
    appWindows().fmVerifyPassword->close();
}

void TFmNewPassword::BitBtn2Click()
{
    SignInState &state = signIn();
    const QString setupFolder = SetupFolder(state.UserFolder);
    // Only a setup folder that exists without a password file is removed, as after a first sign-in
    // that is cancelled.
    if (DirectoryWritable(setupFolder) && !FileExists(PasswordFilePath(state.UserFolder)))
        RemoveEmptyFolder(setupFolder); // a folder that holds anything stays
    // done rather than reject, because reject is overridden to call this very method.
    done(Rejected);
}
