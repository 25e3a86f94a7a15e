/*
 * Registers this program in the shared suite INI file. The name goes under "Software" or
 * "HiddenSoftware" and under "AllSoftware", and the details go under "Software.<name>"; the file
 * is then saved and opened to all accounts. The old FilePath and LastRun are read before any
 * write, so they can be kept as OldPath and OldPathDate when the program has moved.
 */
#include "lib/suite_registration.h"

#include "data/text_functions.h"
#include "data/user_folders.h"
#include "lib/acl.h"
#include "lib/ini_file.h"

#include <QLocale>
#include <QRegularExpression>

namespace {

const QString SuiteFileName = QStringLiteral("Kelvorn.ini");

} // namespace

void RegisterInSuite(const QString &name, const QString &version, const QString &hint,
                     bool acceptUsername, bool acceptPassword, bool acceptFilename, bool listed)
{
    // Uses the current local time as the moment of this start.
    RegisterInSuite(name, version, hint, acceptUsername, acceptPassword, acceptFilename, listed,
                    QDateTime::currentDateTime());
}

void RegisterInSuite(const QString &name, const QString &version, const QString &hint,
                     bool acceptUsername, bool acceptPassword, bool acceptFilename, bool listed,
                     const QDateTime &now)
{
    const QString &appFolder = appPaths().AppFolder;
    const QString suiteFile = appPaths().WindowsFolder + SuiteFileName;
    const QString record = QStringLiteral("Software.") + name;

    IniFile ini(suiteFile);
    const QString oldPath = ini.readString(record, QStringLiteral("FilePath"));
    const QString oldRun = ini.readString(record, QStringLiteral("LastRun"));

    ini.writeString(listed ? QStringLiteral("Software") : QStringLiteral("HiddenSoftware"), name, {});
    ini.writeString(record, QStringLiteral("Version"), version);
    ini.writeString(record, QStringLiteral("Hint"), hint);
    ini.writeBool(record, QStringLiteral("AcceptUsername"), acceptUsername);
    ini.writeBool(record, QStringLiteral("AcceptPassword"), acceptPassword);
    ini.writeBool(record, QStringLiteral("AcceptFilename"), acceptFilename);
    ini.writeBool(record, QStringLiteral("ListApplication"), listed);
    ini.writeString(record, QStringLiteral("FilePath"), appFolder);
    ini.writeString(QStringLiteral("AllSoftware"), name, {});
    // A path that differs only in ASCII letter case after FoldAsciiCase is not treated as a move;
    // a first registration has no old path.
    if (!oldPath.isEmpty() && FoldAsciiCase(oldPath) != FoldAsciiCase(appFolder)) {
        ini.writeString(record, QStringLiteral("OldPath"), oldPath);
        ini.writeString(record, QStringLiteral("OldPathDate"), oldRun);
    }
    ini.writeString(record, QStringLiteral("LastRun"), LastRunText(now));

    // Only recorded, never shown; when even the record fails, that error is
    // shown and the grant below is left out.
    if (!ini.save() && !ReportError(UnableToWrite(SuiteFileName)).error.isEmpty())
        return;
    GrantEveryoneAccess(suiteFile);
}

namespace {
// Qt's long time names the time zone ("t"); the maker's programs write none.
QString LongTimeFormatWithoutZone(const QLocale &locale)
{
    QString format = locale.timeFormat(QLocale::LongFormat);
    // Removes each run of "t" that stands as a word, with the blanks before it: "h:mm:ss AP t"
    // becomes "h:mm:ss AP".
    format.remove(QRegularExpression(QStringLiteral("\\s*\\bt+\\b")));
    return format.trimmed();
}
} // namespace

QString LastRunText(const QDateTime &moment)
{
    const QLocale locale;
    const QString date = locale.toString(moment.date(), QLocale::ShortFormat);
    const QTime time = moment.time();
    // Milliseconds are not checked, so 00:00:00.500 also gives the date alone.
    if (time.hour() == 0 && time.minute() == 0 && time.second() == 0)
        return date;
    return date + QLatin1Char(' ') + locale.toString(time, LongTimeFormatWithoutZone(locale));
}
