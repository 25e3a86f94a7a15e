#pragma once
// The About box: picture, name, version, author and maker, the web link, the
// update check and the letter to the user.

#include <QDialog>

#include <functional>

class QFrame;
class QLabel;
class QPushButton;

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    // `formCreate` runs once, at the end of construction: the start-up hangs
    // the sign-in on it, so the box must be the last window created.
    explicit TAboutBox(const std::function<void()> &formCreate = {}, QWidget *parent = nullptr);

    QFrame *Panel1;
    QLabel *ProgramIcon;
    QLabel *ProductName;
    QLabel *Version;
    QLabel *Copyright; // the author line
    QLabel *Comments;  // the maker line
    QLabel *Label8;    // the web link
    QPushButton *BitBtn3;
    QPushButton *BitBtn1;
    QPushButton *BitBtn2;

    void Label8Click();
    void BitBtn3Click();
    void BitBtn1Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
