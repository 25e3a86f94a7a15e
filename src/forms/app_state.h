#pragma once
// Program-wide values of the sign-in, and the seven windows, which all live
// for the whole run and reach one another through here.

#include <QByteArray>
#include <QString>

struct SignInState {
    QString CmdUser;     // /U, emptied when not a valid name
    QString CmdPassword; // /P, emptied when there is no valid user
    QString UserName;
    QString UserFolder;  // AppFolder + UserName + "'s folder/"
    QString TodayText;   // the start date, formatted once
    bool SignedIn = false;
    int FailedAttempts = 0;
    QByteArray StoredPassword;
};
SignInState &signIn();

class Tfmjournal;
class TFmName;
class TFmNewPassword;
class TfmVerifyPassword;
class TFmSelectFile;
class Tfminstructions;
class TAboutBox;

// Filled in creation order by the start-up; tests fill what they create.
struct AppWindows {
    Tfmjournal *fmjournal = nullptr;
    TFmName *FmName = nullptr;
    TFmNewPassword *FmNewPassword = nullptr;
    TfmVerifyPassword *fmVerifyPassword = nullptr;
    TFmSelectFile *FmSelectFile = nullptr;
    Tfminstructions *fminstructions = nullptr;
    TAboutBox *AboutBox = nullptr;
};
AppWindows &appWindows();

// Closing the journal window ends the program: this records the request and
// stops the message loop once the running handler has finished (a request
// made before the loop starts takes effect as soon as it starts).
void EndProgram();
bool ProgramEndRequested();
// Tests replace what ending does, and clear the request between tests.
void SetProgramEndAction(void (*action)());
void ResetProgramEnd();
