#include "picturerenderer.h"

#include <QFont>
#include <QFontDatabase>
#include <QPainter>

namespace zelvo {

namespace {

QColor toQColor(Colour c)
{
    return QColor(c.red, c.green, c.blue);
}

QPointF toPixels(QPointF twips)
{
    return twips / twipsPerPixel;
}

} // namespace

void renderPicture(QPainter &painter, const PictureBox &box)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    const QFont standard = painter.font();
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPixelSize(qMax(8, int(PictureBox::lineHeight / twipsPerPixel) - 2));

    for (const DrawItem &item : box.items()) {
        switch (item.kind) {
        case DrawItem::Kind::Line:
            painter.setPen(QPen(toQColor(item.colour), 1.0));
            painter.drawLine(toPixels(item.from), toPixels(item.to));
            break;
        case DrawItem::Kind::Circle: {
            painter.setPen(QPen(toQColor(item.colour), 1.0));
            painter.setBrush(item.filled ? QBrush(toQColor(item.fill)) : QBrush(Qt::NoBrush));
            const double r = item.radius / twipsPerPixel;
            painter.drawEllipse(toPixels(item.from), r, r);
            painter.setBrush(Qt::NoBrush);
            break;
        }
        case DrawItem::Kind::Point:
            painter.setPen(QPen(toQColor(item.colour), 1.0));
            painter.drawPoint(toPixels(item.from));
            break;
        case DrawItem::Kind::Text: {
            painter.setFont(item.fixedPitch ? fixed : standard);
            painter.setPen(toQColor(item.colour));
            const QPointF topLeft = toPixels(item.from);
            const QFontMetricsF metrics(painter.font());
            painter.drawText(topLeft + QPointF(0, metrics.ascent()), item.text);
            break;
        }
        }
    }
    painter.restore();
}

} // namespace zelvo
