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
