#pragma once
// Replacing a file whole: the bytes go to a temporary file in the same folder,
// are flushed to disk, and only then renamed over the old file. A failed or
// interrupted write never leaves a torn file and never destroys the old one.

#include <QByteArray>
#include <QString>

struct FileWrite {
    bool ok = false;
    QString error; // file name and the system's reason
};
FileWrite WriteFileAtomically(const QString &path, const QByteArray &bytes);
