#include "app/actions.h"
#include "app/form1.h"
#include "base/numbers.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace zelvo {

namespace {

// A cell number as the 16-bit integer the measure keeps. Cell numbers lie
// far inside that range; anything beyond it is held at the range's ends
// rather than wrapped.
qint16 toInt16(qint64 value)
{
    return qint16(std::clamp<qint64>(value, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()));
}

} // namespace

// The length measure: the first press on a cell box records its cell and
// shows "LEN = *"; the second records the other end and shows how many cells
// the stretch spans, both ends included. The presses record absolute cell
// numbers, so the window may move in between. Any mouse button counts, and
// the box itself is left alone so that typing into it works as usual.
void Form1::Text1_MouseDown(int index)
{
    if (!allowed(*this, Action::MeasureLength))
        return;
    const qint16 cell = toInt16(position().left + index);
    if (lenPhase == 1) {
        lenFirstCell = cell;
        lungo = QStringLiteral("LEN = *");
    } else {
        lenSecondCell = cell;
        const int length = std::abs(int(lenFirstCell) - int(lenSecondCell)) + 1;
        lungo = QStringLiteral("LEN = ") + signedNumber(length);
    }
    lenPhase = qint16(3 - lenPhase);
}

} // namespace zelvo
