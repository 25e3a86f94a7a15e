/*
 * Builds the list of entries for the one-time permission repair, grants each of them to all
 * accounts, then records the repair as done in the status file. RepairPathList tests entries under
 * AppFolder, while GrantAccessList puts StatusFolder before each relative path.
 */
#include "lib/permission_repair.h"

#include "data/entry_files.h"
#include "data/user_folders.h"
#include "lib/acl.h"
#include "lib/messages.h"
#include "lib/platform.h"

#include <QDir>

namespace {

const QString UserFolderEnding = QStringLiteral("'s folder"); // case counts

// Entries of `folder` that pass `filters` (hidden ones never do), in the
// order of the program's sorted lists.
QStringList ListFolder(const QString &folder, QDir::Filters filters, const QStringList &patterns = {})
{
    // An empty folder lists the current directory; QDir::Hidden is never added, so hidden entries
    // are left out.
    QDir dir(folder.isEmpty() ? QStringLiteral(".") : platform::resolveCase(folder));
    dir.setNameFilters(patterns);
    dir.setFilter(filters);
    QStringList names = dir.entryList();
    SortPageNames(names);
    return names;
}

} // namespace

QStringList RepairPathList()
{
    const AppPaths &app = appPaths();
    // Without any sub-folder there is nothing to repair; the pass is tried
    // again at the next start.
    const QStringList subFolders = ListFolder(app.AppFolder, QDir::Dirs | QDir::NoDotAndDotDot);
    if (subFolders.isEmpty())
        return {};

    QStringList users;
    for (const QString &name : subFolders) {
        // Only sub-folders ending in UserFolderEnding, letter case included, count as user
        // folders.
        if (name.endsWith(UserFolderEnding, Qt::CaseSensitive))
            users << name;
    }

    QStringList paths;
    for (const QString &user : users) {
        // Each user folder comes first, then its writable setup and Journal folders; password
        // files and journal pages follow for all users, and the program file comes last.
        paths << user;
        for (const QString &folder : {QStringLiteral("/setup"), QStringLiteral("/Journal")}) {
            if (DirectoryWritable(app.AppFolder + user + folder))
                paths << user + folder;
        }
    }
    for (const QString &user : users) {
        const QString passwordFile = user + QStringLiteral("/setup/setup.jpw");
        if (FileExists(app.AppFolder + passwordFile))
            paths << passwordFile;
    }
    for (const QString &user : users) {
        const QString journal = user + QStringLiteral("/journal");
        if (!DirectoryWritable(app.AppFolder + journal))
            continue;
        const QStringList pages = ListFolder(app.AppFolder + journal, QDir::Files, {QStringLiteral("*.jnl*")});
        for (const QString &page : pages)
            paths << journal + QLatin1Char('/') + page;
    }
    // Added even when no user folder was found, so the list is empty only when there are no
    // sub-folders.
    paths << app.ExeFileName;
    return paths;
}

bool GrantAccessList(const QStringList &paths, QStringList *failures)
{
    // Returns before MarkRepairDone, so an empty list leaves the repair to be tried again.
    if (paths.isEmpty())
        return false;
    const QString &statusFolder = statusValues().StatusFolder;
    QStringList failed;
    // A failing entry does not stop the loop; every path is tried.
    for (const QString &path : paths) {
        if (!GrantEveryoneAccess(statusFolder + path))
            failed << path;
    }
    // Done for this folder even when some entries failed: they are not retried.
    const StatusWrite status = MarkRepairDone();
    if (!status.error.isEmpty()) {
        ShowError(status.error);
        return false;
    }
    if (failures)
        *failures = failed;
    return failed.isEmpty();
}

void RepairPermissions()
{
    QStringList paths = RepairPathList();
    // The list doubles as the failures output, so afterwards it holds only the entries that
    // failed; the result is not used.
    GrantAccessList(paths, &paths);
}
