#include "pictures/imagefile.h"

#include "base/ui.h"

namespace zelvo {

// One filter a kind of picture, in the folder of the last machine file but
// without its name: the dialog used to offer "somma.pro" and write
// "somma.pro.png". A name without ".png" or ".svg" takes the filter's.
QString chooseImageFile(Ui &ui)
{
    int chosen = 0;
    QString path = ui.chooseFile(true, {QStringLiteral("Immagine PNG (*.png)"), QStringLiteral("Immagine SVG (*.svg)")},
                                 &chosen);
    if (path.isEmpty())
        return path;
    if (!path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)
        && !path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive))
        path += chosen == 1 ? QStringLiteral(".svg") : QStringLiteral(".png");
    return path;
}

} // namespace zelvo
