// The window's own control kinds: image controls, shapes, the picture view, the form surface and its lines.
#include "controls.h"

#include "artwork.h"
#include "picturerenderer.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace zelvo {

ImageControl::ImageControl(Painter painter, QWidget *parent)
    : QWidget(parent), painter_(std::move(painter))
{
}

void ImageControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter_(painter, QRectF(rect()));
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
    painter.setPen(hasBorder_ ? QPen(toQColor(border_), 1) : QPen(Qt::NoPen));
    painter.setBrush(toQColor(fill_));
    const QRectF area = hasBorder_ ? box.adjusted(0.5, 0.5, -0.5, -0.5) : box;
    switch (kind_) {
    case Kind::Rectangle:
        painter.drawRect(area);
        break;
    case Kind::RoundedRectangle: {
        painter.setRenderHint(QPainter::Antialiasing, true);
        const double radius = std::min(area.width(), area.height()) / 2;
        painter.drawRoundedRect(area, radius, radius);
        break;
    }
    case Kind::Circle: {
        painter.setRenderHint(QPainter::Antialiasing, true);
        const double side = std::min(area.width(), area.height());
        painter.drawEllipse(QRectF(area.center().x() - side / 2, area.center().y() - side / 2, side, side));
        break;
    }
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
        backdrop_.fill(palette().color(QPalette::Window));
        if (QWidget *parent = parentWidget())
            parent->render(&backdrop_, QPoint(), QRegion(looksPlace_), QWidget::DrawWindowBackground);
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

PictureView::PictureView(const PictureBox &box, QWidget *parent) : QFrame(parent), box_(box)
{
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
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
    QFrame::paintEvent(event);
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
    const QRect area = event->rect();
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

} // namespace zelvo
