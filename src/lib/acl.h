#pragma once
// The install status file beside the program (program path + ".kv"): whether
// the one-time permission repair was done for this folder, and the last failure.

#include <QString>

struct StatusValues {
    bool IsNT = false;
    bool IsAdmin = false;
    QString StatusFile;   // program path with its extension replaced by ".kv"
    QString StatusFolder; // folder part of StatusFile, trailing "/"
};
StatusValues &statusValues();
// Fills statusValues() from the platform and the running program file.
void InitStatusValues();
// StatusFile and StatusFolder for a given program path.
StatusValues StatusPathsFor(const QString &modulePath);

struct StatusWrite {
    bool written = false;
    QString error; // "Unable to write to <StatusFile>" when the write failed
};
StatusWrite WriteStatus(bool flag, const QString &description);
StatusWrite MarkRepairDone();
// Records a failure. When the record itself cannot be written, shows that
// error the way an uncaught error is shown (ShowError). Callers may ignore the
// result; it tells whether that error was raised.
StatusWrite ReportError(const QString &description);

bool RepairDoneHere();
// IsNT and IsAdmin and not RepairDoneHere, in that order.
bool RepairNeeded();

// A modal warning with an exclamation icon; an empty title becomes "Warning".
void WarningBox(const QString &title, const QString &message);
