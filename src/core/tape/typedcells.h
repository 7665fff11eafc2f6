#pragma once

#include <bitset>

namespace zelvo {

class Form1;

// The cell boxes whose text was typed and is not yet on the tape: the box's
// cell lies on the tape and holds something else. The save image, an arrow
// or SAVE stores them; until then RUN, VIEW and EDIT read the tape, not the
// box. Bit k stands for box Text1(k).
std::bitset<33> typedNotStored(const Form1 &form);

} // namespace zelvo
