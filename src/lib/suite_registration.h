#pragma once
// The maker-wide registration file "Kelvorn.ini" in WindowsFolder, shared with
// the maker's other programs: only this program's own keys are ever changed.

#include <QString>

void RegisterInSuite(const QString &name, const QString &version, const QString &hint,
                     bool acceptUsername, bool acceptPassword, bool acceptFilename, bool listed);
