#pragma once

#include "files/filenames.h"

#include <QByteArray>
#include <QString>

#include <optional>

#include <sys/types.h>

namespace zelvo {

// Whether a symbolic link at the end of a name is followed: the files the
// user names are opened through their links; the scratch files the program
// makes beside them (journals, new and old copies, locks, "stati") never
// are, so that a link planted there cannot make a write land elsewhere.
enum class Links { Follow, DoNotFollow };

// Why a file could not be opened or read.
struct FileProblem {
    enum class Kind {
        None,
        Missing,     // no such file
        NotRegular,  // a folder, a named pipe, a device, a socket, or a link where none may be
        TooLarge,    // larger than the limit
        Unreadable,  // there, but the system refuses it (permissions, an input/output error, a loop)
    };
    Kind kind = Kind::None;
    QString reason;  // what the file is, or the system's reason
    int error = 0;   // the system's error code, when it gave one
};

// A file descriptor closed when it goes.
class FileHandle {
public:
    FileHandle() = default;
    explicit FileHandle(int fd) : fd_(fd) {}
    FileHandle(FileHandle &&other) noexcept : fd_(other.release()) {}
    FileHandle &operator=(FileHandle &&other) noexcept;
    FileHandle(const FileHandle &) = delete;
    FileHandle &operator=(const FileHandle &) = delete;
    ~FileHandle();

    int fd() const { return fd_; }
    bool isOpen() const { return fd_ >= 0; }
    int release();
    // Closes now; false, with the reason, when the close reports an error.
    bool close(QString *reason = nullptr);

private:
    int fd_ = -1;
};

// Opens path with flags (O_RDONLY, O_RDWR, O_WRONLY, with O_CREAT, O_TRUNC
// ...) only when it is a regular file: anything else is refused before a
// byte is read or written, and the open itself never waits, as it would on
// a named pipe with no writer. O_TRUNC is applied only after the check, so
// a refused file is left as it was.
FileHandle openRegular(const QString &path, int flags, Links links, FileProblem *problem, mode_t mode = 0666);

// Writes all of bytes to the open descriptor fd, as many writes as it
// takes (a pipe or a device may take part of them at a time), going on
// after a signal. False when a write fails; errno then holds why.
bool writeAll(int fd, const QByteArray &bytes);

// Makes bytes the whole content of path in one step (a new file renamed
// over the old one), so the old file stays when writing fails. A name that
// is there but is no regular file (a symbolic link, whether it leads to a
// file or nowhere, a folder, a named pipe, a device) is refused and left as
// it is; a link made under the name while the file is written is replaced,
// never written through. False, with the problem, on failure.
bool replaceWhole(const QString &path, const QByteArray &bytes, FileProblem *problem);

// Writes all of bytes into the named pipe at path without ever waiting
// for a reader that is not there: refused at once when nobody has the pipe
// open for reading, and given up when the reader takes less than all of
// bytes within waitMs milliseconds. A reader that leaves midway makes the
// write fail, never the process end. False, with the problem, on failure.
bool writeIntoPipe(const QString &path, const QByteArray &bytes, int waitMs, FileProblem *problem);

// The whole of a regular file of at most limit bytes.
std::optional<QByteArray> readRegular(const QString &path, qint64 limit, Links links, FileProblem *problem);

// What the name is, without following a link at its end.
enum class NameKind { Missing, Regular, Folder, Link, Other };
NameKind nameKind(const QString &path);

// The system's own reason for an error code.
QString systemReason(int error);

// The reason for a name that is there but is no regular file, by what it
// is.
QString notRegularReason(mode_t mode);

} // namespace zelvo
