#pragma once

#include <QList>
#include <QPair>
#include <QSize>
#include <QString>

#include <functional>

class QImage;
class QPainter;

namespace zelvo {

// Writes a drawing to path: SVG when the name ends in ".svg" (any case),
// PNG otherwise. paint draws with the painter's unit one pixel of a
// size-sized picture on a white ground; SVG keeps it as shapes and texts,
// PNG has pngScale pixels for each of the drawing's, and pngTexts (key,
// value) as its text chunks beside the title. Returns the empty text, or
// what went wrong in the program's words.
QString saveDrawing(const QString &path, QSize size, const std::function<void(QPainter &)> &paint,
                    const QString &title = QString(), int pngScale = 1,
                    const QList<QPair<QString, QString>> &pngTexts = {});

// Writes image to path as PNG, the texts as its text chunks (key, value).
QString savePng(const QString &path, const QImage &image);

bool isSvgName(const QString &path);

} // namespace zelvo
