#include "tape/overview.h"

namespace zelvo {

namespace {

constexpr int overviewLines = 20;        // lines of the overview
constexpr int overviewColumns = 50;      // cells per line
constexpr int cellsBeforeHead = 500;     // cells shown left of the head

} // namespace

void printOverview(PictureBox &box, const Tape &tape, qint64 head)
{
    box.picture = PictureBox::Picture::None;
    box.cls();
    box.foreColor = colours::black;
    box.fixedPitch = true;

    qint64 first = head - cellsBeforeHead;
    constexpr int sectionCells = overviewLines * overviewColumns;
    if (first < Tape::firstCell)
        first = Tape::firstCell;
    if (first + sectionCells - 1 > Tape::lastCell)
        first = Tape::lastCell - (sectionCells - 1);

    for (int line = 0; line < overviewLines; ++line) {
        for (int column = 0; column < overviewColumns; ++column)
            box.print(tape[first++], false);
        box.print(QString(), true);
    }

    // Only the overview prints in the fixed-width font; the diagram's labels
    // keep the box's standard one.
    box.fixedPitch = false;
}

} // namespace zelvo
