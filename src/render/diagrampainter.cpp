#include "diagrampainter.h"

#include "export.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>

namespace zelvo {

namespace {

QColor toColor(Colour c)
{
    return QColor(c.red, c.green, c.blue);
}

QPen pen(const DiagramShape &shape)
{
    QPen p(toColor(shape.colour), shape.width);
    p.setJoinStyle(Qt::MiterJoin);
    return p;
}

void paintText(QPainter &painter, const DiagramShape &shape)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    // The font's size in twips, the painter's unit.
    const double scale = 1;
    font.setPixelSize(qMax(1, int(shape.fontSize * scale)));
    const QFontMetricsF metrics(font);
    double fit = 1;
    const double width = metrics.horizontalAdvance(shape.text) / scale;
    if (width > shape.box.width() && width > 0)
        fit = shape.box.width() / width;
    const double height = metrics.height() / scale * fit;
    if (height > shape.box.height() && height > 0)
        fit *= shape.box.height() / height;
    painter.save();
    painter.translate(shape.box.center());
    painter.scale(fit / scale, fit / scale);
    painter.setFont(font);
    painter.setPen(toColor(shape.colour));
    const QSizeF room = shape.box.size() * (scale / fit);
    painter.drawText(QRectF(-room.width() / 2, -room.height() / 2, room.width(), room.height()), Qt::AlignCenter,
                     shape.text);
    painter.restore();
}

} // namespace

void paintDiagram(QPainter &painter, const QList<DiagramShape> &shapes)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    for (const DiagramShape &shape : shapes) {
        switch (shape.kind) {
        case DiagramShape::Kind::Ellipse:
            painter.setPen(pen(shape));
            painter.setBrush(shape.filled ? QBrush(toColor(shape.fill)) : QBrush(Qt::NoBrush));
            painter.drawEllipse(shape.points.value(0), shape.rx, shape.ry);
            break;
        case DiagramShape::Kind::Curve: {
            if (shape.points.isEmpty())
                break;
            QPainterPath path(shape.points[0]);
            for (qsizetype i = 1; i + 2 < shape.points.size(); i += 3)
                path.cubicTo(shape.points[i], shape.points[i + 1], shape.points[i + 2]);
            painter.setPen(pen(shape));
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(path);
            break;
        }
        case DiagramShape::Kind::Polygon:
            painter.setPen(pen(shape));
            painter.setBrush(shape.filled ? QBrush(toColor(shape.fill)) : QBrush(Qt::NoBrush));
            painter.drawPolygon(QPolygonF(shape.points));
            break;
        case DiagramShape::Kind::Text:
            paintText(painter, shape);
            break;
        }
    }
    painter.restore();
}

QString saveDiagram(const QString &path, const LaidOutDiagram &diagram, const QList<DiagramShape> &shapes)
{
    const QSize size(int(std::ceil(diagram.size.width() / diagramTwipsPerPixel)),
                     int(std::ceil(diagram.size.height() / diagramTwipsPerPixel)));
    return saveDrawing(
        path, size,
        [&](QPainter &painter) {
            painter.scale(1 / diagramTwipsPerPixel, 1 / diagramTwipsPerPixel);
            paintDiagram(painter, shapes);
        },
        QStringLiteral("Diagramma"), 2);
}

} // namespace zelvo
