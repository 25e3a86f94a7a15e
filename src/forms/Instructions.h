#pragma once
// The letter to the user.

#include <QDialog>

class Tfminstructions : public QDialog {
    Q_OBJECT
public:
    explicit Tfminstructions(QWidget *parent = nullptr);
};
