#pragma once

#include "app/picturebox.h"
#include "twips.h"

class QPainter;

namespace zelvo {

// Paints a picture box's display list with painter, whose coordinates are
// logical pixels (the painter's device takes care of the pixel ratio).
// Lines and outlines are one pixel wide and antialiased; texts are printed
// in the painter's font (on the box's widget, the box's own font).
void renderPicture(QPainter &painter, const PictureBox &box);

} // namespace zelvo
