#pragma once

#include "base/colour.h"

#include <QList>

namespace zelvo {

// One horizontal band of a painted background, in pixels: rows top .. bottom-1
// across columns 0 .. right-1.
struct GradientBand {
    int top = 0;        // first pixel row
    int bottom = 0;     // one past the last pixel row
    int right = 0;      // one past the last pixel column
    Colour colour;      // band colour

    friend bool operator==(const GradientBand &, const GradientBand &) = default;
};

// An auxiliary window (manual, author window, splash tag): its place and
// size in twips, whether it shows, and the banded background painted on it.
struct AuxWindow {
    AuxWindow(int width, int height) : Width(width), Height(height) {}

    static constexpr int twipsPerPixel = 15;

    int Left = 0;                     // left edge on the screen (twips)
    int Top = 0;                      // top edge on the screen (twips)
    int Width;                        // width (twips)
    int Height;                       // height (twips)
    bool visible = false;             // shown on the screen
    int showCount = 0;                // times it was asked to show (raises it again)
    int paintCount = 0;               // times its background was painted
    QList<GradientBand> background;   // persistent background, painted in bands

    // The drawing surface in pixels. The window's size is its drawing
    // surface: the widgets give it that inner size and let the window
    // manager add the frame around it.
    double innerWidthPixels() const { return double(Width) / twipsPerPixel; }
    double innerHeightPixels() const { return double(Height) / twipsPerPixel; }
};

} // namespace zelvo
