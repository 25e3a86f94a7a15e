#pragma once
// The letter to the user.

#include <QDialog>

class QListWidget;
class QPushButton;

// Signs the letter; the About box's author line names the same person.
inline constexpr char AuthorName[] = "Tobias Wrenfield";

class Tfminstructions : public QDialog {
    Q_OBJECT
public:
    explicit Tfminstructions(QWidget *parent = nullptr);

    QListWidget *memo1;   // the letter, one item per line
    QPushButton *btnclose;
};
