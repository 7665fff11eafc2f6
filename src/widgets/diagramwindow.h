#pragma once

#include "diagram/layout.h"
#include "picturewindow.h"

#include <QFutureWatcher>
#include <QTimer>
#include <QWidget>

class QLabel;

namespace zelvo {

class Ui;

// The drawing of the laid-out diagram at a zoom: its size follows the
// diagram and the zoom, and it paints the display list as it is lit.
class DiagramCanvas : public ZoomCanvas {
public:
    explicit DiagramCanvas(QWidget *parent = nullptr);

    void setDrawing(QSizeF twips, QList<DiagramShape> shapes);
    const QList<DiagramShape> &shapes() const { return shapes_; }

    QSizeF unzoomedSize() const override;
    // Fitting never makes the drawing larger than twice its size.
    double fittingZoom(double exact) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QSizeF twips_;
    QList<DiagramShape> shapes_;
};

// The "Diagramma" window: the rule table as states and arrows laid out by
// Graphviz, zoomed with +/- and the wheel, scrolled, with the current
// state lit and the arrow of the rule that last fired highlighted; while
// "Segui l'esecuzione" is on, the lit state is kept in view. After the
// table changes it is laid out again once the typing pauses, on a second
// thread, so the program stays responsive.
class DiagramWindow : public PictureWindow {
    Q_OBJECT
public:
    DiagramWindow(Ui &ui, QWidget *parent = nullptr);
    ~DiagramWindow() override;

    // The machine as the main window shows it now: the table text, the
    // current state and the rule slot that last fired (0: none).
    void follow(const QString &table, const QString &state, int firedSlot);

    // What the window shows, for the tests.
    const LaidOutDiagram &diagram() const { return diagram_; }
    const QList<DiagramShape> &shownShapes() const;
    QString message() const;
    bool layingOut() const { return watcher_.isRunning() || pause_.isActive(); }
    // Where the lit state's ring stands, in canvas pixels at zoom 1; empty
    // when no state is lit.
    QRectF litStateArea() const;

    static constexpr int typingPause = 400;   // ms without typing before the layout

public slots:
    void exportImage() override;

signals:
    void laidOut();   // a new layout is shown

private:
    void startLayout();
    void layoutDone();
    void showLit();

    QLabel *message_ = nullptr;
    DiagramCanvas *canvas_ = nullptr;
    QTimer pause_;                             // the typing pause
    QFutureWatcher<LaidOutDiagram> watcher_;   // the layout under way
    QString table_;                            // the table last followed
    QString laidTable_;                        // the table the layout under way or shown was made from
    bool laidOnce_ = false;
    QString state_;
    int fired_ = 0;
    LaidOutDiagram diagram_;
};

} // namespace zelvo
