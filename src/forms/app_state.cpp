/*
 * Holds one sign-in state and one window table as function-local statics, each built on its first
 * call. It also records a request to end the program. EndProgram sets the flag and runs the end
 * action, which by default queues a quit onto the event loop.
 */
#include "forms/app_state.h"

SignInState &signIn()
{
    static SignInState state;
    return state;
}

AppWindows &appWindows()
{
    static AppWindows windows;
    return windows;
}

#include <QCoreApplication>
#include <QMetaObject>

namespace {
bool endRequested = false;

void QuitWhenLoopRuns()
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

void (*endAction)() = QuitWhenLoopRuns;
} // namespace

void EndProgram()
{
    endRequested = true;
    endAction();
}

bool ProgramEndRequested() { return endRequested; }

// A null action puts back the queued quit, so endAction is never null.
void SetProgramEndAction(void (*action)()) { endAction = action ? action : QuitWhenLoopRuns; }

void ResetProgramEnd() { endRequested = false; }
