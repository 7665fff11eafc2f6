#include "tape/lengthmeasure.h"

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

// The presses record absolute cell numbers, so the window may move in
// between.
QString pressLengthCell(LengthMeasure &measure, qint64 cell)
{
    QString caption;
    if (measure.phase == 1) {
        measure.firstCell = toInt16(cell);
        caption = QStringLiteral("LEN = *");
    } else {
        measure.secondCell = toInt16(cell);
        const int length = std::abs(int(measure.firstCell) - int(measure.secondCell)) + 1;
        caption = QStringLiteral("LEN = ") + signedNumber(length);
    }
    measure.phase = qint16(3 - measure.phase);
    return caption;
}

} // namespace zelvo
