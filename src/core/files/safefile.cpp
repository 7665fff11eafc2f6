#include "files/safefile.h"

#include <QElapsedTimer>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <csignal>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zelvo {

namespace {

void setProblem(FileProblem *problem, FileProblem::Kind kind, const QString &reason)
{
    if (problem) {
        problem->kind = kind;
        problem->reason = reason;
        problem->error = 0;
    }
}

void setSystemProblem(FileProblem *problem, int error)
{
    if (error == ENOENT)
        setProblem(problem, FileProblem::Kind::Missing, QStringLiteral("il file non esiste"));
    else
        setProblem(problem, error == ENOTDIR ? FileProblem::Kind::Missing : FileProblem::Kind::Unreadable,
                   systemReason(error));
    if (problem)
        problem->error = error;
}

// A write the system refused, with its reason (a missing folder is no
// missing file).
void setWriteProblem(FileProblem *problem, int error)
{
    setProblem(problem, FileProblem::Kind::Unreadable, systemReason(error));
    if (problem)
        problem->error = error;
}

} // namespace

FileHandle &FileHandle::operator=(FileHandle &&other) noexcept
{
    if (this != &other) {
        close();
        fd_ = other.release();
    }
    return *this;
}

FileHandle::~FileHandle()
{
    close();
}

