#include "files/pairreplacement.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <cerrno>
#include <cstring>

namespace zelvo {

namespace {

// The journal, one line each: a title, the two files with whether each was
// there before the save, and a last line that tells it was written whole.
const QByteArray journalTitle = "Zelvo Pro: salvataggio in corso";
const QByteArray programKey = "programma ";
const QByteArray tapeKey = "nastro ";
const QByteArray presentWord = " presente";
const QByteArray absentWord = " assente";
const QByteArray lastLine = "fine";

bool exists(const QString &path)
{
    return QFileInfo::exists(path) || QFileInfo(path).isSymLink();
}

bool failAt(const QString &where, const QString &why, QString *file, QString *reason)
{
    if (file)
        *file = where;
    if (reason)
        *reason = why;
    return false;
}

// Runs one operation of the file system and names the file when it fails.
template <typename Op>
bool step(const QString &where, QString *file, Op op)
{
    if (op())
        return true;
    if (file)
        *file = where;
    return false;
}

} // namespace

PairReplacement::PairReplacement(FileSystem &fileSystem, const QString &programPath, const QString &tapePath)
    : fs_(fileSystem), program_(programPath), tape_(tapePath), folder_(QFileInfo(programPath).absolutePath())
{
}

QByteArray PairReplacement::journalText(bool hadProgram, bool hadTape) const
{
    const auto line = [](const QByteArray &key, const QString &path, bool had) {
        return key + QUrl::toPercentEncoding(QFileInfo(path).fileName()) + (had ? presentWord : absentWord)
               + '\n';
    };
    return journalTitle + '\n' + line(programKey, program_, hadProgram) + line(tapeKey, tape_, hadTape)
           + lastLine + '\n';
}

PairReplacement::Journal PairReplacement::readJournal(const QString &path, QString *reason) const
{
    Journal journal;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (reason)
            *reason = file.errorString();
        return journal;
    }
    const QByteArray bytes = file.read(64 * 1024);
    if (file.error() != QFileDevice::NoError) {
        if (reason)
            *reason = file.errorString();
        return journal;
    }
    journal.readable = true;
    const QList<QByteArray> lines = bytes.split('\n');
    // A journal cut short has no last line; the lines it has say nothing.
    if (lines.size() < 5 || lines.at(0) != journalTitle || lines.at(3) != lastLine)
        return journal;
    journal.whole = lines.at(1).startsWith(programKey) && lines.at(2).startsWith(tapeKey);
    journal.hadProgram = lines.at(1).endsWith(presentWord);
    journal.hadTape = lines.at(2).endsWith(presentWord);
    return journal;
}

bool PairReplacement::sync(QString *file, QString *reason)
{
    return step(folder_, file, [&] { return fs_.syncFolder(folder_, reason); });
}

bool PairReplacement::removeScratch(QString *file, QString *reason)
{
    for (const QString &path : {newName(program_), newName(tape_), oldName(program_), oldName(tape_)}) {
        if (exists(path) && !step(path, file, [&] { return fs_.remove(path, reason); }))
            return false;
    }
    return true;
}

// The journal was whole, so both new files were: each one not yet in place
// is renamed into place, then the old files' second names and the journal
// go.
bool PairReplacement::complete(QString *file, QString *reason)
{
    for (const QString &path : {program_, tape_}) {
        const QString fresh = newName(path);
        if (exists(fresh) && !step(path, file, [&] { return fs_.rename(fresh, path, reason); }))
            return false;
    }
    if (!sync(file, reason) || !removeScratch(file, reason) || !sync(file, reason))
        return false;
    const QString journal = journalName();
    return step(journal, file, [&] { return fs_.remove(journal, reason); }) && sync(file, reason);
}

// Each old file comes back from its second name (a file that was not there
// before goes), then the new files and the undo journal go. Every step can
// be run again after an interruption: a second name already renamed back
// is simply no longer there.
bool PairReplacement::undo(bool hadProgram, bool hadTape, QString *file, QString *reason)
{
    const std::pair<QString, bool> files[] = {{program_, hadProgram}, {tape_, hadTape}};
    for (const auto &entry : files) {
        // Plain names rather than a structured binding: the lambdas below
        // capture them.
        const QString &path = entry.first;
        const bool had = entry.second;
        const QString kept = oldName(path);
        if (!had) {
            if (!step(path, file, [&] { return fs_.remove(path, reason); }))
                return false;
        } else if (exists(kept)) {
            // Renaming a name of a file over another name of the same file
            // leaves both: the second name then goes by itself.
            if (!step(path, file, [&] { return fs_.rename(kept, path, reason); })
                || !step(kept, file, [&] { return fs_.remove(kept, reason); }))
                return false;
        }
    }
    if (!sync(file, reason) || !removeScratch(file, reason) || !sync(file, reason))
        return false;
    const QString journal = undoJournalName();
    return step(journal, file, [&] { return fs_.remove(journal, reason); }) && sync(file, reason);
}

