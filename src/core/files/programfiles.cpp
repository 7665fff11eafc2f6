#include "files/programfiles.h"

#include "files/ansitext.h"
#include "files/pairlock.h"
#include "files/pairreplacement.h"
#include "files/safefile.h"

namespace zelvo {

namespace {

const QString programSuffix = QStringLiteral(".pro");
const QString tapeSuffix = QStringLiteral(".nas");
const QString crLf = QStringLiteral("\r\n");

constexpr int tapeLines = 50;
constexpr int cellsPerLine = 200;

// Nothing that big is a machine: a larger file is refused unread, so a
// wrong choice in the dialog cannot freeze the window.
constexpr qint64 programLimit = 1 << 20;  // 1 MiB
constexpr qint64 tapeLimit = 4 << 20;     // 4 MiB

// The tape file that LOAD reads: the one beside the program; when there is
// none and the path holds an earlier ".pro" (a program in a folder such as
// "esercizi.pro/a.pro"), the name the first ".pro" gives ("esercizi.nas"),
// where older saves put it.
std::optional<QString> tapeFileToRead(const QString &programPath)
{
    const std::optional<QString> beside = tapeFileName(programPath);
    if (!beside || nameKind(*beside) != NameKind::Missing)
        return beside;
    const qsizetype first = programPath.indexOf(programSuffix, 0, Qt::CaseSensitive);
    if (first + programSuffix.size() == programPath.size())
        return beside;
    const QString older = programPath.left(first) + tapeSuffix;
    return nameKind(older) != NameKind::Missing ? older : *beside;
}

// A machine file read whole, or why it could not be.
struct ReadFile {
    enum class Problem { None, NotFound, NotValid };
    Problem problem = Problem::None;
    QString text;
    QString reason;
};

// Missing or not to be opened is NotFound; not a plain file (a folder, a
// device, a pipe), larger than limit bytes, or holding a NUL byte (not a
// text file at all) is NotValid. Only a regular file is ever opened, and
// the open never waits: a named pipe in the place of a machine file is
// refused, not waited on. The reason says which of these it was.
ReadFile readMachineFile(const QString &path, qint64 limit)
{
    ReadFile result;
    FileProblem problem;
    const std::optional<QByteArray> bytes = readRegular(path, limit, Links::Follow, &problem);
    if (!bytes) {
        const bool notValid =
            problem.kind == FileProblem::Kind::NotRegular || problem.kind == FileProblem::Kind::TooLarge;
        result.problem = notValid ? ReadFile::Problem::NotValid : ReadFile::Problem::NotFound;
        result.reason = problem.reason;
    } else if (bytes->contains('\0')) {
        result.problem = ReadFile::Problem::NotValid;
        result.reason = QStringLiteral("non e' un file di testo (contiene un byte NUL)");
    } else {
        result.text = decodeAnsi(*bytes);
    }
    return result;
}

} // namespace

QString nameBoxText(const QString &path)
{
    for (qsizetype i = path.size() - 5; i >= 0; --i) {
        const QChar c = path.at(i);
        if (c == u':' || c == u'\\' || c == u'/')
            return path.mid(i + 1);
    }
    return path;
}

QString programPathFor(const QString &chosen)
{
    return chosen.endsWith(programSuffix, Qt::CaseSensitive) ? chosen : chosen + programSuffix;
}

std::optional<QString> tapeFileName(const QString &programPath)
{
    if (!programPath.endsWith(programSuffix, Qt::CaseSensitive))
        return std::nullopt;
    return programPath.chopped(programSuffix.size()) + tapeSuffix;
}

PairContents readPair(const QString &path, FileSystem &fileSystem)
{
    using F = LoadOutcome::Failure;
    PairContents contents;
    LoadOutcome &outcome = contents.outcome;
    outcome.programPath = path;

    // A folder where the lock cannot be made (read-only, not the user's)
    // is read all the same: nothing saves there.
    std::optional<PairLock> lock;
    if (const std::optional<QString> beside = tapeFileName(path)) {
        lock.emplace(path);
        bool busy = false;
        if (!lock->acquire(PairLock::saveWait, &outcome.file, &outcome.reason, &busy) && busy) {
            outcome.failure = F::InterruptedSave;
            return contents;
        }
        outcome.file.clear();
        outcome.reason.clear();
        PairReplacement pair(fileSystem, path, *beside);
        if (!pair.recover(false, &outcome.file, &outcome.reason)) {
            outcome.failure = F::InterruptedSave;
            return contents;
        }
    }

    const ReadFile program = readMachineFile(path, programLimit);
    if (program.problem != ReadFile::Problem::None) {
        outcome.failure = program.problem == ReadFile::Problem::NotValid ? F::ProgramNotValid : F::ProgramNotFound;
        outcome.file = path;
        outcome.reason = program.reason;
        return contents;
    }
    for (const QString &line : splitLines(program.text))
        contents.table += line + crLf;
    outcome.programLoaded = true;

    const std::optional<QString> tapePath = tapeFileToRead(path);
    if (!tapePath) {
        outcome.failure = F::NoTapeName;
        return contents;
    }
    outcome.tapePath = *tapePath;
    const ReadFile tapeFile = readMachineFile(*tapePath, tapeLimit);
    if (tapeFile.problem != ReadFile::Problem::None) {
        outcome.failure = tapeFile.problem == ReadFile::Problem::NotValid ? F::TapeNotValid : F::TapeNotFound;
        outcome.file = *tapePath;
        outcome.reason = tapeFile.reason;
        return contents;
    }

    // Each line is one field, read whole: commas, quotes and leading
    // blanks are cells like any other character. Its j-th character
    // becomes cell j of the line's stretch; past its end the cells become
    // empty; characters after the 200th are not used.
    const QStringList lines = splitLines(tapeFile.text);
    for (int n = 0; n < tapeLines; ++n) {
        if (n >= lines.size()) {
            outcome.failure = F::TapeTooShort;
            outcome.file = *tapePath;
            return contents;
        }
        const QString &line = lines.at(n);
        for (int j = 0; j < cellsPerLine; ++j)
            contents.cells.push_back(j < line.size() ? QString(line.at(j)) : QString());
        outcome.tapeLinesLoaded = n + 1;
    }
    return contents;
}

SaveOutcome writePair(const QString &programPath, const QString &table, const Tape &tape, FileSystem &fileSystem)
{
    SaveOutcome outcome;
    outcome.programPath = programPath;
    outcome.tapePath = *tapeFileName(outcome.programPath);

    // A pair that LOAD would refuse as too large is not written: the old
    // pair stays, and the outcome says which file would be too large.
    const qint64 programSize = qint64(table.size()) + crLf.size();
    const qint64 tapeSize = qint64(tape.textLength() - tape[0].size()) + tapeLines * crLf.size();
    if (programSize > programLimit || tapeSize > tapeLimit) {
        const bool program = programSize > programLimit;
        outcome.failure = SaveOutcome::Failure::TooLarge;
        outcome.file = program ? outcome.programPath : outcome.tapePath;
        outcome.reason = QStringLiteral("il file sarebbe di %1 byte, piu' dei %2 che LOAD legge")
                             .arg(program ? programSize : tapeSize)
                             .arg(program ? programLimit : tapeLimit);
        return outcome;
    }

    const QString programText = table + crLf;
    QString tapeText;
    int cell = 1;
    for (int n = 0; n < tapeLines; ++n) {
        for (int j = 0; j < cellsPerLine; ++j, ++cell)
            tapeText += tape[cell];
        tapeText += crLf;
    }

    // A save of this pair that was cut short is completed or undone first,
    // and what a killed one left is cleared, whether or not this one goes
    // through.
    // The pair's lock is held from here to the end of the replacement: a
    // second save of the same pair waits for it or fails, and never mixes
    // its files with this one's.
    PairLock lock(outcome.programPath);
    if (!lock.acquire(PairLock::saveWait, &outcome.file, &outcome.reason)) {
        outcome.failure = SaveOutcome::Failure::WriteFailed;
        return outcome;
    }
    PairReplacement pair(fileSystem, outcome.programPath, outcome.tapePath);
    if (!pair.recover(true, &outcome.file, &outcome.reason)) {
        outcome.failure = SaveOutcome::Failure::WriteFailed;
        return outcome;
    }

    // Nothing is written unless both files can hold every character; a NUL
    // would make a file that LOAD refuses as not being text.
    const std::optional<QByteArray> programBytes = encodeAnsi(programText);
    const std::optional<QByteArray> tapeBytes = encodeAnsi(tapeText);
    if (!programBytes || !tapeBytes || programText.contains(QChar(0)) || tapeText.contains(QChar(0))) {
        outcome.failure = SaveOutcome::Failure::NotStorable;
        outcome.file = !programBytes || programText.contains(QChar(0)) ? outcome.programPath : outcome.tapePath;
        return outcome;
    }

    if (!pair.replace(*programBytes, *tapeBytes, &outcome.file, &outcome.reason))
        outcome.failure = SaveOutcome::Failure::WriteFailed;
    return outcome;
}

} // namespace zelvo
