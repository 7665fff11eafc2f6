#include "app/actions.h"
#include "app/form1.h"

#include "base/numbers.h"
#include "windows/gradient.h"

namespace zelvo {

namespace {

constexpr qint32 bandCount = 255;
constexpr qint16 bandStep = 255;

// Centres window over the main window, repaints its red bands and shows it
// (again): a window already open comes back to the centre and to the front.
void openOver(const Form1 &main, AuxWindow &window)
{
    const double left = double(main.Left) + double(main.Width) / 2 - double(window.Width) / 2;
    const double top = double(main.Top) + double(main.Height) / 2 - double(window.Height) / 2;
    window.Left = int(roundHalfEven(double(float(left))));
    window.Top = int(roundHalfEven(double(float(top))));
    GradientFill(window, colours::red.value(), bandCount, bandStep);
    window.visible = true;
    ++window.showCount;
}

} // namespace

void Form1::Man_Click()
{
    if (!allowed(*this, Action::Manual))
        return;
    openOver(*this, form2);
}

void Form1::AUT_Click()
{
    if (!allowed(*this, Action::Author))
        return;
    openOver(*this, Autore);
}

} // namespace zelvo
