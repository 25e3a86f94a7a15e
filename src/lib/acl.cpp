#include "lib/acl.h"

#include "data/text_functions.h"
#include "data/user_folders.h"
#include "lib/ini_file.h"
#include "lib/messages.h"
#include "lib/platform.h"

namespace {

const QString DataSection = QStringLiteral("Kelvorn.Data");
const QString LastErrorSection = QStringLiteral("Kelvorn.LastError");

// The stored path's folder names the folder the program runs from, letters A
// to Z aside. A path stored without its trailing "/" names its parent.
bool PathIsStatusFolder(const QString &storedPath)
{
    return FoldAsciiCase(FolderPart(storedPath)) == FoldAsciiCase(statusValues().StatusFolder);
}

} // namespace

StatusValues &statusValues()
{
    static StatusValues values;
    return values;
}

void InitStatusValues()
{
    const bool isNT = platform::isNT();
    const bool isAdmin = platform::isAdmin();
    StatusValues values = StatusPathsFor(platform::modulePath());
    values.IsNT = isNT;
    values.IsAdmin = isAdmin;
    statusValues() = values;
}

StatusValues StatusPathsFor(const QString &modulePath)
{
    StatusValues values;
    if (modulePath.isEmpty())
        return values;
    // Only the last extension of the file name goes: a.b.exe gives a.b.kv.
    const int dot = modulePath.lastIndexOf(QLatin1Char('.'));
    const bool hasExtension = dot > modulePath.lastIndexOf(QLatin1Char('/'));
    values.StatusFile = (hasExtension ? modulePath.left(dot) : modulePath) + QStringLiteral(".kv");
    values.StatusFolder = FolderPart(values.StatusFile);
    return values;
}

StatusWrite WriteStatus(bool flag, const QString &description)
{
    const StatusValues &status = statusValues();
    if (status.StatusFile.isEmpty())
        return {};
    IniFile ini(status.StatusFile);
    ini.writeBool(DataSection, QStringLiteral("Flag"), flag);
    ini.writeString(DataSection, QStringLiteral("Path"), status.StatusFolder);
    // A success leaves the last failure on record.
    if (!flag) {
        ini.writeString(LastErrorSection, QStringLiteral("Description"), description);
        ini.writeBool(LastErrorSection, QStringLiteral("AccessLevel"), status.IsAdmin);
    }
    if (!ini.save())
        return {false, UnableToWrite(status.StatusFile)};
    // Any account that runs the program later must be able to rewrite it.
    GrantEveryoneAccess(status.StatusFile);
    return {true, {}};
}

StatusWrite MarkRepairDone()
{
    return WriteStatus(true, {});
}

StatusWrite ReportError(const QString &description)
{
    const StatusWrite result = WriteStatus(false, description);
    if (!result.error.isEmpty())
        ShowError(result.error);
    return result;
}

bool RepairDoneHere()
{
    const QString &statusFile = statusValues().StatusFile;
    if (statusFile.isEmpty() || !FileExists(statusFile))
        return false;
    const IniFile ini(statusFile);
    if (!ini.readBool(DataSection, QStringLiteral("Flag"), false))
        return false;
    return PathIsStatusFolder(ini.readString(DataSection, QStringLiteral("Path")));
}

bool RepairNeeded()
{
    const StatusValues &status = statusValues();
    return status.IsNT && status.IsAdmin && !RepairDoneHere();
}

void WarningBox(const QString &title, const QString &message)
{
    messageSink().show({MessageKind::Warning, title.isEmpty() ? QStringLiteral("Warning") : title, message});
}
