// The SVG writer of saveDrawing (export.cpp), built as the module "svg" so
// that the program loads Qt SVG only when it first writes a picture as SVG.

#include "svgwriter.h"

#include <QBuffer>
#include <QPainter>
#include <QSvgGenerator>

bool zelvo_svg_paint(QByteArray *bytes, QSize size, const QString *title, const std::function<void(QPainter &)> *paint)
{
    QBuffer buffer(bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(size);
    generator.setViewBox(QRect(QPoint(0, 0), size));
    generator.setTitle(*title);
    generator.setDescription(QStringLiteral("Zelvo Pro"));
    QPainter painter;
    if (!painter.begin(&generator))
        return false;
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    (*paint)(painter);
    painter.end();
    return true;
}
