#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QtGlobal>

#include <functional>

class QPainter;

// The entry of the module "svg" (svgwriter.cpp, with Qt SVG): *bytes := the
// SVG document of a size-sized drawing on a white ground, painted by *paint,
// titled *title. False when the painter cannot start.
extern "C" Q_DECL_EXPORT bool zelvo_svg_paint(QByteArray *bytes, QSize size, const QString *title,
                                              const std::function<void(QPainter &)> *paint);
