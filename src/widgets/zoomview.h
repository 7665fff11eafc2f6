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

    // The picture's size in pixels at zoom 1.
    virtual QSizeF unzoomedSize() const = 0;
    // The zoom that fits the picture into a view, given the zoom at which
    // it would just fill it: the canvas may round it, or keep it from
    // growing or shrinking too far.
    virtual double fittingZoom(double exact) const { return exact; }

protected:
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
// under the mouse where it is, the keys the part of the picture in view (an
// edge of the picture in view stays where it is, so the first rows and
// columns stay in view). It fits the picture into the view, and scrolls a
// part of it into view.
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

    // The zoom at which the whole picture fits the view, as the canvas
    // rounds it, within the bounds; and that zoom set.
    double fitZoom() const;
    void fit();
    // Scrolls the least that shows area (pixels of the canvas at zoom 1)
    // with a little room around it, or as much of it as the view holds.
    void showArea(const QRectF &area);

public slots:
    void zoomIn();
    void zoomOut();

signals:
    void zoomedByUser();   // the wheel, a key or a button zoomed

protected:
    void wheelEvent(QWheelEvent *event) override;

private:
    // The point of the viewport zoomed around by the keys and buttons.
    QPointF keptPoint() const;
    // Zooms by factor keeping the canvas point shown at viewport point at.
    void zoomAround(double factor, QPointF at);

    ZoomCanvas *canvas_;
    Steps steps_;
};

} // namespace zelvo
