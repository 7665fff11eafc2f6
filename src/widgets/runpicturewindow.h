#pragma once

#include "pictures/runpicture.h"
#include "zoomview.h"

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
    explicit RunCanvas(QWidget *parent = nullptr);
    void setImage(QImage image);
    const QImage &image() const { return image_; }

protected:
    QSizeF unzoomedSize() const override { return image_.size(); }
    void paintEvent(QPaintEvent *event) override;

private:
    QImage image_;
};

// "Storia del nastro": runs a copy of the current machine for the steps
// chosen and shows the whole run, a row per step and a column per cell,
// with a legend of the symbols' colours; zoom with +/- and the wheel,
// saved with "Esporta immagine…".
class RunPictureWindow : public QWidget {
    Q_OBJECT
public:
    RunPictureWindow(Ui &ui, std::function<const Form1 &()> machine, QWidget *parent = nullptr);
    ~RunPictureWindow() override;

    const RunPicture &picture() const { return picture_; }
    const QImage &image() const;
    QString info() const;
    QString legend() const;
    double zoom() const;
    bool drawing() const { return watcher_.isRunning(); }

    void setSteps(qint64 steps);
    void setStateColours(bool on);

public slots:
    void draw();       // runs the copy and shows it
    void zoomIn();
    void zoomOut();
    void exportImage();

signals:
    void drawn();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void drawDone();
    void showImage();

    Ui &ui_;
    std::function<const Form1 &()> machine_;
    QSpinBox *steps_ = nullptr;
    QCheckBox *stateColours_ = nullptr;
    QLabel *info_ = nullptr;
    QLabel *legend_ = nullptr;
    RunCanvas *canvas_ = nullptr;
    ZoomView *view_ = nullptr;
    QFutureWatcher<RunPicture> watcher_;
    RunPicture picture_;
};

// What the information line says of a run picture: how the run ended and
// which rows the picture keeps.
QString runPictureInfo(const RunPicture &picture);

} // namespace zelvo
