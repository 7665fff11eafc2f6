#pragma once

#include <QScrollArea>
#include <QSizeF>
#include <QWidget>

class QKeyEvent;
class QWheelEvent;

namespace zelvo {

// A picture drawn at a zoom: its size is its size at zoom 1 times the zoom,
// and it paints itself at that zoom.
class ZoomCanvas : public QWidget {
public:
    explicit ZoomCanvas(QWidget *parent = nullptr) : QWidget(parent) {}

    double zoom() const { return zoom_; }
    // Kept within the bounds of the view that shows the canvas.
    void setZoom(double zoom);

protected:
    // The picture's size in pixels at zoom 1.
    virtual QSizeF unzoomedSize() const = 0;
    // Follows a change of the picture's size.
    void updateSize();

private:
    friend class ZoomView;
    double zoom_ = 1;
    double smallest_ = 1;
    double largest_ = 1;
};

// A canvas in a scrolled area, zoomed in and out by a fixed factor between
// two bounds with the wheel and the + and - keys; the wheel keeps the point
// under the mouse where it is.
class ZoomView : public QScrollArea {
    Q_OBJECT
public:
    struct Steps {
        double factor;     // one step in or out multiplies or divides by it
        double smallest;   // the smallest zoom
        double largest;    // the largest zoom
    };

    ZoomView(ZoomCanvas *canvas, Steps steps, QWidget *parent = nullptr);

    double zoom() const { return canvas_->zoom(); }
    void setZoom(double zoom) { canvas_->setZoom(zoom); }
    // + (or =) zooms in and - out; returns whether the key was one of them.
    bool zoomKey(QKeyEvent *event);

public slots:
    void zoomIn();
    void zoomOut();

protected:
    void wheelEvent(QWheelEvent *event) override;

private:
    // Zooms by factor keeping the canvas point shown at viewport point at.
    void zoomAround(double factor, QPointF at);

    ZoomCanvas *canvas_;
    Steps steps_;
};

} // namespace zelvo
