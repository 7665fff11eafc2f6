/*
 * Records each drawing call as a DrawItem in the box's display list and keeps the current point
 * that later calls start from. Lines, circles and points close any open print line; print alone
 * may extend the last text item instead of adding one.
 */
#include "base/picturebox.h"

namespace zelvo {

void PictureBox::cls()
{
    items_.clear();
    currentX = 0;
    currentY = 0;
    continuing_ = false;
}

void PictureBox::line(double x1, double y1, double x2, double y2)
{
    line(x1, y1, x2, y2, foreColor);
}

void PictureBox::line(double x1, double y1, double x2, double y2, Colour colour)
{
    DrawItem item;
    item.kind = DrawItem::Kind::Line;
    item.from = {x1, y1};
    item.to = {x2, y2};
    item.colour = colour;
    items_.append(item);
    currentX = x2;
    currentY = y2;
    continuing_ = false;
}

void PictureBox::circle(double x, double y, double radius, Colour outline)
{
    DrawItem item;
    item.kind = DrawItem::Kind::Circle;
    item.from = {x, y};
    item.radius = radius;
    item.colour = outline;
    // Fill style and colour are copied at drawing time, so changing them later leaves earlier
    // circles as they were.
    item.filled = fillStyle == FillStyle::Solid;
    item.fill = fillColor;
    items_.append(item);
    currentX = x;
    currentY = y;
    continuing_ = false;
}

void PictureBox::pset(double x, double y)
{
    DrawItem item;
    item.kind = DrawItem::Kind::Point;
    item.from = {x, y};
    item.colour = foreColor;
    items_.append(item);
    currentX = x;
    currentY = y;
    continuing_ = false;
}

void PictureBox::print(const QString &text, bool endLine)
{
    // Joining needs the same colour and pitch: print("a", false) then print("b") gives one item
    // "ab".
    if (continuing_ && !items_.isEmpty() && items_.last().kind == DrawItem::Kind::Text
        && items_.last().colour == foreColor && items_.last().fixedPitch == fixedPitch) {
        items_.last().text += text;
    } else {
        DrawItem item;
        item.kind = DrawItem::Kind::Text;
        item.from = {currentX, currentY};
        item.colour = foreColor;
        item.text = text;
        item.fixedPitch = fixedPitch;
        items_.append(item);
    }
    continuing_ = !endLine;
    if (endLine) {
        currentX = 0;
        // From y 0, two ended lines put the next text at y 390.
        currentY += lineHeight;
    }
}

} // namespace zelvo
