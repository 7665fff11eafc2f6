#include "controls.h"

#include "artwork.h"
#include "picturerenderer.h"

#include <QMouseEvent>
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
}

void ShapeControl::setFill(Colour colour)
{
    if (colour == fill_)
        return;
    fill_ = colour;
    update();
}

void ShapeControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(hasBorder_ ? QPen(toQColor(border_), 1) : QPen(Qt::NoPen));
    painter.setBrush(toQColor(fill_));
    const QRectF area = hasBorder_ ? QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5) : QRectF(rect());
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

void FormSurface::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    for (const Line &line : lines_) {
        painter.setPen(QPen(line.colour, 1));
        painter.drawLine(QLineF(pixelsF(line.twips.p1()), pixelsF(line.twips.p2())));
    }
}

} // namespace zelvo
