#pragma once

#include <QString>
#include <QtGlobal>

namespace zelvo {

// LEN's measure between two presses on cell boxes: which press comes next
// and the cells the presses recorded, as 16-bit numbers.
struct LengthMeasure {
    qint16 phase = 0;        // 1: the next press records the first cell; 2: the second
    qint16 firstCell = 0;    // cell of the first press
    qint16 secondCell = 0;   // cell of the second press
};

// A press on the box of `cell`: the first records it and gives "LEN = *",
// the second records the other end and gives how many cells the stretch
// spans, both ends included. Returns the caption; the measure moves on to
// the other press.
QString pressLengthCell(LengthMeasure &measure, qint64 cell);

} // namespace zelvo
