#pragma once
// The name window: turns the name into the user's folder and sends the user
// on to the password window or the new-password window. Closing it opens the
// journal window after a sign-in and ends the program otherwise.

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

// Shown when a user's entries are there without their password file.
QString MissingSetupFileMessage(const QString &userName);
inline const QString FolderCreationFailedMessage = QStringLiteral(
    "Sorry, there was an error in creating your folder.  This process could not be completed.  "
    "This program will now terminate!");

class TFmName : public QDialog {
    Q_OBJECT
public:
    explicit TFmName(QWidget *parent = nullptr);

    // Routes the sign-in of UserName: sets UserFolder, then opens the right
    // password window, or checks the command-line password.
    void makefile();

    QLabel *Label1;
    QLineEdit *EdName;
    QPushButton *BitBtn1; // OK
    QPushButton *BitBtn2; // Cancel
    QPushButton *BitBtn3; // About

    void reject() override; // Esc presses Cancel

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void FormShow();
    bool EdNameKeyPress(const QString &typed);
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void FormClose();
};
