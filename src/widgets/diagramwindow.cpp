/*
 * Shows a table's state diagram in a zoomable picture window and lights its current state and
 * fired slot. The table is laid out on a worker thread. follow() takes the table, state and slot:
 * a new table starts a layout, at once the first time and afterwards once typing pauses, while a
 * new state or slot only relights the drawing already laid out. layoutDone() sets the message from
 * the result's status and hands the lit shapes to the canvas, except for a bad table, which leaves
 * the previous drawing shown. The destructor waits for any layout still running.
 */
#include "diagramwindow.h"

#include "base/ui.h"
#include "diagrampainter.h"
#include "pictures/imagefile.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>

namespace zelvo {

namespace {

// Zoom factor per step and its limits, passed to the picture window.
constexpr double zoomStep = 1.25;
constexpr double smallestZoom = 0.2;
constexpr double largestZoom = 8;

} // namespace

DiagramCanvas::DiagramCanvas(QWidget *parent) : ZoomCanvas(parent)
{
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

void DiagramCanvas::setDrawing(QSizeF twips, QList<DiagramShape> shapes)
{
    // Compared before twips_ is overwritten: the canvas size is recomputed only when the diagram's
    // extent changes.
    const bool resized = twips != twips_;
    twips_ = twips;
    shapes_ = std::move(shapes);
    if (resized)
        updateSize();
    update();
}

QSizeF DiagramCanvas::unzoomedSize() const
{
    // Shapes are measured in twips, so the unzoomed size in pixels is the extent divided by
    // diagramTwipsPerPixel.
    return twips_ / diagramTwipsPerPixel;
}

void DiagramCanvas::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // One scale maps twips straight to zoomed widget pixels, so paintDiagram draws in twips.
    painter.scale(zoom() / diagramTwipsPerPixel, zoom() / diagramTwipsPerPixel);
    paintDiagram(painter, shapes_);
}

double DiagramCanvas::fittingZoom(double exact) const
{
    // A fitting zoom never passes 2: an exact fit of 3.5 gives 2, while 0.6 stays 0.6, so a small
    // diagram is not blown up.
    return std::min(exact, 2.0);
}

DiagramWindow::DiagramWindow(Ui &ui, QWidget *parent)
    : PictureWindow(ui, new DiagramCanvas,
                    {.name = QStringLiteral("Diagramma"),
                     .title = QStringLiteral("Diagramma"),
                     .size = QSize(720, 520),
                     .steps = {zoomStep, smallestZoom, largestZoom},
                     .exportTip = QStringLiteral("Salva il diagramma come PNG o SVG"),
                     .follows = true,
                     .centred = true},
                    parent),
      canvas_(static_cast<DiagramCanvas *>(view()->widget()))
{
    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("message"));
    message_->setWordWrap(true);
    lines()->addWidget(message_);

    // Single-shot and restarted by every table change, so a burst of edits leads to one layout
    // once typing has paused for typingPause.
    pause_.setSingleShot(true);
    pause_.setInterval(typingPause);
    connect(&pause_, &QTimer::timeout, this, &DiagramWindow::startLayout);
    connect(&watcher_, &QFutureWatcher<LaidOutDiagram>::finished, this, &DiagramWindow::layoutDone);
    message_->setText(QStringLiteral("Nessuna regola da disegnare."));
}

DiagramWindow::~DiagramWindow()
{
    // Blocks until a running layout ends, so its result never arrives at a watcher that is being
    // destroyed.
    watcher_.waitForFinished();
}

void DiagramWindow::follow(const QString &table, const QString &state, int firedSlot)
{
    // Only the first table is laid out without delay; later table changes just restart the pause.
    if (!laidOnce_ || table != table_) {
        table_ = table;
        if (!laidOnce_) {
            laidOnce_ = true;
            startLayout();   // the first drawing at once
        } else {
            pause_.start();  // again once the typing pauses
        }
    }
    // Relighting uses the last laid-out diagram; a state that arrives during a layout is kept in
    // state_ and applied by layoutDone().
    if (state != state_ || firedSlot != fired_) {
        state_ = state;
        fired_ = firedSlot;
        showLit();
    }
}

