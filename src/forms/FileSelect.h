#pragma once
// The page selection window: the names of the page index, to pick the page
// that read mode shows next.

#include <QDialog>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;

class TFmSelectFile : public QDialog {
    Q_OBJECT
public:
    explicit TFmSelectFile(QWidget *parent = nullptr);

    QLabel *Lblcaption;
    QListWidget *LbSelectFile; // in the index's order, never re-sorted here
    QPushButton *BitBtn1;      // OK
    QPushButton *BitBtn2;      // Cancel

    // The page shown: preselected when the window opens; after OK, the
    // position picked, or -1 when nothing is selected.
    int CurrentPage = 0;

    void ListPages(const QStringList &names);
    void FormShow();
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent *event) override;
};
