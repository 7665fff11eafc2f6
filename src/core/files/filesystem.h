#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

namespace zelvo {

// The writes, renames and removals by which SAVE replaces a pair of machine
// files. Each operation reports failure with the system's reason. Tests
// replace it to make an operation fail, or to stop the save at any point as
// a killed program or a lost power supply would.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    // Creates or truncates path, writes bytes and flushes them to disk.
    // An existing file keeps its permissions. A link, a named pipe or a
    // device under that name is refused, never written through.
    virtual bool writeFile(const QString &path, const QByteArray &bytes, QString *reason);

    // As writeFile, for a new file that is to take the place of model: it
    // gets model's permissions (and its owner and group, where the process
    // may give them) before any byte is written, so that a private file is
    // never readable by others, not even for a moment. Without a model it is
    // writeFile.
    virtual bool writeFileLike(const QString &path, const QByteArray &bytes, const QString &model,
                               QString *reason);

    // Adds bytes at the end of path and flushes them to disk.
    virtual bool appendFile(const QString &path, const QByteArray &bytes, QString *reason);

    // Puts from in the place of to, replacing it, in one step.
    virtual bool rename(const QString &from, const QString &to, QString *reason);

    // Makes copy a second name of the file at path (a hard link); where the
    // file system has no links, a copy flushed to disk.
    virtual bool keepCopy(const QString &path, const QString &copy, QString *reason);

    // Removes path; a path that does not exist counts as removed.
    virtual bool remove(const QString &path, QString *reason);

    // Flushes the folder's list of names to disk, so that the renames and
    // removals made in it survive a loss of power.
    virtual bool syncFolder(const QString &folder, QString *reason);

    // The real file system.
    static std::shared_ptr<FileSystem> system();
};

} // namespace zelvo
