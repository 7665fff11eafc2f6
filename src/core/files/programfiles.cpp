#include "base/failure.h"
#include "app/actions.h"
#include "app/form1.h"
#include "files/ansitext.h"
#include "files/pairlock.h"
#include "files/pairreplacement.h"
#include "files/safefile.h"
#include "grading/casebatch.h"

#include <QFileInfo>

#include <optional>

namespace zelvo {

// A machine on disk is a pair of files with one base name: the program
// (".pro", the rule table followed by one CR LF) and the tape (".nas", 50
// lines of 200 cells each, cells 1..10000, every line ended by CR LF). Both
// are Windows-1252 text, so a pair moves freely between Linux and Windows.

namespace {

const QString dialogFilter = QStringLiteral("File programma (*.pro) ");
const QString dialogPattern = QStringLiteral("*.pro");
const QString programSuffix = QStringLiteral(".pro");
const QString tapeSuffix = QStringLiteral(".nas");
const QString crLf = QStringLiteral("\r\n");

const QString loadFailed = QStringLiteral("File non trovato");
const QString loadRefused = QStringLiteral("File non valido");
const QString saveFailed = QStringLiteral("Salvataggio non riuscito");
const QString notStorable = QStringLiteral("Carattere non salvabile");
const QString saveTooLarge = QStringLiteral("File troppo grande per LOAD: non salvato");

constexpr int tapeLines = 50;
constexpr int cellsPerLine = 200;

// Nothing that big is a machine: a larger file is refused unread, so a
// wrong choice in the dialog cannot freeze the window.
constexpr qint64 programLimit = 1 << 20;  // 1 MiB
constexpr qint64 tapeLimit = 4 << 20;     // 4 MiB

// The name shown in Text3: what follows the last separator (":", "\" or
// "/") found at or before the fourth character from the end, so that a
// short name without extension shows its folder too ("C:\lavori\ab" shows
// "lavori\ab"). A path with no such separator is shown whole.
QString nameBoxText(const QString &path)
{
    for (qsizetype i = path.size() - 5; i >= 0; --i) {
        const QChar c = path.at(i);
        if (c == u':' || c == u'\\' || c == u'/')
            return path.mid(i + 1);
    }
    return path;
}

// The tape file beside a program file: the ".pro" at the end of the name
// becomes ".nas", in the same folder. A name without that ending has no
// tape file.
std::optional<QString> tapeFileName(const QString &programPath)
{
    if (!programPath.endsWith(programSuffix, Qt::CaseSensitive))
        return std::nullopt;
    return programPath.chopped(programSuffix.size()) + tapeSuffix;
}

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

FileSystem &fileSystemOf(Environment &environment)
{
    if (!environment.fileSystem)
        environment.fileSystem = FileSystem::system();
    return *environment.fileSystem;
}

} // namespace

// LOAD: the program into Text2, the tape file into cells 1..10000, state
// "1", and the window refreshed where it stands. Whatever went right before
// a failure stays; the information line tells a failure: "File non valido"
// for a program file that is there but is no machine file, "File non
// trovato" for anything else.
void Form1::Command4_Click()
{
    if (!allowed(*this, Action::Load))
        return;
    const MachineChange change(*this);
    const QString path = ui().openFileName(dialogFilter, dialogPattern);
    if (path.isEmpty())
        return;
    openMachine(path);
}

// What LOAD does once the dialog has given a path; also the machine that
// the program is started with.
LoadOutcome Form1::openMachine(const QString &path)
{
    const LoadOutcome outcome = loadMachine(path);
    using F = LoadOutcome::Failure;
    switch (outcome.failure) {
    case F::None:
        break;
    case F::ProgramNotValid:
    case F::InterruptedSave:
        Text5 = loadRefused;
        break;
    case F::ProgramNotFound:
    case F::NoTapeName:
    case F::TapeNotFound:
    case F::TapeNotValid:
    case F::TapeTooShort:
    case F::WindowOffTape:
        Text5 = loadFailed;
        break;
    }
    // The machine's cases file beside it (somma.casi beside somma.pro)
    // takes the Prove window's place; the run of the cases before it ends.
    if (outcome.programLoaded) {
        if (const QString cases = casesFileFor(path); QFileInfo(cases).isFile()) {
            prove.batch.reset();
            openCases(cases);
        }
    }
    return outcome;
}

LoadOutcome Form1::loadMachine(const QString &path)
{
    using F = LoadOutcome::Failure;
    LoadOutcome outcome;
    outcome.programPath = path;
    dlgFileName = path;
    Text3 = nameBoxText(path);
    Text5.clear();
    Text6 = QStringLiteral("1");
    stepLog.restart();   // the machine starts again: a new "Passi" log

    // The pair is read under its lock, so that a save of it elsewhere never
    // shows half done; a save of it that was cut short is completed or
    // undone first, so the pair reads as wholly old or wholly new. A folder
    // where the lock cannot be made (read-only, not the user's) is read all
    // the same: nothing saves there.
    std::optional<PairLock> lock;
    if (const std::optional<QString> beside = tapeFileName(path)) {
        lock.emplace(path);
        bool busy = false;
        if (!lock->acquire(PairLock::saveWait, &outcome.file, &outcome.reason, &busy) && busy) {
            outcome.failure = F::InterruptedSave;
            return outcome;
        }
        outcome.file.clear();
        outcome.reason.clear();
        PairReplacement pair(fileSystemOf(environment()), path, *beside);
        if (!pair.recover(false, &outcome.file, &outcome.reason)) {
            outcome.failure = F::InterruptedSave;
            return outcome;
        }
    }

    const ReadFile program = readMachineFile(path, programLimit);
    if (program.problem != ReadFile::Problem::None) {
        outcome.failure = program.problem == ReadFile::Problem::NotValid ? F::ProgramNotValid : F::ProgramNotFound;
        outcome.file = path;
        outcome.reason = program.reason;
        return outcome;
    }
    QString table;
    for (const QString &line : splitLines(program.text))
        table += line + crLf;
    Text2 = table;
    savedTable = Text2;
    outcome.programLoaded = true;

    const std::optional<QString> tapePath = tapeFileToRead(path);
    if (!tapePath) {
        outcome.failure = F::NoTapeName;
        return outcome;
    }
    outcome.tapePath = *tapePath;
    const ReadFile tapeFile = readMachineFile(*tapePath, tapeLimit);
    if (tapeFile.problem != ReadFile::Problem::None) {
        outcome.failure = tapeFile.problem == ReadFile::Problem::NotValid ? F::TapeNotValid : F::TapeNotFound;
        outcome.file = *tapePath;
        outcome.reason = tapeFile.reason;
        return outcome;
    }

    // Each line is one field, read whole: commas, quotes and leading
    // blanks are cells like any other character. Its j-th character
    // becomes cell j of the line's stretch; past its end the cells become
    // empty; characters after the 200th are not used.
    const QStringList lines = splitLines(tapeFile.text);
    int cell = 1;
    for (int n = 0; n < tapeLines; ++n) {
        if (n >= lines.size()) {
            // The cells of the lines read are on the tape: the window shows
            // them, or its old boxes, committed next, would write over them.
            outcome.failure = F::TapeTooShort;
            outcome.file = *tapePath;
            if (n > 0) {
                try {
                    RefreshTapeWindow();
                } catch (const zelvo::Failure &) {
                }
            }
            return outcome;
        }
        const QString &line = lines.at(n);
        for (int j = 0; j < cellsPerLine; ++j, ++cell)
            tape.set(cell, j < line.size() ? QString(line.at(j)) : QString());
        outcome.tapeLinesLoaded = n + 1;
    }

    try {
        RefreshTapeWindow();
    } catch (const zelvo::Failure &) {
        outcome.failure = F::WindowOffTape;
    }
    return outcome;
}

// SAVE: the pair under the chosen name. A failure is told in the
// information line; a successful save leaves it alone.
void Form1::Command5_Click()
{
    if (!allowed(*this, Action::Save))
        return;
    const QString chosen = ui().saveFileName(dialogFilter, dialogPattern);
    if (chosen.isEmpty())
        return;
    const SaveOutcome outcome = saveMachine(chosen);
    switch (outcome.failure) {
    case SaveOutcome::Failure::None:
        break;
    case SaveOutcome::Failure::NotStorable:
        Text5 = notStorable;
        break;
    case SaveOutcome::Failure::WriteFailed:
        Text5 = saveFailed;
        break;
    case SaveOutcome::Failure::TooLarge:
        Text5 = saveTooLarge;
        break;
    }
}

// ".pro" is added to a name without it so that the two files always go
// together. The window is committed first so that typed cells are saved
// too. Both files are encoded before anything is written, and the pair is
// replaced as one step: a failure keeps the old pair.
SaveOutcome Form1::saveMachine(const QString &chosen)
{
    SaveOutcome outcome;
    outcome.programPath =
        chosen.endsWith(programSuffix, Qt::CaseSensitive) ? chosen : chosen + programSuffix;
    outcome.tapePath = *tapeFileName(outcome.programPath);
    dlgFileName = outcome.programPath;
    Text3 = nameBoxText(outcome.programPath);

    // Only the boxes whose cells lie on the tape: after a failed RUN the
    // window may reach past its end.
    CommitTapeWindow();

    // A pair that LOAD would refuse as too large is not written: the old
    // pair stays, and the outcome says which file would be too large.
    const qint64 programSize = qint64(Text2.size()) + crLf.size();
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

    const QString programText = Text2 + crLf;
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
    PairReplacement pair(fileSystemOf(environment()), outcome.programPath, outcome.tapePath);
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
    else
        savedTable = Text2;
    return outcome;
}

} // namespace zelvo
