// LOAD of any bytes as a program file and its tape file, then RUN, SAVE over
// the pair and LOAD of what was saved, which must give back what was saved.
// The input holds the program file's bytes; after a first NUL byte, the
// tape file's; after a second, the journal of a save cut short, left beside
// the pair. Without a NUL there is no tape file.

#include "files/ansitext.h"
#include "harness.h"

#include <QDir>
#include <QFile>

using namespace zelvo;

namespace {

const QString program = QStringLiteral("m.pro");
const QString tapeFile = QStringLiteral("m.nas");
const QString journal = QStringLiteral("m.pro.giornale");

void writeOrRemove(const QString &path, const std::optional<QByteArray> &bytes)
{
    QFile::remove(path);
    if (!bytes)
        return;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size())
        fuzz::broken("the scratch folder cannot be written");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const fuzz::ScratchFolder folder;
    // What the last input left goes first.
    for (const QString &name : QDir::current().entryList(QDir::Files | QDir::Hidden))
        QFile::remove(name);

    const QByteArray input = fuzz::bytesOf(data, size);
    const QList<QByteArray> parts = input.split('\0');
    writeOrRemove(program, parts.at(0));
    writeOrRemove(tapeFile, parts.size() > 1 ? std::optional(parts.at(1)) : std::nullopt);
    writeOrRemove(journal, parts.size() > 2 ? std::optional(parts.mid(2).join('\0')) : std::nullopt);

    Form1 form = fuzz::freshWindow();
    const LoadOutcome loaded = form.loadMachine(program);
    if (!loaded.programLoaded)
        return 0;
    if (form.Text6 != QStringLiteral("1"))
        fuzz::broken("LOAD did not restart the machine in state 1");

    form.HScroll2_Change(10);
    for (int press = 0; press < 3; ++press)
        form.Command1_Click();

    const SaveOutcome saved = form.saveMachine(program);
    if (!saved.ok())
        return 0;
    // The pair and the scratch file of RUN, nothing else.
    QStringList left = QDir::current().entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    left.removeOne(QStringLiteral("stati"));
    left.sort();
    if (left != QStringList{tapeFile, program})
        fuzz::broken("SAVE left a file beside the pair");

    Form1 again = fuzz::freshWindow();
    const LoadOutcome reloaded = again.loadMachine(program);
    if (!reloaded.ok())
        fuzz::broken("the pair just saved does not load");
    if (again.Text2 != form.Text2 + QStringLiteral("\r\n"))
        fuzz::broken("the table saved does not load back with one more line break");
    // Cells of one character come back as they were saved.
    bool single = true;
    for (int cell = 1; cell <= Tape::lastCell && single; ++cell)
        single = form.tape[cell].size() == 1;
    if (single) {
        for (int cell = 1; cell <= Tape::lastCell; ++cell) {
            if (again.tape[cell] != form.tape[cell])
                fuzz::broken("the tape saved does not load back");
        }
    }
    return 0;
}
