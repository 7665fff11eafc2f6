#pragma once

#include "tape/tape.h"

#include <QString>

#include <array>
#include <bitset>

namespace zelvo {

// The cell boxes whose text was typed and is not yet on the tape: the box's
// cell lies on the tape and holds something else. The save image, an arrow
// or SAVE stores them; until then RUN, VIEW and EDIT read the tape, not the
// box. Bit k stands for box k, whose cell is left + k.
std::bitset<33> typedNotStored(const Tape &tape, qint64 left, const std::array<QString, 33> &boxes);

} // namespace zelvo