void DiagramWindow::startLayout()
{
    // A layout still running defers this one: when the pause ends, table_ is read afresh, so
    // tables typed in between are skipped.
    if (watcher_.isRunning()) {
        // One layout at a time: the newest table goes next.
        pause_.start();
        return;
    }
    laidTable_ = table_;
    // The table is captured by value, so the worker never reads table_ while the GUI thread
    // changes it.
    watcher_.setFuture(QtConcurrent::run([table = table_] { return layOutTable(table); }));
}

void DiagramWindow::layoutDone()
{
    diagram_ = watcher_.result();
    switch (diagram_.status) {
    case LaidOutDiagram::Status::Drawn:
        message_->clear();
        message_->hide();
        break;
    case LaidOutDiagram::Status::Empty:
        message_->setText(QStringLiteral("Nessuna regola da disegnare."));
        message_->show();
        break;
    case LaidOutDiagram::Status::BadTable:
        message_->setText(QStringLiteral("La tabella ha una riga che RUN non legge: il diagramma resta com'era."));
        message_->show();
        break;
    case LaidOutDiagram::Status::Unavailable:
        message_->setText(diagram_.problem);
        message_->show();
        break;
    case LaidOutDiagram::Status::TooBig:
        message_->setText(QStringLiteral("Il diagramma è troppo grande per restare leggibile: %1 stati, "
                                         "se ne disegnano al massimo %2.")
                              .arg(diagram_.states.size())
                              .arg(maxDiagramStates));
        message_->show();
        break;
    }
    // A bad table leaves the canvas and view untouched; any other status without a drawing clears
    // the canvas to an empty size.
    if (diagram_.status != LaidOutDiagram::Status::BadTable) {
        if (diagram_.status == LaidOutDiagram::Status::Drawn)
            canvas_->setDrawing(diagram_.size, diagram_.lit(state_, fired_));
        else
            canvas_->setDrawing(QSizeF(), {});
        pictureResized();
        keepInView(litStateArea());
    }
    emit laidOut();
}

void DiagramWindow::showLit()
{
    if (diagram_.status != LaidOutDiagram::Status::Drawn)
        return;
    canvas_->setDrawing(diagram_.size, diagram_.lit(state_, fired_));
    keepInView(litStateArea());
}

QRectF DiagramWindow::litStateArea() const
{
    // With 15 twips per pixel, a state centred at (1500, 900) with radii 300 and 150 gives centre
    // (100, 60), radii 20 by 10 and the rectangle (80, 50, 40, 20).
    const int lit = diagram_.status == LaidOutDiagram::Status::Drawn ? diagram_.stateIndex(state_) : -1;
    if (lit < 0)
        return {};
    for (const DiagramShape &shape : diagram_.shapes) {
        if (shape.role == DiagramShape::Role::State && shape.state == lit && !shape.points.isEmpty()) {
            const QPointF centre = shape.points.constFirst() / diagramTwipsPerPixel;
            const QSizeF radii = QSizeF(shape.rx, shape.ry) / diagramTwipsPerPixel;
            return QRectF(centre - QPointF(radii.width(), radii.height()), radii * 2);
        }
    }
    return {};
}

const QList<DiagramShape> &DiagramWindow::shownShapes() const
{
    return canvas_->shapes();
}

QString DiagramWindow::message() const
{
    // A drawn diagram clears the label, so the result is then empty.
    return message_->isVisible() || !message_->text().isEmpty() ? message_->text() : QString();
}

void DiagramWindow::exportImage()
{
    // Only a drawn diagram is exported; an empty path ends the export without saving.
    if (diagram_.status != LaidOutDiagram::Status::Drawn)
        return;
    const QString path = chooseImageFile(ui_);
    if (path.isEmpty())
        return;
    const QString error = saveDiagram(path, diagram_, canvas_->shapes());
    if (!error.isEmpty())
        ui_.messageBox(error, exportTitle, Ui::Buttons::Ok);
}

} // namespace zelvo
