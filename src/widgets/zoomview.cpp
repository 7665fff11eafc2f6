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

void ZoomView::zoomIn()
{
    zoomAround(steps_.factor, QRectF(viewport()->rect()).center());
}

void ZoomView::zoomOut()
{
    zoomAround(1 / steps_.factor, QRectF(viewport()->rect()).center());
}

void ZoomView::wheelEvent(QWheelEvent *event)
{
    const int turn = event->angleDelta().y();
    if (turn != 0)
        zoomAround(turn > 0 ? steps_.factor : 1 / steps_.factor, event->position());
    event->accept();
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
