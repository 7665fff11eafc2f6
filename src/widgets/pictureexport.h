#pragma once

#include <QSize>

class QFont;

namespace zelvo {

class PictureBox;
class Ui;

// "Esporta immagine…" of the diagram box: asks for a file and writes what
// the box shows (CALCOLA's diagram or VIEW's overview) as SVG or PNG,
// pixels by pixels large, its texts in font. A failure is told in a box.
void exportPictureBox(Ui &ui, const PictureBox &box, QSize pixels, const QFont &font);

} // namespace zelvo
