// zelvo-run's pictures: --storia (the run picture as PNG) and --diagramma
// (the laid-out diagram as SVG or PNG), drawn without a window.
#pragma once

#include <QString>
#include <QStringList>

namespace zelvo {
class Form1;
}

namespace zelvo::run {

// True when the arguments ask for a picture, so that main() makes an
// application that can draw (on the offscreen platform) instead of a plain
// one. Read before the options are, from the raw arguments.
bool wantsPictures(const QStringList &arguments);

// Draws the run picture of form's machine, up to steps steps, into path
// (SVG for a name ending in ".svg", PNG otherwise), each cell cell pixels
// square (0: the default size). Returns the empty text, or the message of what went wrong.
QString drawRunPicture(const Form1 &form, qint64 steps, int cell, const QString &path);

// Draws the laid-out diagram of form's rule table into path (SVG for a
// name ending in ".svg", PNG otherwise). Returns the empty text, or the
// message of what went wrong.
QString drawDiagram(const Form1 &form, const QString &path);

} // namespace zelvo::run
