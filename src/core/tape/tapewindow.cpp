#include "app/failure.h"
#include "app/form1.h"
#include "app/numbers.h"

namespace zelvo {

// Box k shows cell (left edge + k). The loops run from the left edge to the
// right edge as the position boxes give them, checking each cell index
// before it is used, so a window reaching past the tape fails at the first
// cell outside it with the earlier boxes already copied.

void Form1::RefreshTapeWindow()
{
    if (!showWindow())
        throw Failure("the window reaches past the tape");
}

bool Form1::showWindow()
{
    const qint64 left = roundHalfEven(parseNumber(Text4[0]));
    const qint64 right = roundHalfEven(parseNumber(Text4[2]));
    std::size_t box = 0;
    for (qint64 cell = left; cell <= right && box < Text1.size(); ++cell, ++box) {
        if (!Tape::isValid(cell))
            return false;
        Text1[box] = tape[cell];
    }
    return true;
}

qint64 Form1::head() const
{
    return roundHalfEven(parseNumber(Text4[1]));
}

void Form1::setHead(qint64 cell)
{
    Text4 = {plainNumber(double(cell - headBox)), plainNumber(double(cell)),
             plainNumber(double(cell + (cellBoxes - 1 - headBox)))};
}

void Form1::moveHead(int delta)
{
    setHead(head() + delta);
    showWindow();
}

void Form1::CommitTapeWindow()
{
    const qint64 left = roundHalfEven(parseNumber(Text4[0]));
    const qint64 right = roundHalfEven(parseNumber(Text4[2]));
    std::size_t box = 0;
    for (qint64 cell = left; cell <= right && box < Text1.size(); ++cell, ++box)
        tape[cell] = Text1[box];
}

} // namespace zelvo
