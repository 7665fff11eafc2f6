#include "windows/auxwindows.h"

#include "base/numbers.h"
#include "windows/gradient.h"

namespace zelvo {

namespace {

constexpr qint32 bandCount = 255;
constexpr qint16 bandStep = 255;

} // namespace

void openOver(AuxWindow &window, int mainLeft, int mainTop, int mainWidth, int mainHeight)
{
    const double left = double(mainLeft) + double(mainWidth) / 2 - double(window.Width) / 2;
    const double top = double(mainTop) + double(mainHeight) / 2 - double(window.Height) / 2;
    window.Left = int(roundHalfEven(double(float(left))));
    window.Top = int(roundHalfEven(double(float(top))));
    GradientFill(window, colours::red.value(), bandCount, bandStep);
    window.visible = true;
    ++window.showCount;
}

} // namespace zelvo
