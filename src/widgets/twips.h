// Twips to pixels and the model's colours to QColor: the one adapter between the two.
#pragma once

#include "base/colour.h"

#include <QColor>
#include <QPointF>
#include <QRect>

namespace zelvo {

// The one adapter between the program's own units and Qt's: places and
// sizes in twips become pixels, colours become QColor. Every widget, the
// picture renderer and the auxiliary windows convert through it, so one
// place decides the rounding.

// Twips per pixel on a screen of 96 dots per inch: 15 twips make a pixel.
inline constexpr double twipsPerPixel = 15.0;

// A length or coordinate in twips as whole pixels, to the nearest pixel
// (halves away from zero; twips that are whole numbers never fall on a half).
inline int pixels(double twips)
{
    return qRound(twips / twipsPerPixel);
}

// A point in twips as a point in pixels, unrounded, for drawing.
inline QPointF pixelsF(QPointF twips)
{
    return twips / twipsPerPixel;
}

// Pixels back as whole twips.
inline int twips(double pixels)
{
    return qRound(pixels * twipsPerPixel);
}

// A rectangle given as left, top, width and height in twips.
struct TwipsRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

inline QRect toPixels(TwipsRect r)
{
    return QRect(pixels(r.left), pixels(r.top), pixels(r.width), pixels(r.height));
}

inline QRect twipsRect(int left, int top, int width, int height)
{
    return toPixels(TwipsRect{left, top, width, height});
}

inline QColor toQColor(Colour c)
{
    return QColor(c.red, c.green, c.blue);
}

} // namespace zelvo