bool PairReplacement::recover(bool cleanStale, QString *file, QString *reason)
{
    const QString undoJournal = undoJournalName();
    const QString journal = journalName();
    if (exists(undoJournal)) {
        const Journal j = readJournal(undoJournal, reason);
        if (!j.readable || !j.whole)
            return failAt(undoJournal, j.readable ? QStringLiteral("giornale illeggibile") : *reason, file, reason);
        if (exists(journal) && !step(journal, file, [&] { return fs_.remove(journal, reason); }))
            return false;
        return undo(j.hadProgram, j.hadTape, file, reason);
    }
    if (exists(journal)) {
        const Journal j = readJournal(journal, reason);
        if (!j.readable)
            return failAt(journal, *reason, file, reason);
        if (j.whole)
            return complete(file, reason);
        // Cut short while it was written: nothing was renamed yet, and the
        // scratch files go with it.
        return removeScratch(file, reason) && sync(file, reason)
               && step(journal, file, [&] { return fs_.remove(journal, reason); }) && sync(file, reason);
    }
    if (cleanStale)
        return removeScratch(file, reason);
    return true;
}

bool PairReplacement::replace(const QByteArray &program, const QByteArray &tape, QString *file, QString *reason)
{
    if (!recover(true, file, reason))
        return false;

    // A folder (or anything else that is not a file) in the place of one of
    // the pair is never replaced.
    for (const QString &path : {program_, tape_}) {
        const QFileInfo info(path);
        if (exists(path) && !info.isSymLink() && !info.isFile())
            return failAt(path, QString::fromLocal8Bit(std::strerror(info.isDir() ? EISDIR : EEXIST)), file,
                          reason);
    }

    // 1. Both new files, written whole and flushed.
    const QString freshProgram = newName(program_);
    const QString freshTape = newName(tape_);
    if (!step(program_, file, [&] { return fs_.writeFile(freshProgram, program, reason); })
        || !step(tape_, file, [&] { return fs_.writeFile(freshTape, tape, reason); })) {
        removeScratch(nullptr, nullptr);
        return false;
    }

    // 2. A second name for each old file, so it can be put back.
    const bool hadProgram = exists(program_);
    const bool hadTape = exists(tape_);
    if ((hadProgram && !step(program_, file, [&] { return fs_.keepCopy(program_, oldName(program_), reason); }))
        || (hadTape && !step(tape_, file, [&] { return fs_.keepCopy(tape_, oldName(tape_), reason); }))) {
        removeScratch(nullptr, nullptr);
        return false;
    }

    // 3. The journal, flushed with the folder's names before anything is
    // replaced.
    const QString journal = journalName();
    if (!step(journal, file, [&] { return fs_.writeFile(journal, journalText(hadProgram, hadTape), reason); })
        || !sync(file, reason)) {
        QString ignored;
        if (fs_.remove(journal, &ignored) && fs_.syncFolder(folder_, &ignored))
            removeScratch(nullptr, nullptr);
        return false;
    }

    // 4. The two renames, back to back.
    if (!step(program_, file, [&] { return fs_.rename(freshProgram, program_, reason); })) {
        // Nothing replaced: without its journal the rest is scratch.
        QString ignored;
        if (fs_.remove(journal, &ignored) && fs_.syncFolder(folder_, &ignored))
            removeScratch(nullptr, nullptr);
        return false;
    }
    if (!step(tape_, file, [&] { return fs_.rename(freshTape, tape_, reason); }) || !sync(file, reason)) {
        // The new program is in place: the journal turns into the undo
        // journal, and the old program comes back. Should even that fail,
        // the journal stays, and the next LOAD or SAVE completes the save.
        QString ignored;
        if (fs_.rename(journal, undoJournalName(), &ignored) && fs_.syncFolder(folder_, &ignored))
            undo(hadProgram, hadTape, nullptr, &ignored);
        return false;
    }

    // 5. Done: the second names and the journal go. Anything left here is
    // cleared by the next LOAD or SAVE of the pair.
    QString ignored;
    if (removeScratch(nullptr, &ignored) && fs_.syncFolder(folder_, &ignored))
        fs_.remove(journal, &ignored) && fs_.syncFolder(folder_, &ignored);
    return true;
}

} // namespace zelvo
