#pragma once

#include "pictures/runpicture.h"
#include "picturewindow.h"

#include <QFutureWatcher>
#include <QImage>
#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QSpinBox;

namespace zelvo {

class Form1;
class Ui;

// The run picture at a zoom, each cell a square of whole screen pixels
// when zoomed in, never smoothed.
class RunCanvas : public ZoomCanvas {
public:
    // A fitted picture's cells are at least this many pixels a side.
    static constexpr double smallestFittedCell = 4;

    explicit RunCanvas(QWidget *parent = nullptr);
    void setImage(QImage image);
    const QImage &image() const { return image_; }

    QSizeF unzoomedSize() const override { return image_.size(); }
    // The largest power of two that fits, and never less than
    // smallestFittedCell: a long run is then scrolled rather than shrunk
    // to specks.
    double fittingZoom(double exact) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage image_;
};

// "Storia del nastro": runs a copy of the current machine for the steps
// chosen and shows the whole run, a row per step and a column per cell,
// with a legend of the symbols' colours; fitted to the window at first
// ("Adatta alla finestra"), zoom with +/- and the wheel, saved with
// "Esporta immagine…" with cells of the size chosen beside it.
class RunPictureWindow : public PictureWindow {
    Q_OBJECT
public:
    RunPictureWindow(Ui &ui, std::function<const Form1 &()> machine, QWidget *parent = nullptr);
    ~RunPictureWindow() override;

    const RunPicture &picture() const { return picture_; }
    const QImage &image() const;
    QString info() const;
    QString legend() const;
    bool drawing() const { return watcher_.isRunning(); }

    void setSteps(qint64 steps);
    void setStateColours(bool on);
    // The side of a cell in the exported picture, in pixels.
    int exportCell() const;
    void setExportCell(int pixels);

public slots:
    void draw();       // runs the copy and shows it
    void exportImage() override;

signals:
    void drawn();

private:
    void drawDone();
    void showImage();

    std::function<const Form1 &()> machine_;
    QSpinBox *steps_ = nullptr;
    QCheckBox *stateColours_ = nullptr;
    QSpinBox *exportCell_ = nullptr;
    QLabel *info_ = nullptr;
    QLabel *legend_ = nullptr;
    RunCanvas *canvas_ = nullptr;
    QFutureWatcher<RunPicture> watcher_;
    RunPicture picture_;
};

// What the information line says of a run picture: how the run ended and
// which rows the picture keeps.
QString runPictureInfo(const RunPicture &picture);

} // namespace zelvo
