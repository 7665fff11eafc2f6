#include "files/filesystem.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zelvo {

namespace {

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

bool fail(QString *reason, int error = errno)
{
    if (reason)
        *reason = systemReason(error);
    return false;
}

// Writes all of bytes to the open descriptor fd and flushes them to disk.
bool writeAndSync(int fd, const QByteArray &bytes, QString *reason)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, std::size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return fail(reason);
        }
        data += written;
        left -= written;
    }
    if (::fsync(fd) != 0)
        return fail(reason);
    return true;
}

bool closeChecked(int fd, bool ok, QString *reason)
{
    if (::close(fd) != 0 && ok)
        return fail(reason);
    return ok;
}

} // namespace

bool FileSystem::writeFile(const QString &path, const QByteArray &bytes, QString *reason)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat old {};
    const bool existed = ::stat(name.constData(), &old) == 0 && S_ISREG(old.st_mode);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return fail(reason);
    bool ok = true;
    if (existed && ::fchmod(fd, old.st_mode & 07777) != 0)
        ok = fail(reason);
    ok = ok && writeAndSync(fd, bytes, reason);
    return closeChecked(fd, ok, reason);
}

bool FileSystem::appendFile(const QString &path, const QByteArray &bytes, QString *reason)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0)
        return fail(reason);
    const bool ok = writeAndSync(fd, bytes, reason);
    return closeChecked(fd, ok, reason);
}

bool FileSystem::rename(const QString &from, const QString &to, QString *reason)
{
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return fail(reason);
    return true;
}

bool FileSystem::keepCopy(const QString &path, const QString &copy, QString *reason)
{
    const QByteArray from = QFile::encodeName(path);
    const QByteArray to = QFile::encodeName(copy);
    if (::link(from.constData(), to.constData()) == 0)
        return true;
    if (errno != EPERM && errno != EOPNOTSUPP && errno != EXDEV && errno != EMLINK)
        return fail(reason);
    // No links on this file system: a copy does the same.
    QFile source(path);
    if (!source.open(QIODevice::ReadOnly)) {
        if (reason)
            *reason = source.errorString();
        return false;
    }
    const QByteArray bytes = source.readAll();
    if (source.error() != QFileDevice::NoError) {
        if (reason)
            *reason = source.errorString();
        return false;
    }
    return writeFile(copy, bytes, reason);
}

bool FileSystem::remove(const QString &path, QString *reason)
{
    if (::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT)
        return fail(reason);
    return true;
}

bool FileSystem::syncFolder(const QString &folder, QString *reason)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return fail(reason);
    // Some file systems cannot flush a folder; their renames are as safe
    // as they can be made.
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
    const int error = errno;
    ::close(fd);
    return ok || fail(reason, error);
}

std::shared_ptr<FileSystem> FileSystem::system()
{
    return std::make_shared<FileSystem>();
}

} // namespace zelvo
