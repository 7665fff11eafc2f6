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

// One entry of the legend drawn in an exported run picture.
struct RunLegendItem {
    Colour colour;
    QString text;
};

// The colours of the picture and what they mean: the symbols (the empty
// one as "(vuoto)"), then the head, or the head in each state with
// stateColours.
QList<RunLegendItem> runLegendItems(const RunPicture &picture, bool stateColours = false);

// A cell's side in an exported picture: the size asked for unless another
// is given, and the bounds of one.
inline constexpr int defaultCellPixels = 8;
inline constexpr int largestCellPixels = 64;
// Cells take at most this many pixels of an exported picture; beyond, they
// are drawn smaller (one pixel at the least), so that a long run's picture
// still fits in memory.
inline constexpr qint64 largestCellArea = 16'000'000;

// The side of a cell in the exported picture of picture: cell, within its
// bounds, made smaller when the cells would pass largestCellArea.
int exportCellPixels(const RunPicture &picture, int cell);

// Writes the run picture to path for reading: each cell a square of
// exportCellPixels(picture, cell) pixels, a line above it that says how
// the run ended and which rows and cells it shows, a legend of its colours
// below. SVG when the name ends in ".svg" (the cells as rectangles, a row's
// neighbours of one colour as one rectangle), PNG otherwise, with the
// legend and the rows kept also in the file's text chunks. Returns the
// empty text, or what went wrong.
QString saveRunPicture(const QString &path, const RunPicture &picture, bool stateColours = false,
                       int cell = defaultCellPixels);

} // namespace zelvo
