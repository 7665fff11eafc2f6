#include "files/pairlock.h"

#include <QDeadlineTimer>
#include <QThread>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zelvo {

PairLock::PairLock(const QString &programPath)
    : program_(programPath), path_(programPath + QStringLiteral(".blocco"))
{
}

PairLock::~PairLock()
{
    release();
}

bool PairLock::acquire(std::chrono::milliseconds wait, QString *file, QString *reason, bool *busy)
{
    if (busy)
        *busy = false;
    if (held())
        return true;
    const auto failure = [&](const QString &why) {
        if (file)
            *file = program_;
        if (reason)
            *reason = why;
        return false;
    };
    const QByteArray name = pathBytes(path_);
    QDeadlineTimer deadline(wait);
    for (;;) {
        FileProblem problem;
        FileHandle lock = openRegular(path_, O_RDWR | O_CREAT, Links::DoNotFollow, &problem, 0600);
        if (!lock.isOpen()) {
            // A link under the lock's name is nobody's lock: it goes, and
            // what it points to is never opened.
            if (nameKind(path_) == NameKind::Link && ::unlink(name.constData()) == 0)
                continue;
            return failure(problem.error != 0 ? systemReason(problem.error) : problem.reason);
        }
        if (::flock(lock.fd(), LOCK_EX | LOCK_NB) == 0) {
            // Taken; but the holder before may have removed the file before
            // letting go, and then this lock is on a file no one else sees.
            struct stat mine {};
            struct stat named {};
            if (::fstat(lock.fd(), &mine) == 0 && ::lstat(name.constData(), &named) == 0
                && mine.st_dev == named.st_dev && mine.st_ino == named.st_ino) {
                file_ = std::move(lock);
                return true;
            }
            continue;
        }
        if (errno != EWOULDBLOCK && errno != EINTR)
            return failure(systemReason(errno));
        if (deadline.hasExpired()) {
            if (busy)
                *busy = true;
            return failure(QStringLiteral("un altro salvataggio della stessa coppia di file e' in corso"));
        }
        QThread::msleep(10);
    }
}

void PairLock::release()
{
    if (!file_.isOpen())
        return;
    // Removed while still held: whoever opens the name next makes a new
    // file, and whoever waits on this one sees it is gone.
    ::unlink(pathBytes(path_).constData());
    file_.close();
}

} // namespace zelvo
