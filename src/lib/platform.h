#pragma once
// The operating-system services the program relies on, behind one small seam.
// This is the POSIX implementation; a Windows build would put the real API here.
//
// Paths use "/" as separator; an absolute path ("/...") plays the part of a
// drive-rooted path. Letter case in file names is not significant to the
// program: resolveCase() maps a path onto the names stored on disk.

#include <QString>
#include <QStringList>

namespace platform {

// Full path of the running program file (/proc/self/exe).
QString modulePath();

// Per-user configuration folder ($XDG_CONFIG_HOME, else ~/.config), with a
// trailing "/". Stands where the Windows folder stands on Windows.
QString configFolder();

// The stored name of the entry `name` inside `folder`, found whatever its
// letter case (an exact match wins). Empty when there is none.
QString storedName(const QString &folder, const QString &name);

// `path` with every component that exists on disk, in any letter case,
// replaced by its stored name; the components after the first missing one
// are kept as given. Use it before every open, test or creation.
QString resolveCase(const QString &path);

// Gives every local account read and write access to a file, and read, write
// and search access to a folder. False on failure; a symbolic link is refused.
bool grantEveryone(const QString &path);

// True for the superuser and for members of the groups that administer the
// machine (sudo, wheel, admin), whether or not the process is elevated.
bool isAdmin();

// True when the platform has per-account access rights (always, here).
bool isNT();

// Takes a per-user lock named after `name` that the system releases when the
// process ends, however it ends. False only when another process holds it:
// a lock that cannot be taken at all lets the program run unguarded.
bool acquireInstanceLock(const QString &name);

} // namespace platform
