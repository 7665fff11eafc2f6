// The program's pictures (icon, head, arrows, save, decorations), drawn with QPainter.
#include "artwork.h"

#include <QCursor>
#include <QFont>
#include <QFontInfo>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRadialGradient>

#include <cmath>
#include <numbers>

namespace zelvo::artwork {

namespace {

// Draws in a square design grid of `grid` units mapped onto rect.
class Grid {
public:
    Grid(QPainter &painter, const QRectF &rect, double grid) : painter_(painter)
    {
        painter_.save();
        painter_.setRenderHint(QPainter::Antialiasing, true);
        painter_.translate(rect.topLeft());
        painter_.scale(rect.width() / grid, rect.height() / grid);
    }
    ~Grid() { painter_.restore(); }
    Grid(const Grid &) = delete;
    Grid &operator=(const Grid &) = delete;

private:
    QPainter &painter_;
};

const QColor tapeInk(30, 30, 30);
const QColor headRed(200, 30, 30);
const QColor arrowBlue(20, 70, 170);

// A downward-pointing head with its body centred on x, spanning top..bottom.
void drawHeadShape(QPainter &p, double x, double top, double bottom, double halfWidth)
{
    const double body = top + (bottom - top) * 0.5;
    QPainterPath path;
    path.moveTo(x - halfWidth, top);
    path.lineTo(x + halfWidth, top);
    path.lineTo(x + halfWidth, body);
    path.lineTo(x, bottom);
    path.lineTo(x - halfWidth, body);
    path.closeSubpath();
    QLinearGradient shade(x - halfWidth, 0, x + halfWidth, 0);
    shade.setColorAt(0, QColor(235, 70, 60));
    shade.setColorAt(1, QColor(150, 15, 15));
    p.setPen(QPen(QColor(90, 0, 0), 1));
    p.setBrush(shade);
    p.drawPath(path);
}

// A centred text of `pixels` pixels, in `font` drawn larger or smaller.
// The start-up picture's two sizes are both the window's bold font scaled:
// the window has that face ready, and each font size of its own would be
// a face to find and open, the larger share of the picture's cost.
void drawScaledText(QPainter &p, const QRectF &box, const QString &text, const QFont &font, double pixels)
{
    const double k = pixels / QFontInfo(font).pixelSize();
    p.save();
    p.translate(box.center());
    p.scale(k, k);
    p.drawText(QRectF(-box.width() / (2 * k), -box.height() / (2 * k), box.width() / k, box.height() / k),
               Qt::AlignCenter, text);
    p.restore();
}

// A strip of tape cells from left to right at top with the given height,
// their symbols `pixels` pixels high in `font` scaled.
void drawTape(QPainter &p, double left, double top, double cellWidth, double height,
              const QString &symbols, int highlighted, const QFont &font, double pixels)
{
    for (int i = 0; i < symbols.size(); ++i) {
        const QRectF cell(left + i * cellWidth, top, cellWidth, height);
        p.setPen(QPen(QColor(90, 90, 90), 1));
        p.setBrush(i == highlighted ? QColor(255, 244, 200) : QColor(Qt::white));
        p.drawRect(cell);
        p.setPen(tapeInk);
        drawScaledText(p, cell, symbols.mid(i, 1), font, pixels);
    }
}

} // namespace

void paintIcon(QPainter &p, const QRectF &rect)
{
    Grid grid(p, rect, 64);
    QLinearGradient sky(0, 0, 0, 64);
    sky.setColorAt(0, QColor(40, 110, 170));
    sky.setColorAt(1, QColor(15, 55, 100));
    p.setPen(Qt::NoPen);
    p.setBrush(sky);
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 10, 10);
    // The tape: five cells, the middle one under the head.
    for (int i = 0; i < 5; ++i) {
        const QRectF cell(7 + i * 10, 36, 10, 14);
        p.setPen(QPen(QColor(60, 60, 60), 1));
        p.setBrush(i == 2 ? QColor(255, 230, 120) : QColor(Qt::white));
        p.drawRect(cell);
    }
    p.setPen(QPen(tapeInk, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(32, 39.5), QPointF(32, 46.5));
    drawHeadShape(p, 32, 12, 33, 8);
}

void paintHead(QPainter &p, const QRectF &rect)
{
    Grid grid(p, rect, 32);
    // The carriage the head hangs from, then the head pointing at the cell.
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.setBrush(QColor(110, 110, 120));
    p.drawRoundedRect(QRectF(6.5, 1.5, 19, 6), 2, 2);
    p.setBrush(QColor(0, 200, 0));
    p.drawEllipse(QPointF(22, 4.5), 1.5, 1.5);
    drawHeadShape(p, 16, 8, 30, 8);
}

void paintArrow(QPainter &p, const QRectF &rect, int direction, bool tenCells)
{
    Grid grid(p, rect, 32);
    if (direction < 0) {
        p.translate(32, 0);
        p.scale(-1, 1);
    }
    QLinearGradient shade(0, 8, 0, 24);
    shade.setColorAt(0, QColor(90, 150, 235));
    shade.setColorAt(1, arrowBlue);
    p.setPen(QPen(QColor(10, 35, 90), 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(shade);
    if (tenCells) {
        // Two heads one after the other: the long jump.
        for (double x : {6.0, 16.0}) {
            QPolygonF head{{x, 8}, {x + 11, 16}, {x, 24}};
            p.drawPolygon(head);
        }
    } else {
        QPolygonF arrow{{6, 13}, {15, 13}, {15, 7}, {26, 16}, {15, 25}, {15, 19}, {6, 19}};
        p.drawPolygon(arrow);
    }
}

void paintSave(QPainter &p, const QRectF &rect)
{
    Grid grid(p, rect, 32);
    // A diskette: body, metal shutter and paper label.
    QPainterPath body;
    body.moveTo(6, 5);
    body.lineTo(23, 5);
    body.lineTo(27, 9);
    body.lineTo(27, 27);
    body.lineTo(6, 27);
    body.closeSubpath();
    p.setPen(QPen(QColor(10, 20, 60), 1));
    p.setBrush(QColor(40, 60, 140));
    p.drawPath(body);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 205, 215));
    p.drawRect(QRectF(10, 5.5, 11, 7));
    p.setBrush(QColor(40, 60, 140));
    p.drawRect(QRectF(17, 7, 2.5, 4));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9, 16, 15, 10));
    p.setPen(QPen(QColor(150, 150, 170), 0.8));
    p.drawLine(QPointF(11, 19.5), QPointF(22, 19.5));
    p.drawLine(QPointF(11, 22.5), QPointF(22, 22.5));
}

