#include "data/atomic_file.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

FileWrite Failed(const QString &path, const QString &reason)
{
    return {false, QStringLiteral("Cannot write file \"%1\". %2").arg(path, reason)};
}

QString SystemReason() { return QString::fromLocal8Bit(std::strerror(errno)); }

// Makes the rename itself durable; a failure here loses nothing already written.
void SyncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

FileWrite WriteFileAtomically(const QString &path, const QByteArray &bytes)
{
    // The temporary name holds no ".jnl", so one left behind by a crash can
    // never be taken for a page of the diary.
    const QString folder = QFileInfo(path).absolutePath();
    QTemporaryFile temporary(folder + QStringLiteral("/.quillory-XXXXXX.tmp"));
    if (!temporary.open())
        return Failed(path, temporary.errorString());
    if (temporary.write(bytes) != bytes.size() || !temporary.flush())
        return Failed(path, temporary.errorString());
    if (::fsync(temporary.handle()) != 0)
        return Failed(path, SystemReason());
    if (std::rename(QFile::encodeName(temporary.fileName()).constData(),
                    QFile::encodeName(path).constData()) != 0)
        return Failed(path, SystemReason());
    temporary.setAutoRemove(false); // it is the file now
    SyncFolder(folder);
    return {true, {}};
}
