#include "runimage.h"

#include "export.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace zelvo {

namespace {

QRgb rgb(Colour c)
{
    return qRgb(c.red, c.green, c.blue);
}

} // namespace

QImage runImage(const RunPicture &picture, bool stateColours)
{
    if (picture.rows() == 0 || picture.columns <= 0)
        return {};
    // An 8-bit image with a colour table when the symbols and head colours
    // fit one: a quarter of the memory, and the PNG is written faster.
    QList<QRgb> table;
    for (const Colour &c : picture.symbolColours)
        table.append(rgb(c));
    const int headIndex = int(table.size());
    if (stateColours) {
        for (const Colour &c : picture.stateColours)
            table.append(rgb(c));
    } else {
        table.append(rgb(headColour));
    }
    auto headOf = [&](int row) {
        return stateColours ? headIndex + int(picture.rowStates[std::size_t(row)]) : headIndex;
    };

    if (table.size() <= 256) {
        QImage image(picture.columns, picture.rows(), QImage::Format_Indexed8);
        if (image.isNull())
            return {};
        image.setColorTable(table);
        for (int r = 0; r < picture.rows(); ++r) {
            uchar *line = image.scanLine(r);
            const quint16 *cells = picture.cells.data() + std::size_t(r) * std::size_t(picture.columns);
            for (int c = 0; c < picture.columns; ++c)
                line[c] = uchar(cells[c]);
            line[picture.headColumn(r)] = uchar(headOf(r));
        }
        return image;
    }
    QImage image(picture.columns, picture.rows(), QImage::Format_RGB32);
    if (image.isNull())
        return {};
    for (int r = 0; r < picture.rows(); ++r) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(r));
        const quint16 *cells = picture.cells.data() + std::size_t(r) * std::size_t(picture.columns);
        for (int c = 0; c < picture.columns; ++c)
            line[c] = table[cells[c]];
        line[picture.headColumn(r)] = table[headOf(r)];
    }
    return image;
}

QString runLegend(const RunPicture &picture)
{
    QStringList lines;
    for (int s = 0; s < picture.symbols.size(); ++s)
        lines.append(QColor(rgb(picture.symbolColours[s])).name() + u' ' + picture.symbols[s]);
    lines.append(QColor(rgb(headColour)).name() + QStringLiteral(" testina"));
    return lines.join(u'\n');
}

QList<RunLegendItem> runLegendItems(const RunPicture &picture, bool stateColours)
{
    QList<RunLegendItem> items;
    for (int s = 0; s < picture.symbols.size(); ++s)
        items.append({picture.symbolColours[s], picture.symbols[s].isEmpty() ? QStringLiteral("(vuoto)") : picture.symbols[s]});
    if (stateColours) {
        for (int s = 0; s < picture.states.size(); ++s)
            items.append({picture.stateColours[s], QStringLiteral("testina nello stato ") + picture.states[s]});
    } else {
        items.append({headColour, QStringLiteral("testina")});
    }
    return items;
}

int exportCellPixels(const RunPicture &picture, int cell)
{
    cell = std::clamp(cell, 1, largestCellPixels);
    const qint64 cells = qint64(picture.rows()) * qint64(qMax(1, picture.columns));
    if (cells > 0 && cells * cell * cell > largestCellArea)
        cell = qMax(1, int(std::sqrt(double(largestCellArea) / double(cells))));
    return cell;
}

