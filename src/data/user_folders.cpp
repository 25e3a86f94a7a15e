/*
 * Resolves where the program and each user's data live, and probes, creates and removes folders
 * through a case-insensitive view of the file system. InitAppPaths builds the single shared
 * AppPaths value from the program path and the configuration folder, creating that folder first.
 * ComputeAppPaths expands both into stored form with ExpandLongPath, which walks the path one
 * component at a time through platform::storedName. The file system helpers pass paths through
 * platform::resolveCase before calling POSIX stat, open, mkdir or rmdir, and DirectoryWritable
 * doubles as the exists test by creating and removing a probe file.
 */
#include "data/user_folders.h"

#include "data/text_functions.h"
#include "lib/platform.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString ProbeFileName = QStringLiteral("MYLIB000.TMP");
const QString RefusedNameChars = QStringLiteral("\\/:*?\"<>|.");

enum class EntryKind { Missing, Folder, File };

// stat follows links, so a link to a folder counts as a folder; any stat failure, not only
// absence, reads as Missing.
EntryKind KindOf(const QString &path)
{
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return EntryKind::Missing;
    return S_ISDIR(info.st_mode) ? EntryKind::Folder : EntryKind::File;
}

QString FilePart(const QString &path) { return path.mid(path.lastIndexOf(u'/') + 1); }

} // namespace

AppPaths &appPaths()
{
    // A function-local static, built on first use and shared by every caller; InitAppPaths
    // replaces it by assignment.
    static AppPaths paths;
    return paths;
}

void InitAppPaths()
{
    // The Windows folder always exists; a fresh account may have no
    // configuration folder yet, and an empty WindowsFolder would put the
    // suite file in whatever the current folder is.
    const QString config = platform::configFolder();
    QDir().mkpath(config);
    appPaths() = ComputeAppPaths(platform::modulePath(), config);
}

AppPaths ComputeAppPaths(const QString &modulePath, const QString &configFolder)
{
    AppPaths paths;
    // ExpandLongPath gives an empty string for a relative or missing path, and FilePart of an
    // empty string is empty, so ExeFileName is then blank.
    paths.ExeFileName = FilePart(ExpandLongPath(modulePath));
    // FolderPart keeps the trailing slash, so AddBackslash adds nothing here; a module path with
    // no slash gives an empty FolderPart and an empty AppFolder.
    paths.AppFolder = ExpandLongPath(AddBackslash(FolderPart(modulePath)));
    paths.WindowsFolder = ExpandLongPath(AddBackslash(configFolder));
    return paths;
}

QString ExpandLongPath(const QString &path)
{
    // "/" stands where a drive root stands; anything else is relative.
    if (!path.startsWith(u'/'))
        return QString();
    if (path.size() == 1)
        return path;

    // Holds the stored form of the components resolved so far and always ends in "/".
    QString accumulator = QStringLiteral("/");
    qsizetype start = 1;
    while (true) {
        const qsizetype slash = path.indexOf(u'/', start);
        const bool last = slash < 0;
        // mid with -1 takes the rest of the path; for "/usr/Bin" the first pass reads "usr" with
        // slash at 4, the second reads "Bin" with last true.
        const QString component = path.mid(start, last ? -1 : slash - start);
        const QString stored = platform::storedName(accumulator, component);
        // An empty answer from platform::storedName ends the whole walk with an empty path.
        if (stored.isEmpty())
            return QString();
        switch (KindOf(accumulator + stored)) {
        case EntryKind::Missing:
            return QString();
        case EntryKind::File:
            // A file is accepted only as the final component; a file met in the middle makes the
            // whole path empty.
            return last ? accumulator + stored : QString();
        case EntryKind::Folder:
            accumulator += stored + u'/';
            // A trailing slash ends the walk here because slash + 1 equals the size, so "/tmp/"
            // gives "/tmp/" instead of looking up an empty component.
            if (last || slash + 1 == path.size())
                return accumulator;
            start = slash + 1;
        }
    }
}

bool DirectoryWritable(const QString &folder)
{
    const QByteArray probe = QFile::encodeName(platform::resolveCase(AddBackslash(folder) + ProbeFileName));
    // A probe left over from an earlier run is replaced. Removing it first and
    // creating anew without following links means a link planted under the
    // probe's name can never truncate the file it points to.
    ::unlink(probe.constData());
    // O_EXCL fails whenever anything still has the name, a dangling link included, so an entry
    // that appears between the unlink and the open gives false instead of a write through it; a
    // missing folder and a folder that cannot be written also give false.
    const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    ::close(fd);
    ::unlink(probe.constData());
    return true;
}

bool GrantEveryoneAccess(const QString &path)
{
    if (path.isEmpty())
        return false;
    return platform::grantEveryone(platform::resolveCase(path));
}

bool FileExists(const QString &path)
{
    // Folders and missing entries both give false; an empty path is refused before resolveCase
    // sees it.
    return !path.isEmpty() && KindOf(platform::resolveCase(path)) == EntryKind::File;
}

bool CreateFolder(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QString resolved = platform::resolveCase(path);
    // Returning before mkdir means that a folder already there, in whatever case resolveCase found
    // it, is not an error.
    if (KindOf(resolved) == EntryKind::Folder)
        return true;
    // mkdir makes one level only, so a missing parent or a file of that name makes it fail; the
    // process umask trims 0777.
    return ::mkdir(QFile::encodeName(resolved).constData(), 0777) == 0;
}

bool RemoveEmptyFolder(const QString &path)
{
    // rmdir fails on a folder that holds anything, so no content is ever removed.
    return !path.isEmpty() && ::rmdir(QFile::encodeName(platform::resolveCase(path)).constData()) == 0;
}

bool IsRefusedNameChar(QChar c) { return RefusedNameChars.contains(c); }

bool UserNameValid(const QString &name)
{
    bool onlyBlanks = true;
    for (QChar c : name) {
        // One refused character rejects the name at once, whatever surrounds it; "a.b" fails on
        // the dot.
        if (IsRefusedNameChar(c))
            return false;
        if (c != u' ')
            onlyBlanks = false;
    }
    // Only the space character counts as blank here: "  " keeps onlyBlanks true and is refused,
    // while "Ann" clears it at the first letter.
    return !name.isEmpty() && !onlyBlanks;
}

QString UserFolderFor(const QString &appFolder, const QString &userName)
{
    // appFolder already ends with "/", so "Ann" under "/opt/app/" gives "/opt/app/Ann's folder/".
    return appFolder + userName + QStringLiteral("'s folder/");
}

// SetupFolder and EntriesFolder return no trailing slash, unlike UserFolderFor; the password file
// sits inside the setup folder.
QString PasswordFilePath(const QString &userFolder) { return userFolder + QStringLiteral("setup/setup.jpw"); }

QString SetupFolder(const QString &userFolder) { return userFolder + QStringLiteral("setup"); }

QString EntriesFolder(const QString &userFolder) { return userFolder + QStringLiteral("journal"); }
