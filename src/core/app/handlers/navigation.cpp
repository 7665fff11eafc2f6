#include "app/actions.h"
#include "app/form1.h"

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
// head at 10001 or -1). The arrows and the save image then still commit the
// cells that lie on the tape, show the boxes off the tape empty, and let the
// window move back towards the tape; they never address a cell outside it.
void Form1::refreshWindowOnTape()
{
    const qint64 left = position().left;
    for (int box = 0; box < cellBoxes; ++box)
        Text1[std::size_t(box)] = Tape::isValid(left + box) ? tape[left + box] : QString();
}

void Form1::ShiftTapeWindow(int delta)
{
    const MachineChange change(*this);
    CommitTapeWindow();
    // A move that would take an edge past either end of the tape leaves the
    // window where it is: the typing is stored, nothing else changes.
    const TapePosition now = position();
    const qint64 after = overhang(now.left + delta, now.right + delta);
    if (after > 0 && after >= overhang(now.left, now.right))
        return;
    setPosition({now.left + delta, now.head + delta, now.right + delta});
    refreshWindowOnTape();
}

void Form1::Image2_Click()
{
    if (allowed(*this, Action::MoveTape))
        ShiftTapeWindow(-10);
}
void Form1::Image5_Click()
{
    if (allowed(*this, Action::MoveTape))
        ShiftTapeWindow(-1);
}
void Form1::Image7_Click()
{
    if (!allowed(*this, Action::CommitTape))
        return;
    const MachineChange change(*this);
    CommitTapeWindow();
}
void Form1::Image6_Click()
{
    if (allowed(*this, Action::MoveTape))
        ShiftTapeWindow(+1);
}
void Form1::Image1_Click()
{
    if (allowed(*this, Action::MoveTape))
        ShiftTapeWindow(+10);
}

void Form1::Command3_Click()
{
    if (!allowed(*this, Action::Reset))
        return;
    const MachineChange change(*this);
    Text7 = QStringLiteral("0");
    setHead(5000);
    RefreshTapeWindow();
}

} // namespace zelvo
