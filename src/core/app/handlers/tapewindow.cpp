#include "base/failure.h"
#include "app/form1.h"
#include "base/numbers.h"

namespace zelvo {

// Box k shows cell (left edge + k). The loops run from the left edge to the
// right edge as the position boxes give them, checking each cell index
// before it is used, so a window reaching past the tape fails at the first
// cell outside it with the earlier boxes already copied.

namespace {

// A position box's text as a cell number, rounded half to even; a number
// beyond any cell stops at +-2^53, far off the tape, which refuses it as any
// other index off it.
qint64 cellNumber(const QString &box)
{
    return roundHalfEven(parseNumber(box));
}

} // namespace

const TapePosition &Form1::position() const
{
    if (Text4 != positionTexts_) {
        position_ = {cellNumber(Text4[0]), cellNumber(Text4[1]), cellNumber(Text4[2])};
        positionTexts_ = Text4;
    }
    return position_;
}

void Form1::setPosition(const TapePosition &position)
{
    position_ = position;
    Text4 = {plainNumber(double(position.left)), plainNumber(double(position.head)),
             plainNumber(double(position.right))};
    positionTexts_ = Text4;
}

void Form1::setHead(qint64 cell)
{
    setPosition({cell - headBox, cell, cell + (cellBoxes - 1 - headBox)});
}

void Form1::moveHead(int delta)
{
    const TapePosition now = position();
    setPosition({now.left + delta, now.head + delta, now.right + delta});
    showWindow();
}

void Form1::RefreshTapeWindow()
{
    if (!showWindow())
        throw Failure("the window reaches past the tape");
}

bool Form1::showWindow()
{
    const TapePosition &window = position();
    std::size_t box = 0;
    for (qint64 cell = window.left; cell <= window.right && box < Text1.size(); ++cell, ++box) {
        if (!Tape::isValid(cell))
            return false;
        Text1[box] = tape[cell];
    }
    return true;
}

// The 33 boxes from the left edge. A failed RUN can leave the window
// reaching past an end of the tape (its head at 10001 or -1): the commit
// then stores the boxes whose cells lie on the tape and never addresses a
// cell outside it.
bool Form1::CommitTapeWindow()
{
    const qint64 left = position().left;
    bool onTape = true;
    for (int box = 0; box < cellBoxes; ++box) {
        if (Tape::isValid(left + box))
            tape.set(left + box, Text1[std::size_t(box)]);
        else
            onTape = false;
    }
    return onTape;
}

} // namespace zelvo
