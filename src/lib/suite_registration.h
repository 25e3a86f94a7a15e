#pragma once
// The maker-wide registration file "Kelvorn.ini" in WindowsFolder, shared with
// the maker's other programs: only this program's own keys are ever changed.

#include <QDateTime>
#include <QString>

void RegisterInSuite(const QString &name, const QString &version, const QString &hint,
                     bool acceptUsername, bool acceptPassword, bool acceptFilename, bool listed);
// The same, with the moment of this start given.
void RegisterInSuite(const QString &name, const QString &version, const QString &hint,
                     bool acceptUsername, bool acceptPassword, bool acceptFilename, bool listed,
                     const QDateTime &now);

// The locale's short date, a blank and its long time; the date alone at
// exactly midnight.
QString LastRunText(const QDateTime &moment);
