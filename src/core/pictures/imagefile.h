#pragma once

#include <QString>

namespace zelvo {

class Ui;

// The file dialog of "Esporta immagine…": the full path chosen, with ".png"
// added when the name ends neither in ".png" nor in ".svg" (any case), or
// the empty text when the user cancels. The suffix says how the picture is
// written: SVG for ".svg", PNG otherwise.
QString chooseImageFile(Ui &ui);

// The title of the box that says an export failed.
inline const QString exportTitle = QStringLiteral("Esporta immagine");

} // namespace zelvo
