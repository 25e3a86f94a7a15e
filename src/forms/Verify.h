#pragma once
// The password window: asks an existing user for the password, allows three
// wrong tries, and offers to change the password.

#include <QDialog>

class PasswordEdit;
class QLabel;
class QPushButton;

class TfmVerifyPassword : public QDialog {
    Q_OBJECT
public:
    explicit TfmVerifyPassword(QWidget *parent = nullptr);

    // Checks the text of mepassword against the password file; sets SignedIn on success.
    void checkPassword();

    QPushButton *btnOk;
    QPushButton *btnchange;
    PasswordEdit *mepassword;
    QPushButton *BitBtn1; // Cancel
    QLabel *Label1;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void btnOkClick();
    void btnchangeClick();
    void countFailedAttempt();
};
