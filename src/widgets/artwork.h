// The program's pictures (icon, head, arrows, save, decorations), drawn with QPainter.
#pragma once

#include <QIcon>
#include <QRectF>

class QCursor;
class QPainter;

namespace zelvo::artwork {

// The program's pictures, drawn with QPainter into the given rectangle
// (logical pixels). Each picture scales to the rectangle it is given.

void paintIcon(QPainter &painter, const QRectF &rect);       // window icon
void paintHead(QPainter &painter, const QRectF &rect);       // read/write head over the head cell
void paintArrow(QPainter &painter, const QRectF &rect, int direction, bool tenCells); // tape moves
void paintSave(QPainter &painter, const QRectF &rect);       // "Salva il nastro"
void paintReel(QPainter &painter, const QRectF &rect);       // decoration: a tape reel
void paintStates(QPainter &painter, const QRectF &rect);     // decoration: two states and a transition
void paintGear(QPainter &painter, const QRectF &rect);       // decoration: a gear wheel
void paintStartUp(QPainter &painter, const QRectF &rect);    // the diagram area's start-up picture

// The window icon at the usual sizes.
QIcon appIcon();

// The mouse cursor over the steps-per-RUN scroll bar: a double arrow over a
// little ruler.
QCursor stepsCursor();

} // namespace zelvo::artwork
