#include "app/actions.h"
#include "app/form1.h"
#include "tape/overview.h"

namespace zelvo {

// VIEW: the tape around the head into the diagram box. It shows the tape
// as last committed.
void Form1::Command9_Click()
{
    if (!allowed(*this, Action::Overview))
        return;
    printOverview(Picture1, tape, head());
}

} // namespace zelvo
