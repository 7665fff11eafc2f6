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

// The SVG as XML 1.0 can hold it. QSvgGenerator writes texts as they
// are, and a control character (a state named with \x01 or \x07) is no
// character of XML 1.0, not even written as a reference: the file would
// not be well-formed. Each such character, and U+FFFE and U+FFFF, becomes
// U+FFFD, the mark of a character that cannot be shown.
QByteArray xml10(const QByteArray &svg)
{
    static const QByteArray replacement = QStringLiteral("\uFFFD").toUtf8();
    QByteArray out;
    out.reserve(svg.size());
    for (qsizetype i = 0; i < svg.size(); ++i) {
        const uchar c = uchar(svg[i]);
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') {
            out += replacement;
        } else if (c == 0xef && i + 2 < svg.size() && uchar(svg[i + 1]) == 0xbf
                   && (uchar(svg[i + 2]) == 0xbe || uchar(svg[i + 2]) == 0xbf)) {
            out += replacement;
            i += 2;
        } else if (c == '&' && svg.mid(i, 2) == "&#") {
            // A reference to such a character, should one be written so.
            const qsizetype end = svg.indexOf(';', i);
            const bool hex = svg.mid(i, 3) == "&#x";
            bool ok = false;
            const uint code = end > i ? svg.mid(i + (hex ? 3 : 2), end - i - (hex ? 3 : 2)).toUInt(&ok, hex ? 16 : 10) : 0;
            if (ok && ((code < 0x20 && code != '\t' && code != '\n' && code != '\r') || code == 0xfffe || code == 0xffff)) {
                out += replacement;
                i = end;
            } else {
                out += char(c);
            }
        } else {
            out += char(c);
        }
    }
    return out;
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
                    int pngScale, const QList<QPair<QString, QString>> &pngTexts)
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
        return writeWhole(path, xml10(bytes));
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
    for (const auto &[key, value] : pngTexts)
        image.setText(key, value);
    return savePng(path, image);
}

} // namespace zelvo
