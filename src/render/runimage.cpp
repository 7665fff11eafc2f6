#include "runimage.h"

#include "export.h"

#include <QColor>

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

QString saveRunPicture(const QString &path, const RunPicture &picture, bool stateColours)
{
    QImage image = runImage(picture, stateColours);
    if (image.isNull())
        return QStringLiteral("Nessun passo da disegnare");
    image.setText(QStringLiteral("Title"), QStringLiteral("Storia del nastro"));
    image.setText(QStringLiteral("Description"), runEndText(picture) + QStringLiteral(". ") + rowsKeptText(picture));
    image.setText(QStringLiteral("Legenda"), runLegend(picture));
    return savePng(path, image);
}

} // namespace zelvo
