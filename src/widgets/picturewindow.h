#pragma once

#include "zoomview.h"

#include <QWidget>

class QCheckBox;
class QHBoxLayout;
class QVBoxLayout;

namespace zelvo {

class Ui;

// The base of the picture windows ("Diagramma", "Storia del nastro"): a
// bar with "−" and "+", "Adatta alla finestra", "Segui l'esecuzione" in a
// window that follows the machine, and "Esporta immagine…"; under it the
// window's own lines, then the picture on a ZoomCanvas in a ZoomView. The
// keys + and - zoom, 0 fits. While "Adatta alla finestra" is on, the
// picture is fitted again whenever it or the window changes size; zooming
// by hand turns it off. What a window draws, and how it exports it, is its
// own.
class PictureWindow : public QWidget {
    Q_OBJECT
public:
    double zoom() const { return view_->zoom(); }
    ZoomView *view() const { return view_; }
    bool fitting() const;
    void setFitting(bool on);
    // Only a window made to follow has the check; the others never follow.
    bool following() const;
    void setFollowing(bool on);

public slots:
    void zoomIn() { view_->zoomIn(); }
    void zoomOut() { view_->zoomOut(); }
    virtual void exportImage() = 0;

protected:
    struct Look {
        QString name;              // objectName
        QString title;             // window title
        QSize size;                // first size
        ZoomView::Steps steps;     // the zoom's factor and bounds
        QString exportTip;         // the tooltip of "Esporta immagine…"
        bool follows = false;      // has "Segui l'esecuzione", on at first
        bool fits = false;         // "Adatta alla finestra" on at first
        bool centred = false;      // a picture smaller than the view stands in its middle
    };
    PictureWindow(Ui &ui, ZoomCanvas *canvas, const Look &look, QWidget *parent = nullptr);

    // The bar, for a window's own controls: before the zoom, or just
    // before "Esporta immagine…".
    void addToBar(QWidget *widget);
    void addBeforeExport(QWidget *widget);
    // The lines between the bar and the picture.
    QVBoxLayout *lines() const { return lines_; }

    // The picture changed its size at zoom 1: fitted again when fitting.
    void pictureResized();
    // When following, scrolls area (canvas pixels at zoom 1) into view.
    void keepInView(const QRectF &area);

    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

    Ui &ui_;

private:
    ZoomCanvas *canvas_;
    ZoomView *view_ = nullptr;
    QHBoxLayout *bar_ = nullptr;
    int ownControls_ = 0;          // controls of the window at the bar's start
    QVBoxLayout *lines_ = nullptr;
    QCheckBox *fit_ = nullptr;
    QCheckBox *follow_ = nullptr;
};

} // namespace zelvo
