#include "app/actions.h"
#include "app/form1.h"

namespace zelvo {

namespace {

constexpr int overviewLines = 20;        // lines of the overview
constexpr int overviewColumns = 50;      // cells per line
constexpr int cellsBeforeHead = 500;     // cells shown left of the head

} // namespace

// VIEW: prints the 1000 cells around the head into the diagram box, 20 lines
// of 50 cells, each cell's text right after the previous one, in black and in
// the fixed-width font. The section starts 500 cells left of the head and is
// kept on the tape at both ends. It shows the tape as last committed.
void Form1::Command9_Click()
{
    if (!allowed(*this, Action::Overview))
        return;
    Picture1.picture = PictureBox::Picture::None;
    Picture1.cls();
    Picture1.foreColor = colours::black;
    Picture1.fixedPitch = true;

    qint64 first = head() - cellsBeforeHead;
    constexpr int sectionCells = overviewLines * overviewColumns;
    if (first < Tape::firstCell)
        first = Tape::firstCell;
    if (first + sectionCells - 1 > Tape::lastCell)
        first = Tape::lastCell - (sectionCells - 1);

    for (int line = 0; line < overviewLines; ++line) {
        for (int column = 0; column < overviewColumns; ++column)
            Picture1.print(tape[first++], false);
        Picture1.print(QString(), true);
    }

    // Only the overview prints in the fixed-width font; the diagram's labels
    // keep the box's standard one.
    Picture1.fixedPitch = false;
}

} // namespace zelvo
