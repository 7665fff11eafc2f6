#include "app/form1.h"
#include "app/numbers.h"

#include <algorithm>

namespace zelvo {

namespace {

// How many cells of the window left..right lie off the tape.
qint64 overhang(qint64 left, qint64 right)
{
    return std::max<qint64>(0, Tape::firstCell - left) + std::max<qint64>(0, right - Tape::lastCell);
}

} // namespace

// A failed RUN can leave the window reaching past an end of the tape (its
// head at 10001 or -1). The arrows and the save image then still work on the
// cells that lie on the tape, show the boxes off the tape empty, and let the
// window move back towards the tape; they never address a cell outside it.
void Form1::commitWindowOnTape()
{
    const qint64 left = roundHalfEven(parseNumber(Text4[0]));
    for (int box = 0; box < cellBoxes; ++box) {
        if (Tape::isValid(left + box))
            tape[left + box] = Text1[std::size_t(box)];
    }
}

void Form1::refreshWindowOnTape()
{
    const qint64 left = roundHalfEven(parseNumber(Text4[0]));
    for (int box = 0; box < cellBoxes; ++box)
        Text1[std::size_t(box)] = Tape::isValid(left + box) ? tape[left + box] : QString();
}

void Form1::ShiftTapeWindow(int delta)
{
    const MachineChange change(*this);
    commitWindowOnTape();
    // A move that would take an edge past either end of the tape leaves the
    // window where it is: the typing is stored, nothing else changes.
    const qint64 left = roundHalfEven(parseNumber(Text4[0]));
    const qint64 right = roundHalfEven(parseNumber(Text4[2]));
    const qint64 after = overhang(left + delta, right + delta);
    if (after > 0 && after >= overhang(left, right))
        return;
    for (QString &box : Text4)
        box = plainNumber(parseNumber(box) + delta);
    refreshWindowOnTape();
}

void Form1::Image2_Click() { ShiftTapeWindow(-10); }
void Form1::Image5_Click() { ShiftTapeWindow(-1); }
void Form1::Image7_Click()
{
    const MachineChange change(*this);
    commitWindowOnTape();
}
void Form1::Image6_Click() { ShiftTapeWindow(+1); }
void Form1::Image1_Click() { ShiftTapeWindow(+10); }

void Form1::Command3_Click()
{
    const MachineChange change(*this);
    Text7 = QStringLiteral("0");
    Text4[1] = QStringLiteral("5000");
    Text4[0] = QStringLiteral("4984");
    Text4[2] = QStringLiteral("5016");
    RefreshTapeWindow();
}

} // namespace zelvo
