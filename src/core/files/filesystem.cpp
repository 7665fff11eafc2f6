#include "files/filesystem.h"
#include "files/safefile.h"

#include <cerrno>
#include <cstring>
#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zelvo {

namespace {

bool fail(QString *reason, int error = errno)
{
    if (reason)
        *reason = systemReason(error);
    return false;
}

// Writes all of bytes to the open descriptor fd and flushes them to disk.
bool writeAndSync(int fd, const QByteArray &bytes, QString *reason)
{
    if (!writeAll(fd, bytes))
        return fail(reason);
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
    FileProblem problem;
    FileHandle file = openRegular(path, O_WRONLY | O_CREAT | O_TRUNC, Links::DoNotFollow, &problem);
    if (!file.isOpen()) {
        if (reason)
            *reason = problem.reason;
        return false;
    }
    const bool ok = writeAndSync(file.fd(), bytes, reason);
    return closeChecked(file.release(), ok, reason);
}

bool FileSystem::writeFileLike(const QString &path, const QByteArray &bytes, const QString &model,
                               QString *reason)
{
    struct stat old {};
    if (::stat(pathBytes(model).constData(), &old) != 0 || !S_ISREG(old.st_mode))
        return writeFile(path, bytes, reason);
    // Made by this call alone, readable by its owner alone until it has
    // the model's permissions.
    if (::unlink(pathBytes(path).constData()) != 0 && errno != ENOENT)
        return fail(reason);
    FileProblem problem;
    FileHandle file = openRegular(path, O_WRONLY | O_CREAT | O_EXCL, Links::DoNotFollow, &problem, 0600);
    if (!file.isOpen()) {
        if (reason)
            *reason = problem.reason;
        return false;
    }
    // The owner first: a change of owner may clear the set-id bits. A
    // process that may not give the file away keeps at least the group
    // where it belongs to it; otherwise the file stays the saver's.
    if (::fchown(file.fd(), old.st_uid, old.st_gid) != 0)
        (void)::fchown(file.fd(), uid_t(-1), old.st_gid);
    if (::fchmod(file.fd(), old.st_mode & 07777) != 0)
        return fail(reason);
    const bool ok = writeAndSync(file.fd(), bytes, reason);
    return closeChecked(file.release(), ok, reason);
}

bool FileSystem::appendFile(const QString &path, const QByteArray &bytes, QString *reason)
{
    FileProblem problem;
    FileHandle file = openRegular(path, O_WRONLY | O_APPEND, Links::DoNotFollow, &problem);
    if (!file.isOpen()) {
        if (reason)
            *reason = problem.reason;
        return false;
    }
    const bool ok = writeAndSync(file.fd(), bytes, reason);
    return closeChecked(file.release(), ok, reason);
}

bool FileSystem::rename(const QString &from, const QString &to, QString *reason)
{
    if (::rename(pathBytes(from).constData(), pathBytes(to).constData()) != 0)
        return fail(reason);
    return true;
}

bool FileSystem::keepCopy(const QString &path, const QString &copy, QString *reason)
{
    const QByteArray from = pathBytes(path);
    const QByteArray to = pathBytes(copy);
    if (::link(from.constData(), to.constData()) == 0)
        return true;
    if (errno != EPERM && errno != EOPNOTSUPP && errno != EXDEV && errno != EMLINK)
        return fail(reason);
    // No links on this file system: a copy does the same.
    FileProblem problem;
    const std::optional<QByteArray> bytes =
        readRegular(path, std::numeric_limits<qint32>::max() - 1, Links::Follow, &problem);
    if (!bytes) {
        if (reason)
            *reason = problem.reason;
        return false;
    }
    return writeFileLike(copy, *bytes, path, reason);
}

bool FileSystem::remove(const QString &path, QString *reason)
{
    if (::unlink(pathBytes(path).constData()) != 0 && errno != ENOENT)
        return fail(reason);
    return true;
}

bool FileSystem::syncFolder(const QString &folder, QString *reason)
{
    const int fd = ::open(pathBytes(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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
