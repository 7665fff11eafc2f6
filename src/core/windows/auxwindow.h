#pragma once

#include "app/colour.h"

#include <QList>

namespace zelvo {

// One horizontal band of a painted background, in pixels: rows top .. bottom-1
// across the whole inner width.
struct GradientBand {
    int top = 0;        // first pixel row
    int bottom = 0;     // one past the last pixel row
    Colour colour;      // band colour

    friend bool operator==(const GradientBand &, const GradientBand &) = default;
};

// An auxiliary window (manual, author window, splash tag): its place and
// size in twips, whether it shows, and the banded background painted on it.
struct AuxWindow {
    AuxWindow(int width, int height) : Width(width), Height(height) {}

    int Left = 0;                     // left edge on the screen (twips)
    int Top = 0;                      // top edge on the screen (twips)
    int Width;                        // outer width (twips)
    int Height;                       // outer height (twips)
    bool visible = false;             // shown on the screen
    int showCount = 0;                // times it was asked to show (raises it again)
    QList<GradientBand> background;   // persistent background, painted in bands
};

} // namespace zelvo
