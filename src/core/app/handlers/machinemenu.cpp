#include "app/actions.h"
#include "app/form1.h"

namespace zelvo {

// Annulla: the machine as it was before its last change. Typing not yet part
// of a change becomes one first, so Annulla takes back the typing before
// anything else. Nothing happens while a change is under way (a RUN
// yielding, a run to the end).
void Form1::Annulla_Click()
{
    if (!allowed(*this, Action::Undo))
        return;
    history.recordTyping(*this);
    history.undo(*this);
}

// Ripeti: the machine as it was after the change Annulla took back last.
// Typing since then is a new change, which forgets what could be redone:
// Ripeti keeps the typing rather than writing over it.
void Form1::Ripeti_Click()
{
    if (!allowed(*this, Action::Redo))
        return;
    history.recordTyping(*this);
    history.redo(*this);
}

} // namespace zelvo
