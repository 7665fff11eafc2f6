#include "zoomview.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace zelvo {

void ZoomCanvas::setZoom(double zoom)
{
    zoom_ = std::clamp(zoom, smallest_, largest_);
    updateSize();
}

void ZoomCanvas::updateSize()
{
    const QSizeF pixels = unzoomedSize() * zoom_;
    setFixedSize(qMax(1, int(std::ceil(pixels.width()))), qMax(1, int(std::ceil(pixels.height()))));
    update();
}

ZoomView::ZoomView(ZoomCanvas *canvas, Steps steps, QWidget *parent)
    : QScrollArea(parent), canvas_(canvas), steps_(steps)
{
    canvas_->smallest_ = steps.smallest;
    canvas_->largest_ = steps.largest;
    setWidget(canvas_);
    canvas_->setZoom(1);
}

bool ZoomView::zoomKey(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Plus || event->key() == Qt::Key_Equal) {
        zoomIn();
        return true;
    }
    if (event->key() == Qt::Key_Minus) {
        zoomOut();
        return true;
    }
    return false;
}

// The middle of the part of the picture in view; on an axis where an edge
// of the picture is in view, that edge: zooming in then grows the picture
// away from it, and its first rows (or columns) stay where they are.
QPointF ZoomView::keptPoint() const
{
    const QRectF shown = QRectF(canvas_->geometry()).intersected(QRectF(viewport()->rect()));
    if (shown.isEmpty())
        return QRectF(viewport()->rect()).center();
    const QRectF picture(canvas_->geometry());
    return {picture.left() >= 0 ? picture.left() : shown.center().x(),
            picture.top() >= 0 ? picture.top() : shown.center().y()};
}

void ZoomView::zoomIn()
{
    zoomAround(steps_.factor, keptPoint());
    emit zoomedByUser();
}

void ZoomView::zoomOut()
{
    zoomAround(1 / steps_.factor, keptPoint());
    emit zoomedByUser();
}

void ZoomView::wheelEvent(QWheelEvent *event)
{
    const int turn = event->angleDelta().y();
    if (turn != 0) {
        zoomAround(turn > 0 ? steps_.factor : 1 / steps_.factor, event->position());
        emit zoomedByUser();
    }
    event->accept();
}

double ZoomView::fitZoom() const
{
    const QSizeF picture = canvas_->unzoomedSize();
    if (picture.width() <= 0 || picture.height() <= 0)
        return canvas_->zoom();
    // The room without scroll bars: a picture that fits needs none.
    const QSize room = maximumViewportSize();
    const double exact = std::min(room.width() / picture.width(), room.height() / picture.height());
    return std::clamp(canvas_->fittingZoom(exact), steps_.smallest, steps_.largest);
}

void ZoomView::fit()
{
    canvas_->setZoom(fitZoom());
}

void ZoomView::showArea(const QRectF &area)
{
    const double zoom = canvas_->zoom();
    const QRectF zoomed(area.topLeft() * zoom, area.size() * zoom);
    const QPointF centre = zoomed.center();
    const int room = 20;   // pixels kept around it where the view has them
    const int xMargin = std::min(int(zoomed.width() / 2) + room, viewport()->width() / 2);
    const int yMargin = std::min(int(zoomed.height() / 2) + room, viewport()->height() / 2);
    ensureVisible(int(std::lround(centre.x())), int(std::lround(centre.y())), xMargin, yMargin);
}

void ZoomView::zoomAround(double factor, QPointF at)
{
    const double before = canvas_->zoom();
    const QPointF shown = (at - QPointF(canvas_->pos())) / before;   // the canvas point at zoom 1
    canvas_->setZoom(before * factor);
    const double after = canvas_->zoom();
    if (after == before)
        return;
    horizontalScrollBar()->setValue(int(std::lround(shown.x() * after - at.x())));
    verticalScrollBar()->setValue(int(std::lround(shown.y() * after - at.y())));
}

} // namespace zelvo
