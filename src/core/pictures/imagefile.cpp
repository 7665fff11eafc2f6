#include "pictures/imagefile.h"

#include "base/ui.h"

namespace zelvo {

QString chooseImageFile(Ui &ui)
{
    QString path = ui.saveFileName(QStringLiteral("Immagini PNG o SVG "), QStringLiteral("*.png *.svg"));
    if (path.isEmpty())
        return path;
    if (!path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)
        && !path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive))
        path += QStringLiteral(".png");
    return path;
}

} // namespace zelvo
