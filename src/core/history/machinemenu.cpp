#include "app/actions.h"
#include "app/form1.h"

namespace zelvo {

// Annulla: the machine as it was before its last change. Nothing happens
// while a change is under way (a RUN yielding, a run to the end).
void Form1::Annulla_Click()
{
    if (!allowed(*this, Action::Undo))
        return;
    history.undo(*this);
}

// Ripeti: the machine as it was after the change Annulla took back last.
void Form1::Ripeti_Click()
{
    if (!allowed(*this, Action::Redo))
        return;
    history.redo(*this);
}

} // namespace zelvo
