#pragma once

#include "windows/auxwindow.h"

#include <QtGlobal>

namespace zelvo {

// Paints window's background as bandCount horizontal colour bands of equal
// height (in pixels, the band edges rounded half to even), starting from
// colour (red + 256 * green + 65536 * blue). From one band to the next each
// component that starts above 0 drops by step, keeping its low eight bits,
// so 0 - 255 wraps to 1; a component that starts at 0 stays 0. The bands
// that cover at least one pixel row replace the window's background; a
// bandCount below 1 paints nothing.
void GradientFill(AuxWindow &window, qint32 colour = 16711680, qint32 bandCount = 64, qint16 step = 4);

} // namespace zelvo
