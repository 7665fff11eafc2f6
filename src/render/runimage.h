#pragma once

#include "pictures/runpicture.h"

#include <QImage>

namespace zelvo {

// The run picture as an image: one pixel per cell and kept row, each cell in
// its symbol's colour, the head's cell in the head colour or, with
// stateColours, in the colour of the state the machine was in.
QImage runImage(const RunPicture &picture, bool stateColours = false);

// The legend of a run picture as lines "colour text" for the PNG's text
// chunk, and the line that says which rows are kept.
QString runLegend(const RunPicture &picture);
QString rowsKeptText(const RunPicture &picture);

} // namespace zelvo
