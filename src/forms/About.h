#pragma once
// The About box: picture, name, version, author and maker, the web link, the
// update check and the letter to the user.

#include <QDialog>

#include <functional>

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    // `formCreate` runs once, at the end of construction: the start-up hangs
    // the sign-in on it, so the box must be the last window created.
    explicit TAboutBox(const std::function<void()> &formCreate = {}, QWidget *parent = nullptr);
};