void paintReel(QPainter &p, const QRectF &rect)
{
    Grid grid(p, rect, 32);
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(QColor(170, 175, 185));
    p.drawEllipse(QPointF(16, 16), 13, 13);
    p.setBrush(QColor(120, 85, 50));
    p.drawEllipse(QPointF(16, 16), 9, 9);
    p.setBrush(QColor(230, 230, 235));
    p.drawEllipse(QPointF(16, 16), 3.5, 3.5);
    p.setPen(QPen(QColor(60, 60, 60), 1.2));
    for (int k = 0; k < 3; ++k) {
        const double a = k * 2 * std::numbers::pi / 3;
        p.drawLine(QPointF(16 + 3.5 * std::cos(a), 16 + 3.5 * std::sin(a)),
                   QPointF(16 + 12 * std::cos(a), 16 + 12 * std::sin(a)));
    }
}

void paintStates(QPainter &p, const QRectF &rect)
{
    Grid grid(p, rect, 32);
    p.setPen(QPen(QColor(0, 100, 0), 1.4));
    p.setBrush(Qt::NoBrush);
    QPainterPath arc;
    arc.moveTo(10, 11);
    arc.quadTo(16, 3, 22, 11);
    p.drawPath(arc);
    p.setBrush(QColor(0, 100, 0));
    p.drawPolygon(QPolygonF{{22.8, 12}, {19.5, 10.5}, {23, 8.5}});
    // The two states, the first one current.
    const QPointF centres[] = {{9, 19}, {23, 19}};
    for (int i = 0; i < 2; ++i) {
        p.setPen(QPen(QColor(20, 20, 120), 1.2));
        p.setBrush(QColor(255, 255, 210));
        p.drawEllipse(centres[i], 6, 6);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 20, 120));
    p.drawEllipse(centres[0], 2.2, 2.2);
}

void paintGear(QPainter &p, const QRectF &rect)
{
    Grid grid(p, rect, 32);
    QPainterPath gear;
    const int teeth = 8;
    for (int k = 0; k < teeth * 2; ++k) {
        const double a0 = (k - 0.5) * std::numbers::pi / teeth;
        const double a1 = (k + 0.5) * std::numbers::pi / teeth;
        const double r = (k % 2 == 0) ? 13.5 : 10.5;
        const QPointF from(16 + r * std::cos(a0), 16 + r * std::sin(a0));
        const QPointF to(16 + r * std::cos(a1), 16 + r * std::sin(a1));
        if (k == 0)
            gear.moveTo(from);
        else
            gear.lineTo(from);
        gear.lineTo(to);
    }
    gear.closeSubpath();
    gear.addEllipse(QPointF(16, 16), 4, 4);
    gear.setFillRule(Qt::OddEvenFill);
    QRadialGradient shade(QPointF(13, 12), 16);
    shade.setColorAt(0, QColor(235, 235, 240));
    shade.setColorAt(1, QColor(120, 125, 135));
    p.setPen(QPen(QColor(60, 60, 70), 1));
    p.setBrush(shade);
    p.drawPath(gear);
}

