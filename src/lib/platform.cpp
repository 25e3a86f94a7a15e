#include "lib/platform.h"

#include <QFile>
#include <QFileInfo>

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <vector>

namespace platform {

namespace {

QByteArray Native(const QString &path) { return QFile::encodeName(path); }

bool EntryExists(const QString &path)
{
    struct stat info;
    return ::lstat(Native(path).constData(), &info) == 0;
}

QString JoinPath(const QString &folder, const QString &name)
{
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

QString HomeFolder()
{
    const QString home = qEnvironmentVariable("HOME");
    if (!home.isEmpty())
        return home;
    if (const passwd *user = ::getpwuid(::getuid()))
        return QFile::decodeName(user->pw_dir);
    return QString();
}

// Keeps letters, digits, '.', '-' and '_'; everything else becomes '_'.
QString LockFileName(const QString &name)
{
    QString result;
    for (QChar c : name) {
        const bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')
                           || (c >= u'0' && c <= u'9') || c == u'.' || c == u'-' || c == u'_';
        result += plain ? c : QChar(u'_');
    }
    return result;
}

QString InstanceLockPath(const QString &name)
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return JoinPath(runtime, LockFileName(name) + ".lock");
    return QStringLiteral("/tmp/%1-%2.lock").arg(LockFileName(name)).arg(::getuid());
}

} // namespace

QString modulePath()
{
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer);
    if (length <= 0 || size_t(length) >= sizeof buffer)
        return QString();
    return QFile::decodeName(QByteArray(buffer, int(length)));
}

QString configFolder()
{
    QString folder = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!folder.startsWith(u'/')) // unset, empty or relative: not to be used
        folder = JoinPath(HomeFolder(), ".config");
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

QString storedName(const QString &folder, const QString &name)
{
    if (name.isEmpty())
        return QString();
    const QString scanned = folder.isEmpty() ? QStringLiteral(".") : folder;
    if (EntryExists(JoinPath(scanned, name)))
        return name;

    DIR *dir = ::opendir(Native(scanned).constData());
    if (!dir)
        return QString();
    // Several entries may match ignoring case; the smallest by code point wins,
    // so the answer does not depend on the order of the listing.
    QString found;
    while (const dirent *entry = ::readdir(dir)) {
        const QString candidate = QFile::decodeName(entry->d_name);
        if (candidate.compare(name, Qt::CaseInsensitive) == 0
            && (found.isEmpty() || candidate < found))
            found = candidate;
    }
    ::closedir(dir);
    return found;
}

QString resolveCase(const QString &path)
{
    QStringList parts = path.split(u'/');
    const bool absolute = path.startsWith(u'/');
    QString folder = absolute ? QStringLiteral("/") : QString();
    for (qsizetype i = absolute ? 1 : 0; i < parts.size(); ++i) {
        QString &part = parts[i];
        if (part.isEmpty() || part == u"." || part == u"..") {
            folder = JoinPath(folder.isEmpty() ? QStringLiteral(".") : folder, part);
            continue;
        }
        const QString stored = storedName(folder, part);
        if (stored.isEmpty())
            break; // the rest does not exist yet: keep it as given
        part = stored;
        folder = folder.isEmpty() ? stored : JoinPath(folder, stored);
    }
    return parts.join(u'/');
}

bool grantEveryone(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QByteArray native = Native(path);
    struct stat info;
    // A symbolic link is refused, not followed: a link planted in a user's
    // folder must not open its target (say a system file) to everyone.
    if (::lstat(native.constData(), &info) != 0 || S_ISLNK(info.st_mode))
        return false;
    const mode_t everyone = S_ISDIR(info.st_mode) ? (S_IRWXU | S_IRWXG | S_IRWXO)
                                                  : (S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP
                                                     | S_IROTH | S_IWOTH);
    return ::fchmodat(AT_FDCWD, native.constData(), (info.st_mode & 07777) | everyone,
                      AT_SYMLINK_NOFOLLOW) == 0;
}

bool isAdmin()
{
    if (::getuid() == 0 || ::geteuid() == 0)
        return true;
    const int count = ::getgroups(0, nullptr);
    std::vector<gid_t> groups(size_t(qMax(count, 0)));
    if (count > 0 && ::getgroups(count, groups.data()) < 0)
        groups.clear();
    groups.push_back(::getgid());
    for (const char *name : {"sudo", "wheel", "admin"}) {
        const group *admins = ::getgrnam(name);
        if (!admins)
            continue;
        for (gid_t id : groups)
            if (id == admins->gr_gid)
                return true;
    }
    return false;
}

bool isNT() { return true; }

bool acquireInstanceLock(const QString &name)
{
    const QByteArray path = Native(InstanceLockPath(name));
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return true; // no guard to be had: run rather than refuse to start
    struct stat info;
    // A lock file planted by another account must not decide whether we run.
    const bool ours = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::getuid();
    if (!ours) {
        ::close(fd);
        return true;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    // The descriptor stays open for the life of the process; the system
    // releases the lock when the process ends, however it ends.
    return true;
}

} // namespace platform
