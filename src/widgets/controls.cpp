// The window's own control kinds: image controls, shapes, the strip's labels, the picture view, the form surface
// and its lines.
#include "controls.h"

#include "artwork.h"
#include "picturerenderer.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStyleOption>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

namespace zelvo {

namespace {

// One-pixel lines as plain fills: a fraction of what stroking them costs.
void fillRow(QPainter &painter, int x, int y, int width, const QColor &colour)
{
    painter.fillRect(x, y, width, 1, colour);
}

void fillColumn(QPainter &painter, int x, int y, int height, const QColor &colour)
{
    painter.fillRect(x, y, 1, height, colour);
}

void fillOutline(QPainter &painter, const QRect &box, const QColor &colour)
{
    fillRow(painter, box.left(), box.top(), box.width(), colour);
    fillRow(painter, box.left(), box.bottom(), box.width(), colour);
    fillColumn(painter, box.left(), box.top(), box.height(), colour);
    fillColumn(painter, box.right(), box.top(), box.height(), colour);
}

} // namespace

ImageControl::ImageControl(Painter painter, QWidget *parent)
    : QWidget(parent), painter_(std::move(painter))
{
}

void ImageControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter_(painter, QRectF(rect()));
    if (hasFocus()) {
        // The focus mark: a dotted frame just inside the image.
        QPen pen(Qt::black, 1, Qt::DotLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void StripLabel::paintEvent(QPaintEvent *event)
{
    if (!raw_.isValid() || rawFor_ != font()) {
        raw_ = QRawFont::fromFont(font());
        rawFor_ = font();
    }
    // On a scaled screen the font's advances and a label's layout may round
    // a blank differently: there the plain label draws every text.
    const QString shown = text();
    const bool plain = devicePixelRatioF() == 1.0 && std::all_of(shown.cbegin(), shown.cend(), [](QChar c) {
        return c.unicode() < 0x80 && (c.isDigit() || c.isSpace() || c.isPunct());
    });
    const QList<quint32> glyphs = plain && raw_.isValid() ? raw_.glyphIndexesForString(shown) : QList<quint32>();
    if (!plain || glyphs.size() != shown.size() || glyphs.contains(0u)) {
        QLabel::paintEvent(event);
        return;
    }
    const QList<QPointF> advances = raw_.advancesForGlyphIndexes(glyphs, QRawFont::KernedAdvances);
    QList<QPointF> positions;
    positions.reserve(advances.size());
    qreal width = 0;
    for (const QPointF &advance : std::as_const(advances)) {
        positions.append(QPointF(width, 0));
        width += advance.x();
    }
    const QRectF inside = contentsRect();
    if (width > inside.width()) {   // a plain label clips it to its inside
        QLabel::paintEvent(event);
        return;
    }
    QGlyphRun run;
    run.setRawFont(raw_);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);

    QPainter painter(this);
    drawFrame(&painter);
    const qreal height = raw_.ascent() + raw_.descent();
    const QPalette::ColorGroup group = !isEnabled()       ? QPalette::Disabled
                                       : isActiveWindow() ? QPalette::Active
                                                          : QPalette::Inactive;
    painter.setPen(palette().color(group, foregroundRole()));
    painter.drawGlyphRun(QPointF(inside.x() + (inside.width() - width) / 2,
                                 inside.y() + (inside.height() - height) / 2 + raw_.ascent()),
                         run);
}

void FrameControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QFontMetrics metrics = fontMetrics();
    const QRect line = rect().adjusted(0, metrics.height() / 2, 0, 0);
    fillOutline(painter, line.adjusted(1, 1, 0, 0), palette().color(QPalette::Light));
    fillOutline(painter, line.adjusted(0, 0, -1, -1), palette().color(QPalette::Dark));
    const QString caption = title();
    if (caption.isEmpty())
        return;
    const QRect place(6, 0, metrics.horizontalAdvance(caption) + 4, metrics.height());
    painter.fillRect(place, palette().color(backgroundRole()));
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(place, Qt::AlignCenter | Qt::TextSingleLine, caption);
}

ScrollBarControl::ScrollBarControl(QWidget *parent) : QScrollBar(Qt::Horizontal, parent) {}

void ScrollBarControl::paintEvent(QPaintEvent *event)
{
    QScrollBar::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
}

void ImageControl::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if ((key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        event->accept();
        emit clicked();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ImageControl::mousePressEvent(QMouseEvent *event)
{
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void ImageControl::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = pressed_ && event->button() == Qt::LeftButton
                       && rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    if (click)
        emit clicked();
}

ShapeControl::ShapeControl(Kind kind, Colour fill, QWidget *parent)
    : QWidget(parent), kind_(kind), fill_(fill)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ShapeControl::setBorder(Colour colour)
{
    border_ = colour;
    hasBorder_ = true;
    looks_.clear();
}

void ShapeControl::setFill(Colour colour)
{
    if (colour == fill_)
        return;
    fill_ = colour;
    update();
}

void ShapeControl::paintShape(QPainter &painter, const QRectF &box) const
{
    if (kind_ == Kind::Rectangle) {
        // Two plain fills, the border's and then the inside's: the pixels
        // of a rectangle stroked one pixel wide, for a fraction of the
        // stroke's cost (the chaser repaints two squares every third tick).
        if (hasBorder_) {
            painter.fillRect(box, toQColor(border_));
            painter.fillRect(box.adjusted(1, 1, -1, -1), toQColor(fill_));
        } else {
            painter.fillRect(box, toQColor(fill_));
        }
        return;
    }
    // The round shapes: stroked one pixel wide, antialiased.
    painter.setPen(hasBorder_ ? QPen(toQColor(border_), 1) : QPen(Qt::NoPen));
    painter.setBrush(toQColor(fill_));
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QRectF area = hasBorder_ ? box.adjusted(0.5, 0.5, -0.5, -0.5) : box;
    if (kind_ == Kind::RoundedRectangle) {
        const double radius = std::min(area.width(), area.height()) / 2;
        painter.drawRoundedRect(area, radius, radius);
    } else {
        const double side = std::min(area.width(), area.height());
        painter.drawEllipse(QRectF(area.center().x() - side / 2, area.center().y() - side / 2, side, side));
    }
}

// The look of the current colour: the backdrop, with the shape drawn on a
// clear image laid over it, as the window would compose a see-through shape.
QImage ShapeControl::look(qreal ratio)
{
    if (ratio != looksRatio_ || geometry() != looksPlace_) {
        looks_.clear();
        backdrop_ = QImage();
        looksRatio_ = ratio;
        looksPlace_ = geometry();
    }
    const quint32 key = fill_.value();
    if (auto kept = looks_.constFind(key); kept != looks_.cend())
        return *kept;
    const QSize size = (QSizeF(looksPlace_.size()) * ratio).toSize();
    if (backdrop_.isNull()) {
        backdrop_ = QImage(size, QImage::Format_RGB32);
        backdrop_.setDevicePixelRatio(ratio);
        QWidget *parent = parentWidget();
        if (const auto *surface = dynamic_cast<const FormSurface *>(parent)) {
            // The window's surface shows its colour and its lines: both are
            // drawn here directly, which costs far less than rendering it.
            backdrop_.fill(surface->palette().color(surface->backgroundRole()));
            QPainter onBackdrop(&backdrop_);
            onBackdrop.translate(-looksPlace_.topLeft());
            surface->paintLines(onBackdrop, looksPlace_);
        } else {
            backdrop_.fill(palette().color(QPalette::Window));
            if (parent)
                parent->render(&backdrop_, QPoint(), QRegion(looksPlace_), QWidget::DrawWindowBackground);
        }
    }
    QImage shape(size, QImage::Format_ARGB32_Premultiplied);
    shape.setDevicePixelRatio(ratio);
    shape.fill(Qt::transparent);
    QPainter onShape(&shape);
    paintShape(onShape, QRectF(rect()));
    onShape.end();
    QImage image = backdrop_.copy();
    QPainter onImage(&image);
    onImage.drawImage(QPointF(0, 0), shape);
    onImage.end();
    if (looks_.size() >= 128)
        looks_.clear();
    return *looks_.insert(key, image);
}

void ShapeControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (kind_ == Kind::Rectangle)
        paintShape(painter, QRectF(rect()));
    else
        painter.drawImage(QPointF(0, 0), look(devicePixelRatioF()));
}

SunkenPanel::SunkenPanel(QWidget *parent) : QFrame(parent)
{
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
}

void SunkenPanel::paintEvent(QPaintEvent *event)
{
    const QRect r = frameRect();
    if (devicePixelRatioF() != 1.0 || frameStyle() != (QFrame::WinPanel | QFrame::Sunken) || r.width() < 3
        || r.height() < 3) {
        QFrame::paintEvent(event);
        return;
    }
    QStyleOption option;
    option.initFrom(this);
    const QPalette &colours = option.palette;
    QPainter painter(this);
    const int x = r.x(), y = r.y(), w = r.width(), h = r.height();
    // Outside: dark along the top and left, light along the bottom and right.
    fillColumn(painter, x, y, h - 1, colours.dark().color());
    fillRow(painter, x, y, w - 1, colours.dark().color());
    fillRow(painter, x, y + h - 1, w, colours.light().color());
    fillColumn(painter, x + w - 1, y, h, colours.light().color());
    if (w > 4 && h > 4) {
        // Inside: the shadow along the top and left, midlight opposite.
        fillColumn(painter, x + 1, y + 1, h - 3, colours.shadow().color());
        fillRow(painter, x + 1, y + 1, w - 3, colours.shadow().color());
        fillRow(painter, x + 1, y + h - 2, w - 2, colours.midlight().color());
        fillColumn(painter, x + w - 2, y + 1, h - 2, colours.midlight().color());
    }
}

PictureView::PictureView(const PictureBox &box, QWidget *parent) : SunkenPanel(parent), box_(box)
{
    shownPicture_ = box_.picture;
    shownItems_ = box_.items();
}

void PictureView::refresh()
{
    if (box_.picture == shownPicture_ && box_.items() == shownItems_)
        return;
    shownPicture_ = box_.picture;
    shownItems_ = box_.items();
    update();
}

void PictureView::paintEvent(QPaintEvent *event)
{
    SunkenPanel::paintEvent(event);
    QPainter painter(this);
    const QRect inside = contentsRect();
    painter.fillRect(inside, palette().color(QPalette::HighlightedText));
    painter.setClipRect(inside);
    painter.translate(inside.topLeft());
    if (box_.picture == PictureBox::Picture::StartUp)
        artwork::paintStartUp(painter, QRectF(0, 0, inside.width(), inside.height()));
    renderPicture(painter, box_, cache_);
}

FormSurface::FormSurface(QWidget *parent) : QWidget(parent) {}

void FormSurface::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    // Only the lines that cross the area being repainted (a lamp changing
    // colour repaints the few pixels around it).
    paintLines(painter, event->rect());
}

void FormSurface::paintLines(QPainter &painter, const QRect &area) const
{
    for (const Line &line : lines_) {
        const QRectF span = QRectF(pixelsF(line.twips.p1()), pixelsF(line.twips.p2())).normalized();
        if (!span.adjusted(-2, -2, 2, 2).intersects(area))
            continue;
        painter.setPen(QPen(line.colour, 1));
        painter.drawLine(QLineF(pixelsF(line.twips.p1()), pixelsF(line.twips.p2())));
    }
}

void setBoxColours(QWidget *widget, Colour back, Colour fore)
{
    QPalette palette = widget->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, toQColor(back));
        palette.setColor(group, QPalette::Text, toQColor(fore));
    }
    widget->setPalette(palette);
}

