#pragma once

#include "diagram/layout.h"

class QPainter;

namespace zelvo {

// Twips of the diagram per pixel at zoom 1.
inline constexpr double diagramTwipsPerPixel = 15;

// Paints the laid-out diagram's shapes with painter, whose coordinates are
// the diagram's twips (the caller scales them to its pixels). Every text is
// printed in the box the layout kept for it, made smaller when the font
// would not fit.
void paintDiagram(QPainter &painter, const QList<DiagramShape> &shapes);

// Writes shapes of the laid-out diagram to path, as SVG or PNG by its name
// (export.h): SVG with one unit per diagramTwipsPerPixel twips, PNG with
// two pixels for each unit, sharp enough for slides. Returns the empty
// text, or what went wrong.
QString saveDiagram(const QString &path, const LaidOutDiagram &diagram, const QList<DiagramShape> &shapes);

} // namespace zelvo
