#pragma once
// How the program comes up, signs a user in, and ends.

#include "forms/app_state.h"

#include <QString>

#include <memory>

class QApplication;

// Runs the whole program: the shared units, the one-copy guard, the windows,
// the message loop. Returns the exit code.
int RunQuillory(QApplication &app);

// True when no other copy of the program runs for this user under `name`;
// the guard is held until the process ends.
bool IsFirstInstance(QString name);

// The seven windows, created hidden in their order and entered in appWindows();
// creating the last one, the About box, starts the sign-in.
class ProgramWindows {
public:
    ProgramWindows();
    ~ProgramWindows();
    ProgramWindows(const ProgramWindows &) = delete;
    ProgramWindows &operator=(const ProgramWindows &) = delete;

private:
    std::unique_ptr<Tfmjournal> fmjournal;
    std::unique_ptr<TFmName> FmName;
    std::unique_ptr<TFmNewPassword> FmNewPassword;
    std::unique_ptr<TfmVerifyPassword> fmVerifyPassword;
    std::unique_ptr<TFmSelectFile> FmSelectFile;
    std::unique_ptr<Tfminstructions> fminstructions;
    std::unique_ptr<TAboutBox> AboutBox;
};

// Signs in the user named on the command line, or shows the name window.
void SignInStart();

// Closing the journal window is the one way the program ends once the
// windows exist. Sign-in windows open at that moment close too.
void CloseJournalWindow();