namespace {

// The legend drawn: at most this many entries, then how many more.
constexpr int legendShown = 64;
constexpr int margin = 8;          // pixels around and between the parts
constexpr int legendGap = 16;      // pixels between two entries of a line
constexpr int narrowest = 360;     // the caption and legend are at least this wide

// Where the parts of an exported run picture go, in pixels.
struct RunLayout {
    int cell = 1;
    QFont font;
    QString caption;
    QRect captionBox;
    QRect cells;
    QList<RunLegendItem> items;
    QList<QRect> swatches;         // item by item
    QList<QPoint> texts;           // the baseline's start of each item's text
    QString more;                  // "… e altri N" when the legend was cut, else empty
    QPoint morePoint;
    QSize size;
};

RunLayout layOut(const RunPicture &picture, bool stateColours, int cell)
{
    RunLayout l;
    l.cell = exportCellPixels(picture, cell);
    l.font.setFamily(QStringLiteral("sans-serif"));
    l.font.setPixelSize(12);
    const QFontMetrics metrics(l.font);
    const int lineHeight = metrics.height();
    const int cellsWidth = picture.columns * l.cell;
    const int width = qMax(cellsWidth, narrowest);

    l.caption = QStringLiteral("Storia del nastro: ") + runEndText(picture) + QStringLiteral(". ") + rowsKeptText(picture)
                + QStringLiteral(", celle da %1 a %2.").arg(picture.firstCell).arg(picture.firstCell + picture.columns - 1);
    l.captionBox = metrics.boundingRect(QRect(margin, margin, width, 10000), Qt::TextWordWrap, l.caption);
    l.captionBox.setWidth(width);
    l.cells = QRect(margin, l.captionBox.bottom() + 1 + margin, cellsWidth, picture.rows() * l.cell);

    l.items = runLegendItems(picture, stateColours);
    if (l.items.size() > legendShown) {
        l.more = QStringLiteral("\u2026 e altri %1").arg(l.items.size() - legendShown);
        l.items.resize(legendShown);
    }
    int x = margin;
    int y = l.cells.bottom() + 1 + margin;
    const int swatch = lineHeight - 4;
    auto place = [&](int itemWidth) {
        if (x > margin && x + itemWidth > margin + width) {
            x = margin;
            y += lineHeight + 2;
        }
        const QPoint at(x, y);
        x += itemWidth + legendGap;
        return at;
    };
    for (const RunLegendItem &item : std::as_const(l.items)) {
        const QPoint at = place(swatch + 4 + metrics.horizontalAdvance(item.text));
        l.swatches.append(QRect(at.x(), at.y() + 2, swatch, swatch));
        l.texts.append(QPoint(at.x() + swatch + 4, at.y() + metrics.ascent()));
    }
    if (!l.more.isEmpty()) {
        const QPoint at = place(metrics.horizontalAdvance(l.more));
        l.morePoint = QPoint(at.x(), at.y() + metrics.ascent());
    }
    l.size = QSize(width + 2 * margin, y + lineHeight + margin);
    return l;
}

QColor toColor(Colour c)
{
    return QColor(c.red, c.green, c.blue);
}

// The cells as rectangles, a row's neighbours of one colour as one, and
// the rectangles of each colour drawn together.
void paintCellShapes(QPainter &painter, const QImage &image, const RunLayout &l)
{
    QHash<QRgb, QList<QRect>> byColour;
    QList<QRgb> order;
    for (int r = 0; r < image.height(); ++r) {
        int c = 0;
        while (c < image.width()) {
            const QRgb colour = image.pixel(c, r);
            int end = c + 1;
            while (end < image.width() && image.pixel(end, r) == colour)
                ++end;
            auto found = byColour.find(colour);
            if (found == byColour.end()) {
                order.append(colour);
                found = byColour.insert(colour, {});
            }
            found->append(QRect(l.cells.left() + c * l.cell, l.cells.top() + r * l.cell, (end - c) * l.cell, l.cell));
            c = end;
        }
    }
    painter.setPen(Qt::NoPen);
    for (const QRgb colour : std::as_const(order)) {
        painter.setBrush(QColor(colour));
        painter.drawRects(byColour.value(colour));
    }
}

void paintRun(QPainter &painter, const QImage &image, const RunLayout &l, bool shapes)
{
    painter.setFont(l.font);
    painter.setPen(Qt::black);
    painter.drawText(l.captionBox, Qt::TextWordWrap, l.caption);
    if (shapes) {
        paintCellShapes(painter, image, l);
    } else {
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(l.cells, image);
    }
    for (int i = 0; i < l.items.size(); ++i) {
        painter.setPen(QColor(96, 96, 96));
        painter.setBrush(toColor(l.items[i].colour));
        painter.drawRect(l.swatches[i].adjusted(0, 0, -1, -1));
        painter.setPen(Qt::black);
        painter.drawText(l.texts[i], l.items[i].text);
    }
    if (!l.more.isEmpty())
        painter.drawText(l.morePoint, l.more);
}

} // namespace

QString saveRunPicture(const QString &path, const RunPicture &picture, bool stateColours, int cell)
{
    const QImage image = runImage(picture, stateColours);
    if (image.isNull())
        return QStringLiteral("Nessun passo da disegnare");
    const RunLayout l = layOut(picture, stateColours, cell);
    const bool svg = isSvgName(path);
    return saveDrawing(
        path, l.size, [&](QPainter &painter) { paintRun(painter, image, l, svg); },
        QStringLiteral("Storia del nastro"), 1,
        {{QStringLiteral("Description"), runEndText(picture) + QStringLiteral(". ") + rowsKeptText(picture)},
         {QStringLiteral("Legenda"), runLegend(picture)}});
}

} // namespace zelvo
