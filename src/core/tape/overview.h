#pragma once

#include "base/picturebox.h"
#include "tape/tape.h"

namespace zelvo {

// VIEW's overview: the 1000 cells around head printed into box, 20 lines
// of 50 cells, each cell's text right after the previous one, in black and
// in the fixed-width font. The section starts 500 cells left of the head
// and is kept on the tape at both ends.
void printOverview(PictureBox &box, const Tape &tape, qint64 head);

} // namespace zelvo
