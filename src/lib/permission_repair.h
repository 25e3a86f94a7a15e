#pragma once
// The one-time pass that opens every user's existing folders and files, and
// the program file, to all accounts.

#include <QStringList>

// Paths relative to the program's folder, in the order the pass grants them;
// empty when the program's folder holds no sub-folder at all.
QStringList RepairPathList();
// Grants each StatusFolder + path; marks the repair done in every case.
// Failures receives the entries that failed. False when any failed or Paths is
// empty. When the status file cannot be written, shows that error (ShowError)
// and returns false with Failures untouched.
bool GrantAccessList(const QStringList &paths, QStringList *failures);
// Builds the list and grants it. Shows the error (ShowError) when the status
// file cannot be written.
void RepairPermissions();
