/*
 * Keeps one replaceable opener; OpenWithShell returns false until one is set and passes it only
 * the target.
 */
#include "lib/shell_open.h"

#include <utility>

namespace {
ShellOpener &opener()
{
    static ShellOpener current;
    return current;
}
} // namespace

void SetShellOpener(ShellOpener newOpener) { opener() = std::move(newOpener); }

bool OpenWithShell(const QString &target, const QString &, const QString &)
{
    return opener() ? opener()(target) : false;
}
