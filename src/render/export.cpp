#include "export.h"

#include "files/safefile.h"
#include "svgwriter.h"

#ifndef ZELVO_LINKED_MODULES
#include "base/module.h"
#endif

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPainter>

namespace zelvo {

namespace {

QString cannotWrite(const QString &path)
{
    return QStringLiteral("Impossibile scrivere il file %1").arg(QFileInfo(path).absoluteFilePath());
}

// The bytes into path as a whole: the old file stays when writing fails.
QString writeWhole(const QString &path, const QByteArray &bytes)
{
    if (FileProblem problem; !replaceWhole(path, bytes, &problem))
        return problem.kind == FileProblem::Kind::NotRegular ? cannotWrite(path) + QStringLiteral(": ") + problem.reason
                                                             : cannotWrite(path);
    return {};
}

} // namespace

bool isSvgName(const QString &path)
{
    return path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive);
}

QString savePng(const QString &path, const QImage &image)
{
    if (image.isNull())
        return QStringLiteral("L'immagine è troppo grande");
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // Quick compression: the run pictures of long runs are large.
    writer.setQuality(30);
    if (!writer.write(image))
        return cannotWrite(path);
    return writeWhole(path, bytes);
}

QString saveDrawing(const QString &path, QSize size, const std::function<void(QPainter &)> &paint, const QString &title,
                    int pngScale)
{
    size = size.expandedTo(QSize(1, 1));
    if (isSvgName(path)) {
        QByteArray bytes;
#ifdef ZELVO_LINKED_MODULES
        const bool painted = zelvo_svg_paint(&bytes, size, &title, &paint);
#else
        // Qt SVG is loaded the first time a picture is written as SVG.
        QString problem;
        auto *svg = moduleFunction<decltype(zelvo_svg_paint)>("svg", "zelvo_svg_paint", &problem);
        if (!svg)
            return cannotWrite(path) + QStringLiteral(": ") + problem;
        const bool painted = svg(&bytes, size, &title, &paint);
#endif
        if (!painted)
            return cannotWrite(path);
        return writeWhole(path, bytes);
    }
    pngScale = qMax(1, pngScale);
    QImage image(size * pngScale, QImage::Format_RGB32);
    if (image.isNull())
        return QStringLiteral("L'immagine è troppo grande");
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.scale(pngScale, pngScale);
        paint(painter);
    }
    if (!title.isEmpty())
        image.setText(QStringLiteral("Title"), title);
    return savePng(path, image);
}

} // namespace zelvo
