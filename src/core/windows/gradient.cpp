#include "windows/gradient.h"

#include "base/numbers.h"

namespace zelvo {

void GradientFill(AuxWindow &window, qint32 colour, qint32 bandCount, qint16 step)
{
    if (bandCount < 1)
        return;

    const float bandHeight = float(window.innerHeightPixels() / double(bandCount));
    const int right = int(roundHalfEven(window.innerWidthPixels()));

    // Each component is the low eight bits of its part of the colour.
    int red = colour & 0xFF;
    int green = (colour / 256) & 0xFF;
    int blue = (colour / 65536) & 0xFF;
    const int redStep = red > 0 ? step : 0;
    const int greenStep = green > 0 ? step : 0;
    const int blueStep = blue > 0 ? step : 0;

    // A band whose edges round to the same row paints nothing and is not
    // kept, so the list never holds more bands than the window has rows.
    QList<GradientBand> bands;
    int top = 0;
    for (qint64 i = 1; i <= bandCount; ++i) {
        const int bottom = int(roundHalfEven(double(i) * double(bandHeight)));
        if (bottom > top)
            bands.append(GradientBand{top, bottom, right, Colour{red, green, blue}});
        red = (red - redStep) & 0xFF;
        green = (green - greenStep) & 0xFF;
        blue = (blue - blueStep) & 0xFF;
        top = bottom;
    }
    window.background = std::move(bands);
    ++window.paintCount;
}

} // namespace zelvo
