#pragma once
// Where each user's data lives: AppFolder + name + "'s folder/", holding
// "setup/setup.jpw" and "journal/". Every lookup ignores letter case.

#include <QString>

// Fixed once at start-up, before any window exists.
struct AppPaths {
    QString ExeFileName;   // file name of the running program, stored form
    QString AppFolder;     // the program's folder, stored form, trailing "/"
    QString WindowsFolder; // the per-user configuration folder, trailing "/"
};
AppPaths &appPaths();
// Fills appPaths() from the running program file and the platform.
void InitAppPaths();
// The same steps from a given program path and configuration folder.
AppPaths ComputeAppPaths(const QString &modulePath, const QString &configFolder);

// The long stored form of an absolute path, or empty when the path is relative
// or any component does not exist. Folders end with "/".
QString ExpandLongPath(const QString &path);

// The program's only folder-exists test: creates and deletes the probe file
// "MYLIB000.TMP" in the folder. Never reports anything.
bool DirectoryWritable(const QString &folder);

// Opens a file or folder to every local account. Callers ignore the result.
bool GrantEveryoneAccess(const QString &path);

// True when `path` names an existing file (any letter case).
bool FileExists(const QString &path);
// Creates one folder level (the parent must exist); reuses an existing folder
// of another letter case. False on failure.
bool CreateFolder(const QString &path);
// Removes an empty folder; false when it is not empty or cannot be removed.
bool RemoveEmptyFolder(const QString &path);

// Not empty, not only blanks, none of \ / : * ? " < > | .
bool UserNameValid(const QString &name);
// The ten characters a user name may not hold.
bool IsRefusedNameChar(QChar c);

QString UserFolderFor(const QString &appFolder, const QString &userName); // ... + "'s folder/"
QString PasswordFilePath(const QString &userFolder);  // userFolder + "setup/setup.jpw"
QString SetupFolder(const QString &userFolder);       // userFolder + "setup"
QString EntriesFolder(const QString &userFolder);     // userFolder + "journal"
