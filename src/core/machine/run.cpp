#include "app/failure.h"
#include "app/form1.h"
#include "app/numbers.h"

namespace zelvo {

namespace {

const QString emptyTable = QStringLiteral("Tabella vuota");
const QString noRule = QStringLiteral("STATO VUOTO");
const QString finished = QStringLiteral("FINITO");
const QString moveRight = QStringLiteral("d");
const QString moveLeft = QStringLiteral("s");
const QString moveStop = QStringLiteral("stop");

// A table shorter than this is not parsed.
constexpr qsizetype shortestTable = 9;

// The cell index a position box names. A number far beyond any cell (or not
// finite) gives -1, which the tape refuses like any other index off it.
qint64 cellIndex(const QString &box)
{
    const double value = parseNumber(box);
    if (!(value > -1e15 && value < 1e15))
        return -1;
    return roundHalfEven(value);
}

// The first slot 1..total whose state is the current state and whose symbol
// is the head cell, or 0. Every slot examined needs the head cell, so a head
// off the tape fails at the first slot; with no rules nothing is examined.
int matchingSlot(const Form1 &form, int total, qint64 head)
{
    if (total < 1)
        return 0;
    const QString &cell = form.tape[head];   // throws for a head off the tape
    const RuleTable &rules = form.ruleTable;
    for (int slot = 1; slot <= total; ++slot) {
        if (rules.S1[std::size_t(slot)] == form.Text6 && rules.legge[std::size_t(slot)] == cell)
            return slot;
    }
    return 0;
}

// Moves the head and both window edges by delta, left edge first, then
// refreshes the boxes from the tape.
void moveHead(Form1 &form, int delta)
{
    for (QString &box : form.Text4)
        box = plainNumber(parseNumber(box) + delta);
    form.RefreshTapeWindow();
}

} // namespace

// RUN: parses the table, then runs stepsPerRun steps, reading the head, the
// state and the tape afresh from the boxes at every step. Pending events run
// at the start of each step, so a click (even a second RUN) is handled there
// to its end before the step goes on. The counter grows only after the last
// step. Any failure ends the press with the error box; whatever was done
// before it stays.
void Form1::Command1_Click()
{
    const MachineChange change(*this);
    try {
        Text5 = QString();
        if (Text2.size() < shortestTable) {
            Text5 = emptyTable;
            return;
        }
        const int total = ParseRuleTable();
        const int steps = stepsPerRun;

        for (int step = 0; step < steps; ++step) {
            ui().doEvents();
            const qint64 head = cellIndex(Text4[1]);
            const int slot = matchingSlot(*this, total, head);
            if (slot == 0) {
                Text5 = noRule;
                return;
            }
            const auto i = std::size_t(slot);
            Text6 = ruleTable.S2[i];
            tape[head] = ruleTable.scrive[i];
            Text1[headBox] = ruleTable.scrive[i];

            const QString &move = ruleTable.va[i];
            if (move == moveStop) {
                Text5 = finished;
                return;
            }
            if (move == moveRight)
                moveHead(*this, +1);
            else if (move == moveLeft)
                moveHead(*this, -1);
        }

        Text7 = plainNumber(parseNumber(Text7) + stepsPerRun);
    } catch (const Failure &) {
        ui().messageBox(errorPrompt, errorTitle, Ui::Buttons::Ok);
    }
}

} // namespace zelvo
