#pragma once
// INI text as the Windows profile functions read and write it: "[Section]"
// headers and key=value lines, names found without regard to letter case,
// booleans "1" and "0", Windows-1252 bytes. A write replaces only its own key
// line, or adds the key at the end of its section, or a new section at the end
// of the file; every other byte of the file stays as it was.
// No INI library: SimpleIni and QSettings rewrite the whole file, losing other programs' spacing, blank lines and comments.

#include <QByteArray>
#include <QList>
#include <QString>

class IniFile {
public:
    // Reads the file at `path`, found whatever its letter case. A missing file
    // reads as empty; the first save creates it.
    explicit IniFile(const QString &path);

    // The value with blanks trimmed and one pair of enclosing quotes removed.
    QString readString(const QString &section, const QString &key,
                       const QString &defaultValue = {}) const;
    // Read as a whole number ("0x" for hexadecimal): any number but 0 is true;
    // a missing key or a value that is no number gives defaultValue.
    bool readBool(const QString &section, const QString &key, bool defaultValue) const;

    // Writes are kept until save().
    void writeString(const QString &section, const QString &key, const QString &value);
    void writeBool(const QString &section, const QString &key, bool value);

    // Saves through a temporary file in the same folder and a rename, so the
    // file is never left half written. False when it could not be written.
    [[nodiscard]] bool save();

private:
    int findSection(const QString &section) const;
    int sectionEnd(int header) const;
    int findKey(int header, const QString &key) const;
    QByteArray lineEnd() const;
    void ensureFinalLineBreak();

    QString path;
    bool unreadable = false; // present but could not be read: never overwritten
    bool crlf = false;       // new lines follow the file's own line breaks
    QList<QByteArray> lines; // the file split at "\n"; joined back unchanged
};

// The INI layer's write error for the file named `fileName`.
QString UnableToWrite(const QString &fileName);
