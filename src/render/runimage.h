#pragma once

#include "pictures/runpicture.h"

#include <QImage>

namespace zelvo {

// The run picture as an image: one pixel per cell and kept row, each cell in
// its symbol's colour, the head's cell in the head colour or, with
// stateColours, in the colour of the state the machine was in.
QImage runImage(const RunPicture &picture, bool stateColours = false);

// The legend of a run picture as lines "colour text", for the PNG's text
// chunk.
QString runLegend(const RunPicture &picture);

// Writes the run picture to path as PNG, its legend and the rows it keeps
// in the file's text chunks. Returns the empty text, or what went wrong.
QString saveRunPicture(const QString &path, const RunPicture &picture, bool stateColours = false);

} // namespace zelvo
