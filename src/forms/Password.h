#pragma once
// The new-password window: a first password for a new name, or a new one after
// a verified change, entered twice. Also the password field both password
// windows use.

#include <QByteArray>
#include <QDialog>
#include <QLineEdit>

#include <optional>

class QLabel;
class QPushButton;

// Stars, at most 20 characters, forced to lower case as the user types.
class PasswordEdit : public QLineEdit {
public:
    static constexpr int MaxLength = 20;
    explicit PasswordEdit(QWidget *parent);
    // Puts a password given elsewhere into the field whole, lower-cased:
    // cutting a longer one to the field's length could make a wrong password right.
    void putWhole(const QString &password);
    // Empties the field and restores its length limit.
    void clearField();
};

// The bytes a password is stored and compared as, or nothing after telling the
// user that it holds a character the password file cannot store.
std::optional<QByteArray> StorablePassword(const QString &password);

class TFmNewPassword : public QDialog {
    Q_OBJECT
public:
    explicit TFmNewPassword(QWidget *parent = nullptr);

    QLabel *Label1;
    QPushButton *BitBtn1; // OK
    PasswordEdit *mepassword;
    QLabel *Label2;
    PasswordEdit *MePassword2;
    QPushButton *BitBtn2; // Cancel

    void reject() override; // Esc presses Cancel

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormShow();
    void BitBtn1Click();
    void BitBtn2Click();

    bool secondStage() const;
    void backToFirstStage();
    void setPassword(const QByteArray &password);
    void finishSignIn();
};
