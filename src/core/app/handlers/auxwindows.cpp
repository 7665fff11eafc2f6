/*
 * Each handler opens one window (form2 or Autore) over the main window's position and size, and
 * does nothing when its action is not allowed.
 */
#include "app/actions.h"
#include "app/form1.h"
#include "windows/auxwindows.h"

namespace zelvo {

void Form1::Man_Click()
{
    if (!allowed(*this, Action::Manual))
        return;
    openOver(form2, Left, Top, Width, Height);
}

void Form1::AUT_Click()
{
    if (!allowed(*this, Action::Author))
        return;
    openOver(Autore, Left, Top, Width, Height);
}

} // namespace zelvo
