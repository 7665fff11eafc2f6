#pragma once

#include "windows/auxwindow.h"

#include <QtGlobal>

namespace zelvo {

// Paints window's background as horizontal colour bands, starting from
// colour (red + 256 * green + 65536 * blue), each component dropping by
// step (modulo 256) from one band to the next.
void GradientFill(AuxWindow &window, qint32 colour = 16711680, qint32 bandCount = 64, qint16 step = 4);

} // namespace zelvo