int FileHandle::release()
{
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

bool FileHandle::close(QString *reason)
{
    if (fd_ < 0)
        return true;
    const int fd = release();
    if (::close(fd) != 0 && errno != EINTR) {
        if (reason)
            *reason = systemReason(errno);
        return false;
    }
    return true;
}

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString notRegularReason(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("e' una cartella, non un file");
    if (S_ISFIFO(mode))
        return QStringLiteral("e' una pipe con nome (FIFO), non un file normale");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("e' un dispositivo, non un file normale");
    if (S_ISSOCK(mode))
        return QStringLiteral("e' un socket, non un file normale");
    if (S_ISLNK(mode))
        return QStringLiteral("e' un collegamento simbolico, non un file normale");
    return QStringLiteral("non e' un file normale");
}

FileHandle openRegular(const QString &path, int flags, Links links, FileProblem *problem, mode_t mode)
{
    setProblem(problem, FileProblem::Kind::None, QString());
    const QByteArray name = pathBytes(path);
    const bool truncate = (flags & O_TRUNC) != 0;
    int how = (flags & ~O_TRUNC) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    if (links == Links::DoNotFollow)
        how |= O_NOFOLLOW;
    FileHandle file(::open(name.constData(), how, mode));
    if (!file.isOpen()) {
        const int error = errno;
        struct stat status {};
        // A link at the end of the name where none may be is named as such.
        if (links == Links::DoNotFollow && (error == ELOOP || error == EMLINK)
            && ::lstat(name.constData(), &status) == 0 && S_ISLNK(status.st_mode)) {
            setProblem(problem, FileProblem::Kind::NotRegular, notRegularReason(status.st_mode));
        } else if (error == EISDIR) {
            setProblem(problem, FileProblem::Kind::NotRegular, notRegularReason(S_IFDIR));
        } else if (error == ENXIO && ::stat(name.constData(), &status) == 0 && !S_ISREG(status.st_mode)) {
            // A named pipe opened for writing with no reader.
            setProblem(problem, FileProblem::Kind::NotRegular, notRegularReason(status.st_mode));
        } else {
            setSystemProblem(problem, error);
        }
        return {};
    }
    struct stat status {};
    if (::fstat(file.fd(), &status) != 0) {
        setSystemProblem(problem, errno);
        return {};
    }
    if (!S_ISREG(status.st_mode)) {
        setProblem(problem, FileProblem::Kind::NotRegular, notRegularReason(status.st_mode));
        return {};
    }
    // A regular file never waits; the flag goes all the same, so that the
    // file reads and writes as one opened plainly.
    const int current = ::fcntl(file.fd(), F_GETFL);
    if (current == -1 || ::fcntl(file.fd(), F_SETFL, current & ~O_NONBLOCK) == -1
        || (truncate && ::ftruncate(file.fd(), 0) != 0)) {
        setSystemProblem(problem, errno);
        return {};
    }
    return file;
}

bool writeAll(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, std::size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (written == 0) {
            // Nothing taken and no error: the same write would never end.
            errno = EIO;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

bool replaceWhole(const QString &path, const QByteArray &bytes, FileProblem *problem)
{
    setProblem(problem, FileProblem::Kind::None, QString());
    const QByteArray name = pathBytes(path);
    // The name itself, not where a link would lead: a link (even one that
    // leads nowhere) would let whoever made it choose the file written, in
    // a folder others can write to.
    struct stat status {};
    const bool there = ::lstat(name.constData(), &status) == 0;
    if (there && !S_ISREG(status.st_mode)) {
        setProblem(problem, FileProblem::Kind::NotRegular, notRegularReason(status.st_mode));
        return false;
    }
    // A new file of its own beside the old one, renamed over the name: the
    // rename replaces whatever the name holds by then, a link included,
    // and never writes through it. An old file's permissions stay; a new
    // one gets the usual ones of the mask.
    FileHandle file;
    QByteArray scratch;
    for (int attempt = 0; attempt < 16 && !file.isOpen(); ++attempt) {
        scratch = name + ".zelvo-" + QByteArray::number(QRandomGenerator::global()->generate(), 16);
        const int fd = ::open(scratch.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                              there ? 0600 : 0666);
        if (fd >= 0)
            file = FileHandle(fd);
        else if (errno != EEXIST)
            break;
    }
    if (!file.isOpen()) {
        setWriteProblem(problem, errno);
        return false;
    }
    const auto failed = [&](int error) {
        file.close();
        ::unlink(scratch.constData());
        setWriteProblem(problem, error);
        return false;
    };
    if (there && ::fchmod(file.fd(), status.st_mode & 07777) != 0)
        return failed(errno);
    if (!writeAll(file.fd(), bytes) || ::fsync(file.fd()) != 0)
        return failed(errno);
    QString closeReason;
    if (!file.close(&closeReason))
        return failed(EIO);
    if (::rename(scratch.constData(), name.constData()) != 0) {
        const int error = errno;
        ::unlink(scratch.constData());
        if (error == EISDIR) {
            setProblem(problem, FileProblem::Kind::NotRegular, notRegularReason(S_IFDIR));
            return false;
        }
        setWriteProblem(problem, error);
        return false;
    }
    return true;
}

bool writeIntoPipe(const QString &path, const QByteArray &bytes, int waitMs, FileProblem *problem)
{
    setProblem(problem, FileProblem::Kind::None, QString());
    const QByteArray name = pathBytes(path);
    FileHandle pipe(::open(name.constData(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
    if (!pipe.isOpen()) {
        if (errno == ENXIO)
            setProblem(problem, FileProblem::Kind::NotRegular,
                       QStringLiteral("e' una pipe con nome (FIFO) che nessuno legge"));
        else
            setWriteProblem(problem, errno);
        return false;
    }
    struct stat status {};
    if (::fstat(pipe.fd(), &status) != 0 || !S_ISFIFO(status.st_mode)) {
        setProblem(problem, FileProblem::Kind::NotRegular, QStringLiteral("non e' piu' una pipe con nome"));
        return false;
    }
    // A reader that leaves while the bytes go would end the process with
    // SIGPIPE: held back here, it is taken back before it is let through,
    // and the write fails with EPIPE instead.
    sigset_t pipeSignal, before;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &before);
    sigset_t pending;
    sigpending(&pending);
    const bool wasPending = sigismember(&pending, SIGPIPE) == 1;

    QElapsedTimer clock;
    clock.start();
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    int error = 0;
    while (left > 0) {
        const ssize_t written = ::write(pipe.fd(), data, std::size_t(left));
        if (written > 0) {
            data += written;
            left -= written;
            continue;
        }
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0 && errno != EAGAIN) {
            error = errno;
            break;
        }
        const qint64 remaining = waitMs - clock.elapsed();
        struct pollfd ready {pipe.fd(), POLLOUT, 0};
        if (remaining <= 0 || ::poll(&ready, 1, int(remaining)) == 0) {
            error = ETIMEDOUT;
            break;
        }
    }
    if (error == EPIPE && !wasPending) {
        const struct timespec now {0, 0};
        sigtimedwait(&pipeSignal, nullptr, &now);
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    if (error == ETIMEDOUT) {
        setProblem(problem, FileProblem::Kind::Unreadable,
                   QStringLiteral("chi legge la pipe con nome non ha preso il file in %1 secondi")
                       .arg(QString::number(waitMs / 1000.0)));
        return false;
    }
    if (error != 0) {
        setWriteProblem(problem, error);
        return false;
    }
    QString reason;
    if (!pipe.close(&reason)) {
        setProblem(problem, FileProblem::Kind::Unreadable, reason);
        return false;
    }
    return true;
}

std::optional<QByteArray> readRegular(const QString &path, qint64 limit, Links links, FileProblem *problem)
{
    FileHandle file = openRegular(path, O_RDONLY, links, problem);
    if (!file.isOpen())
        return std::nullopt;
    const auto tooLarge = [&] {
        setProblem(problem, FileProblem::Kind::TooLarge,
                   QStringLiteral("il file e' troppo grande (piu' di %1 byte)").arg(limit));
        return std::nullopt;
    };
    struct stat status {};
    if (::fstat(file.fd(), &status) == 0 && status.st_size > limit)
        return tooLarge();
    // The size may change while it is read: never more than the limit.
    QByteArray bytes;
    bytes.resize(qsizetype(std::min<qint64>(std::max<qint64>(status.st_size, 0), limit)) + 1);
    qsizetype got = 0;
    for (;;) {
        if (got == bytes.size()) {
            if (got > limit)
                return tooLarge();
            bytes.resize(qsizetype(std::min<qint64>(qint64(got) * 2, limit + 1)));
        }
        const ssize_t n = ::read(file.fd(), bytes.data() + got, std::size_t(bytes.size() - got));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            setSystemProblem(problem, errno);
            return std::nullopt;
        }
        if (n == 0)
            break;
        got += n;
    }
    if (got > limit)
        return tooLarge();
    bytes.truncate(got);
    return bytes;
}

NameKind nameKind(const QString &path)
{
    struct stat status {};
    if (::lstat(pathBytes(path).constData(), &status) != 0)
        return NameKind::Missing;
    if (S_ISREG(status.st_mode))
        return NameKind::Regular;
    if (S_ISDIR(status.st_mode))
        return NameKind::Folder;
    if (S_ISLNK(status.st_mode))
        return NameKind::Link;
    return NameKind::Other;
}

} // namespace zelvo
