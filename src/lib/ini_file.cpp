/*
 * Edits INI text in place as a list of byte lines split at "\n", so each line of a CRLF file keeps
 * its "\r" and joining with "\n" gives back the bytes read. The constructor loads the lines. Reads
 * and writes find a section header, then a key line up to the next header, comparing names without
 * regard to case after FromAnsi. Nothing reaches disk until save(), which joins the lines and
 * writes them atomically unless the file was present but unreadable.
 */
#include "lib/ini_file.h"

#include "data/atomic_file.h"
#include "data/codepage.h"
#include "lib/platform.h"

#include <QFile>

namespace {

bool IsSectionHeader(const QByteArray &line)
{
    // Any line whose first non-blank character is "[" counts as a header, closed or not.
    return line.trimmed().startsWith('[');
}

QByteArray SectionName(const QByteArray &line)
{
    const QByteArray header = line.trimmed();
    const int close = header.indexOf(']');
    // For "[Abc]" the "]" is at 4, so mid(1, 3) gives "Abc"; without a "]" the rest of the line
    // after "[" is taken.
    return header.mid(1, close < 0 ? -1 : close - 1).trimmed();
}

bool SameName(const QByteArray &stored, const QString &wanted)
{
    return FromAnsi(stored).compare(wanted, Qt::CaseInsensitive) == 0;
}

// A line break inside a name or value would start a line of its own and could
// forge keys or sections of another program.
QByteArray OneLine(const QString &text)
{
    QString line = text;
    line.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return ToAnsi(line);
}

QByteArray Unquoted(const QByteArray &value)
{
    if (value.size() >= 2 && value.front() == value.back() && (value.front() == '"' || value.front() == '\''))
        return value.mid(1, value.size() - 2);
    return value;
}

} // namespace

IniFile::IniFile(const QString &path)
    : path(platform::resolveCase(path))
{
    QByteArray content;
    QFile file(this->path);
    if (file.exists()) {
        if (file.open(QIODevice::ReadOnly))
            content = file.readAll();
        else
            unreadable = true;
    }
    // One "\r\n" anywhere in the file makes every added line end in CRLF.
    crlf = content.contains("\r\n");
    // split() always gives at least one element, even for empty content, so lines.last() always
    // has a line to work on.
    lines = content.split('\n');
}

QString IniFile::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    const int header = findSection(section);
    const int line = header < 0 ? -1 : findKey(header, key);
    if (line < 0)
        return defaultValue;
    const QByteArray &text = lines[line];
    // The value is everything after the first "="; trimmed() also drops a CRLF line's "\r".
    return FromAnsi(Unquoted(text.mid(text.indexOf('=') + 1).trimmed()));
}

bool IniFile::readBool(const QString &section, const QString &key, bool defaultValue) const
{
    const QString text = readString(section, key);
    bool isNumber = false;
    bool nonZero = false;
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        nonZero = text.mid(2).toUInt(&isNumber, 16) != 0;
    else
        nonZero = text.toInt(&isNumber, 10) != 0;
    // An empty or missing value fails toInt, so it gives defaultValue.
    return isNumber ? nonZero : defaultValue;
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    const QByteArray keyLine = OneLine(key) + '=' + OneLine(value);
    const int header = findSection(section);
    if (header < 0) {
        ensureFinalLineBreak();
        // ensureFinalLineBreak leaves an empty last element, and inserting before it keeps the
        // file ending in a line break: "a=1" becomes "a=1\n[S]\nk=v\n".
        lines.insert(lines.size() - 1, '[' + OneLine(section) + ']' + lineEnd());
        lines.insert(lines.size() - 1, keyLine + lineEnd());
        return;
    }
    const int line = findKey(header, key);
    if (line >= 0) {
        // Keep the key as stored and the blanks around the "=".
        QByteArray &text = lines[line];
        // The stored "\r" is put back after the new value.
        const QByteArray end = text.endsWith('\r') ? QByteArray("\r") : QByteArray();
        int valueStart = text.indexOf('=') + 1;
        while (valueStart < text.size() && (text[valueStart] == ' ' || text[valueStart] == '\t'))
            ++valueStart;
        text = text.left(valueStart) + OneLine(value) + end;
        return;
    }
    // After the section's last line that is not blank, so blank lines before
    // the next section stay where they are.
    int last = sectionEnd(header) - 1;
    // Blank means empty after trimming, so a lone "\r" counts as blank; the walk stops at the
    // header itself.
    while (last > header && lines[last].trimmed().isEmpty())
        --last;
    // Only a key added after an unterminated final line needs that line ended first.
    if (last + 1 == lines.size())
        ensureFinalLineBreak();
    lines.insert(last + 1, keyLine + lineEnd());
}

void IniFile::writeBool(const QString &section, const QString &key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::save()
{
    return !unreadable && WriteFileAtomically(path, lines.join('\n')).ok;
}

int IniFile::findSection(const QString &section) const
{
    for (int i = 0; i < lines.size(); ++i) {
        if (IsSectionHeader(lines[i]) && SameName(SectionName(lines[i]), section))
            return i;
    }
    return -1;
}

int IniFile::sectionEnd(int header) const
{
    int i = header + 1;
    while (i < lines.size() && !IsSectionHeader(lines[i]))
        ++i;
    return i;
}

int IniFile::findKey(int header, const QString &key) const
{
    const int end = sectionEnd(header);
    for (int i = header + 1; i < end; ++i) {
        const int equals = lines[i].indexOf('=');
        if (equals > 0 && SameName(lines[i].left(equals).trimmed(), key))
            return i;
    }
    return -1;
}

QByteArray IniFile::lineEnd() const
{
    // Only "\r": the "\n" comes from joining the lines in save().
    return crlf ? QByteArray("\r") : QByteArray();
}

void IniFile::ensureFinalLineBreak()
{
    // An empty last element means the content already ends in "\n".
    if (lines.last().isEmpty())
        return;
    lines.last() += lineEnd();
    lines.append(QByteArray());
}

QString UnableToWrite(const QString &fileName)
{
    return QStringLiteral("Unable to write to %1").arg(fileName);
}
