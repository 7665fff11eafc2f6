#include "app/actions.h"
#include "app/form1.h"
#include "base/failure.h"
#include "files/programfiles.h"
#include "grading/casebatch.h"

#include <QFileInfo>

namespace zelvo {

namespace {

const QString dialogFilter = QStringLiteral("File programma (*.pro) ");
const QString dialogPattern = QStringLiteral("*.pro");

const QString loadFailed = QStringLiteral("File non trovato");
const QString loadRefused = QStringLiteral("File non valido");
const QString saveFailed = QStringLiteral("Salvataggio non riuscito");
const QString notStorable = QStringLiteral("Carattere non salvabile");
const QString saveTooLarge = QStringLiteral("File troppo grande per LOAD: non salvato");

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
    dlgFileName = path;
    Text3 = nameBoxText(path);
    Text5.clear();
    Text6 = QStringLiteral("1");
    stepLog.restart();   // the machine starts again: a new "Passi" log

    const PairContents contents = readPair(path, fileSystemOf(environment()));
    LoadOutcome outcome = contents.outcome;
    if (outcome.programLoaded) {
        Text2 = contents.table;
        savedTable = Text2;
    }
    for (std::size_t i = 0; i < contents.cells.size(); ++i)
        tape.set(qint64(i) + 1, contents.cells[i]);

    using F = LoadOutcome::Failure;
    if (outcome.failure == F::TapeTooShort) {
        // The cells of the lines read are on the tape: the window shows
        // them, or its old boxes, committed next, would write over them.
        if (outcome.tapeLinesLoaded > 0) {
            try {
                RefreshTapeWindow();
            } catch (const zelvo::Failure &) {
            }
        }
        return outcome;
    }
    if (!outcome.ok())
        return outcome;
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

// The window is committed first so that typed cells are saved too: only
// the boxes whose cells lie on the tape, as after a failed RUN the window
// may reach past its end.
SaveOutcome Form1::saveMachine(const QString &chosen)
{
    const QString programPath = programPathFor(chosen);
    dlgFileName = programPath;
    Text3 = nameBoxText(programPath);
    CommitTapeWindow();
    const SaveOutcome outcome = writePair(programPath, Text2, tape, fileSystemOf(environment()));
    if (outcome.ok())
        savedTable = Text2;
    return outcome;
}

} // namespace zelvo