// The step counter holds up to 16 digits (10^15 steps). Its box is 41 by 19
// pixels: 8 digits at most fit one line at 8 pixels, the smallest size
// taken for one line; past that the digits go on two lines of 6 or 7
// pixels, wrapped anywhere, using the whole box.
void fitNumberToBox(QPlainTextEdit *box, const QFont &designed)
{
    const QString number = box->document()->firstBlock().text();
    const QSize size = box->size();
    constexpr int smallestOnOneLine = 8;
    constexpr int smallest = 6;
    QFont font = designed;
    bool framed = true;
    for (int pixels = designed.pixelSize(); pixels >= smallest; --pixels) {
        font.setPixelSize(pixels);
        const QFontMetricsF metrics(font);
        const qreal width = metrics.horizontalAdvance(number);
        if (pixels >= smallestOnOneLine) {
            // On one line, inside the border and the document's margin.
            if (width <= size.width() - 2 * 2 - 2 * 1 - 1)
                break;
            continue;
        }
        // Two lines, without the border.
        framed = false;
        const QString firstHalf = number.left((number.size() + 1) / 2);
        if (metrics.horizontalAdvance(firstHalf) <= size.width() - 1
            && 2 * metrics.lineSpacing() <= size.height())
            break;
    }
    box->setFont(font);
    box->setFrameShape(framed ? QFrame::StyledPanel : QFrame::NoFrame);
    box->document()->setDocumentMargin(framed ? 1 : 0);
}

void setCellLook(QWidget *cell, bool typed)
{
    QPalette palette = cell->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, typed ? QColor(0, 0, 160) : QColor(Qt::black));
        palette.setColor(group, QPalette::Text, Qt::white);
        palette.setColor(group, QPalette::Highlight, Qt::yellow);
        palette.setColor(group, QPalette::HighlightedText, Qt::black);
    }
    cell->setPalette(palette);
}

} // namespace zelvo