void paintStartUp(QPainter &p, const QRectF &rect)
{
    // Designed on a 333 x 325 grid, the inside of the diagram area.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.translate(rect.topLeft());
    p.scale(rect.width() / 333.0, rect.height() / 325.0);

    // Two sizes only, both bold: the title, and everything else.
    const QFont plain = p.font();
    QFont bold = plain;
    bold.setBold(true);
    p.setFont(bold);
    constexpr double titlePixels = 22;
    constexpr double labelPixels = 14;
    p.setPen(QColor(20, 50, 120));
    drawScaledText(p, QRectF(0, 14, 333, 30), QStringLiteral("Macchina di Turing"), bold, titlePixels);
    p.setPen(QColor(150, 20, 20));
    drawScaledText(p, QRectF(0, 44, 333, 22), QStringLiteral("Zelvo Pro."), bold, labelPixels);

    // A little ring of three states with their transitions.
    const QPointF centre(166.5, 140);
    const double ring = 46;
    QPointF states[3];
    for (int k = 0; k < 3; ++k) {
        const double a = -std::numbers::pi / 2 + k * 2 * std::numbers::pi / 3;
        states[k] = centre + QPointF(ring * std::cos(a), ring * std::sin(a));
    }
    const QColor edges[] = {QColor(200, 0, 0), QColor(0, 140, 0), QColor(0, 0, 200)};
    for (int k = 0; k < 3; ++k) {
        const QPointF a = states[k];
        const QPointF b = states[(k + 1) % 3];
        p.setPen(QPen(edges[k], 1.5));
        p.drawLine(a, b);
        const QPointF dot = a + (b - a) * 0.72;
        p.setPen(Qt::NoPen);
        p.setBrush(edges[k]);
        p.drawEllipse(dot, 3, 3);
    }
    for (int k = 0; k < 3; ++k) {
        p.setPen(QPen(QColor(20, 20, 20), 1.2));
        p.setBrush(QColor(255, 255, 215));
        p.drawEllipse(states[k], 15, 15);
        p.setPen(QColor(20, 20, 20));
        drawScaledText(p, QRectF(states[k].x() - 15, states[k].y() - 15, 30, 30), QString::number(k + 1), bold,
                       labelPixels);
    }

    // The tape under its head.
    const QString symbols = QStringLiteral("0110101");
    const double cell = 26;
    const double left = 166.5 - cell * symbols.size() / 2;
    drawTape(p, left, 244, cell, 26, symbols, 3, bold, labelPixels);
    p.setPen(QPen(QColor(90, 90, 90), 1, Qt::DashLine));
    p.drawLine(QPointF(left - 26, 244), QPointF(left, 244));
    p.drawLine(QPointF(left - 26, 270), QPointF(left, 270));
    p.drawLine(QPointF(left + cell * symbols.size(), 244), QPointF(left + cell * symbols.size() + 26, 244));
    p.drawLine(QPointF(left + cell * symbols.size(), 270), QPointF(left + cell * symbols.size() + 26, 270));
    drawHeadShape(p, 166.5, 208, 240, 11);

    p.setFont(plain);
    p.setPen(QColor(70, 70, 70));
    p.drawText(QRectF(0, 288, 333, 30), Qt::AlignCenter,
               QStringLiteral("Scrivi la tabella degli stati e premi RUN"));
    p.restore();
}

QIcon appIcon()
{
    QIcon icon;
    for (int size : {16, 32, 64}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paintIcon(painter, QRectF(0, 0, size, size));
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

QCursor stepsCursor()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing, true);
    QPolygonF arrow{{2, 12}, {9, 5}, {9, 9}, {23, 9}, {23, 5}, {30, 12},
                    {23, 19}, {23, 15}, {9, 15}, {9, 19}};
    p.setPen(QPen(Qt::white, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::black);
    p.drawPolygon(arrow);
    // The ruler: ten steps.
    p.setPen(QPen(Qt::white, 3));
    p.drawLine(QPointF(6, 25), QPointF(26, 25));
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(QPointF(6, 25), QPointF(26, 25));
    for (int k = 0; k <= 10; ++k) {
        const double x = 6 + 2 * k;
        p.drawLine(QPointF(x, 25), QPointF(x, k % 5 == 0 ? 29 : 27));
    }
    p.end();
    return QCursor(pixmap, 16, 12);
}

} // namespace zelvo::artwork
