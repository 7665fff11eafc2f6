#include "app/actions.h"
#include "app/form1.h"

#include <algorithm>

namespace zelvo {

namespace {

const QString entryTitle = QStringLiteral("DIGITARE IL NASTRO");
const QString entryPrompt = QStringLiteral("Il nastro viene rilevato e scritto per 50 posizioni\r\n"
                                           "a partire dalla testina di lettura/scrittura\r\n"
                                           "nel caso la checkbox 'Estrai' sia settata su on.");
constexpr int prefillCells = 50;   // cells EDIT puts into the input box
constexpr int boxOffset = 500;     // input box: twips right of and below the window's corner

} // namespace

// EDIT: the user edits a line that is written onto the tape one character
// per cell from the head rightwards (editTape). With "Estrai" ticked the
// line starts as the 50 cells from the head. If a failed RUN left the head
// left of the tape, the line is read from cell 0 on, as editTape writes it,
// so that an unchanged answer leaves the tape unchanged.
void Form1::Command7_Click()
{
    if (!allowed(*this, Action::Edit))
        return;
    const MachineChange change(*this);
    const qint64 head = this->head();
    const qint64 start = std::max<qint64>(head, Tape::firstCell);

    QString prefill;
    if (Check1 == 1) {
        for (qint64 cell = start; cell < head + prefillCells && cell <= Tape::lastCell; ++cell)
            prefill += tape[cell];
    }

    const QString answer = ui().inputBox(entryPrompt, entryTitle, prefill, Left + boxOffset,
                                         Top + boxOffset);
    editTape(answer);
}

// What EDIT does with the text of its input box: one character per cell
// from the head (from cell 0 when the head lies left of the tape), then the
// window refreshed. Characters that would land past cell 10000 are dropped.
// An empty text changes nothing, the window's boxes included.
EditOutcome Form1::editTape(const QString &text)
{
    EditOutcome outcome;
    if (text.isEmpty() || !allowed(*this, Action::Edit))
        return outcome;
    const MachineChange change(*this);
    outcome.firstCell = std::max<qint64>(head(), Tape::firstCell);

    // One character per cell; a character outside the Basic Multilingual
    // Plane (two UTF-16 units) stays whole in its cell.
    qint64 cell = outcome.firstCell;
    qsizetype i = 0;
    for (; i < text.size() && cell <= Tape::lastCell; ++cell) {
        const qsizetype units =
            text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
        tape.set(cell, text.mid(i, units));
        i += units;
        ++outcome.cells;
    }
    outcome.dropped = text.size() - i;

    refreshWindowOnTape();
    return outcome;
}

// ERASE: cells 1..10000 take the text of Text8 (empty if the box is empty);
// cell 0, the head and the window's position stay as they are.
void Form1::Command8_Click()
{
    if (!allowed(*this, Action::Erase))
        return;
    const MachineChange change(*this);
    tape.fill(Text8);
    refreshWindowOnTape();
}

} // namespace zelvo
