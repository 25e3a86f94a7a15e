#pragma once
// Opens an address or document with the desktop's handler.

#include <QString>

#include <functional>

using ShellOpener = std::function<bool(const QString &target)>;
// The windows install the desktop's handler; tests install one that records.
void SetShellOpener(ShellOpener opener);
// True when the handler accepted the target. Parameters and folder are kept
// for the maker's other programs; this one passes them empty.
bool OpenWithShell(const QString &target, const QString &parameters = {}, const QString &folder = {});
