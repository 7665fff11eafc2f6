#include "app/actions.h"
#include "app/form1.h"
#include "tape/lengthmeasure.h"

namespace zelvo {

// The length measure (LEN): a press on a cell box measures from its cell.
// Any mouse button counts, and the box itself is left alone so that typing
// into it works as usual.
void Form1::Text1_MouseDown(int index)
{
    if (!allowed(*this, Action::MeasureLength))
        return;
    LengthMeasure measure{lenPhase, lenFirstCell, lenSecondCell};
    lungo = pressLengthCell(measure, position().left + index);
    lenPhase = measure.phase;
    lenFirstCell = measure.firstCell;
    lenSecondCell = measure.secondCell;
}

} // namespace zelvo
