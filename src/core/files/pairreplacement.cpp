#include "files/pairreplacement.h"
#include "files/safefile.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QUrl>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zelvo {

namespace {

// The journal, one line each: a title, the two files with whether each was
// there before the save and the SHA-256 of the new file, and a last line
// that tells it was written whole. The names are the pair's own, and the
// checksums tie the journal to the files that its save wrote: a journal
// that names anything else, or that does not fit the files beside it, is
// refused and left alone, so that a journal made up by someone else can
// neither remove nor replace a file.
const QByteArray journalTitle = "Zelvo Pro: salvataggio in corso";
const QByteArray programKey = "programma ";
const QByteArray tapeKey = "nastro ";
const QByteArray presentWord = " presente";
const QByteArray absentWord = " assente";
const QByteArray lastLine = "fine";

bool exists(const QString &path)
{
    return nameKind(path) != NameKind::Missing;
}

// The SHA-256 of a file's bytes, in hexadecimal, or nothing when it cannot
// be read.
std::optional<QByteArray> checksum(const QString &path, Links links)
{
    FileProblem problem;
    FileHandle file = openRegular(path, O_RDONLY, links, &problem);
    if (!file.isOpen())
        return std::nullopt;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(file.fd(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return std::nullopt;
        }
        if (n == 0)
            break;
        hash.addData(QByteArrayView(buffer, n));
    }
    return hash.result().toHex();
}

QByteArray checksumOf(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

const QString notThisPair = QStringLiteral("il giornale nomina file che non sono di questa coppia: lasciato com'e'");
const QString notTheseFiles =
    QStringLiteral("il giornale non corrisponde ai file che ha accanto: lasciato com'e'");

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

QByteArray PairReplacement::journalText(bool hadProgram, bool hadTape, const QByteArray &programSum,
                                        const QByteArray &tapeSum) const
{
    const auto line = [](const QByteArray &key, const QString &path, bool had, const QByteArray &sum) {
        return key + QUrl::toPercentEncoding(QFileInfo(path).fileName()) + (had ? presentWord : absentWord) + ' '
               + sum + '\n';
    };
    return journalTitle + '\n' + line(programKey, program_, hadProgram, programSum)
           + line(tapeKey, tape_, hadTape, tapeSum) + lastLine + '\n';
}

PairReplacement::Journal PairReplacement::readJournal(const QString &path, QString *reason) const
{
    Journal journal;
    FileProblem problem;
    const std::optional<QByteArray> bytes = readRegular(path, 64 * 1024, Links::DoNotFollow, &problem);
    if (!bytes) {
        if (reason)
            *reason = problem.reason;
        return journal;
    }
    journal.readable = true;
    const QList<QByteArray> lines = bytes->split('\n');
    // A journal cut short has no last line; the lines it has say nothing.
    if (lines.size() < 5 || lines.at(3) != lastLine)
        return journal;
    journal.whole = true;
    // Whole: every line must be the one this pair's save writes.
    const auto entry = [&](const QByteArray &line, const QByteArray &key, const QString &file, bool *had,
                           QByteArray *sum) {
        const QByteArray name = QUrl::toPercentEncoding(QFileInfo(file).fileName());
        const QList<QByteArray> words = line.split(' ');
        if (!line.startsWith(key) || words.size() != 4)
            return false;
        if (words.at(1) != name) {
            journal.otherNames = true;
            return false;
        }
        if (words.at(2) != presentWord.trimmed() && words.at(2) != absentWord.trimmed())
            return false;
        *had = words.at(2) == presentWord.trimmed();
        *sum = words.at(3);
        static const QByteArray hexDigits = "0123456789abcdef";
        return sum->size() == 64
               && std::all_of(sum->begin(), sum->end(), [](char c) { return hexDigits.contains(c); });
    };
    journal.valid = lines.at(0) == journalTitle && lines.size() == 5 && lines.at(4).isEmpty()
                    && entry(lines.at(1), programKey, program_, &journal.hadProgram, &journal.programSum)
                    && entry(lines.at(2), tapeKey, tape_, &journal.hadTape, &journal.tapeSum);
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

// Whether the files beside the pair are those of the save the journal
// tells of: each new file waiting under its scratch name is the one the
// journal's checksum names, and the file it would replace is the old one
// (the same bytes as its second name), the new one, or none. Nothing is
// touched when they are not.
bool PairReplacement::fits(const Journal &journal, bool undoing) const
{
    const struct {
        const QString &path;
        bool had;
        const QByteArray &sum;
    } files[] = {{program_, journal.hadProgram, journal.programSum}, {tape_, journal.hadTape, journal.tapeSum}};
    for (const auto &f : files) {
        const QString fresh = newName(f.path);
        const QString kept = oldName(f.path);
        const bool inPlace = exists(f.path);
        const std::optional<QByteArray> current = inPlace ? checksum(f.path, Links::Follow) : std::nullopt;
        if (inPlace && !current)
            return false;
        const bool isNew = inPlace && *current == f.sum;
        const bool isOld = inPlace && f.had && exists(kept) && checksum(kept, Links::Follow) == current;
        if (!undoing && exists(fresh)) {
            // To be renamed into place.
            if (checksum(fresh, Links::DoNotFollow) != f.sum)
                return false;
            if (inPlace && !isOld && !isNew)
                return false;
        }
        if (undoing && inPlace) {
            // To be removed (not there before) or replaced by its second
            // name.
            if (!f.had && !isNew)
                return false;
            if (f.had && exists(kept) && !isNew && !isOld)
                return false;
        }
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
    const auto refuse = [&](const QString &where, const Journal &j) {
        return failAt(where, j.otherNames ? notThisPair : notTheseFiles, file, reason);
    };
    if (exists(undoJournal)) {
        const Journal j = readJournal(undoJournal, reason);
        if (!j.readable || !j.whole)
            return failAt(undoJournal, j.readable ? QStringLiteral("giornale illeggibile") : *reason, file, reason);
        if (!j.valid || !fits(j, true))
            return refuse(undoJournal, j);
        if (exists(journal) && !step(journal, file, [&] { return fs_.remove(journal, reason); }))
            return false;
        return undo(j.hadProgram, j.hadTape, file, reason);
    }
    if (exists(journal)) {
        const Journal j = readJournal(journal, reason);
        if (!j.readable)
            return failAt(journal, *reason, file, reason);
        if (j.whole) {
            if (!j.valid || !fits(j, false))
                return refuse(journal, j);
            return complete(file, reason);
        }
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
        const NameKind kind = nameKind(path);
        if (kind == NameKind::Folder || kind == NameKind::Other)
            return failAt(path, systemReason(kind == NameKind::Folder ? EISDIR : EEXIST), file, reason);
    }

    // 1. Both new files, written whole and flushed.
    const QString freshProgram = newName(program_);
    const QString freshTape = newName(tape_);
    if (!step(program_, file, [&] { return fs_.writeFileLike(freshProgram, program, program_, reason); })
        || !step(tape_, file, [&] { return fs_.writeFileLike(freshTape, tape, tape_, reason); })) {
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
    if (!step(journal, file, [&] { return fs_.writeFile(journal, journalText(hadProgram, hadTape, checksumOf(program), checksumOf(tape)), reason); })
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
