#include "pictureexport.h"

#include "base/picturebox.h"
#include "base/ui.h"
#include "export.h"
#include "picturerenderer.h"
#include "pictures/imagefile.h"

#include <QFont>
#include <QPainter>

namespace zelvo {

void exportPictureBox(Ui &ui, const PictureBox &box, QSize pixels, const QFont &font)
{
    const QString path = chooseImageFile(ui);
    if (path.isEmpty())
        return;
    const QString title = box.fixedPitch || (!box.items().isEmpty() && box.items().constFirst().fixedPitch)
                              ? QStringLiteral("Sezione di nastro")
                              : QStringLiteral("Diagramma degli stati");
    const QString error = saveDrawing(
        path, pixels,
        [&](QPainter &painter) {
            painter.setFont(font);
            renderPicture(painter, box);
        },
        title);
    if (!error.isEmpty())
        ui.messageBox(error, exportTitle, Ui::Buttons::Ok);
}

} // namespace zelvo
