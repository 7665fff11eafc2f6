#pragma once

#include "windows/auxwindow.h"

namespace zelvo {

// Centres window over the main window (its place and size in twips),
// repaints its red bands and shows it (again): a window already open comes
// back to the centre and to the front. MANUALE and AUTORE open theirs so.
void openOver(AuxWindow &window, int mainLeft, int mainTop, int mainWidth, int mainHeight);

} // namespace zelvo
