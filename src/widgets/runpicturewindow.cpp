#include "runpicturewindow.h"

#include "app/form1.h"
#include "base/ui.h"
#include "pictures/imagefile.h"
#include "runimage.h"

#include <QCheckBox>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>

namespace zelvo {

namespace {

// Zooms are powers of two, so every cell covers the same number of screen
// pixels.
constexpr double smallestZoom = 1.0 / 64;
constexpr double largestZoom = 64;

} // namespace

RunCanvas::RunCanvas(QWidget *parent) : ZoomCanvas(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void RunCanvas::setImage(QImage image)
{
    image_ = std::move(image);
    updateSize();
}

void RunCanvas::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::white);
    if (image_.isNull())
        return;
    // Only the cells the repaint needs, each scaled to whole squares
    // without smoothing.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const double zoomed = zoom();
    const QRectF wanted(event->rect());
    const QRectF source = QRectF(wanted.topLeft() / zoomed, wanted.size() / zoomed)
                              .intersected(QRectF(image_.rect()));
    const int left = int(std::floor(source.left()));
    const int top = int(std::floor(source.top()));
    const int right = int(std::ceil(source.right()));
    const int bottom = int(std::ceil(source.bottom()));
    if (right <= left || bottom <= top)
        return;
    const QRect cells(left, top, right - left, bottom - top);
    painter.drawImage(QRectF(left * zoomed, top * zoomed, cells.width() * zoomed, cells.height() * zoomed), image_, cells);
}

double RunCanvas::fittingZoom(double exact) const
{
    double zoom = smallestFittedCell;
    while (zoom * 2 <= exact && zoom * 2 <= largestZoom)
        zoom *= 2;
    return zoom;
}

RunPictureWindow::RunPictureWindow(Ui &ui, std::function<const Form1 &()> machine, QWidget *parent)
    : PictureWindow(ui, new RunCanvas,
                    {.name = QStringLiteral("StoriaNastro"),
                     .title = QStringLiteral("Storia del nastro"),
                     .size = QSize(720, 560),
                     .steps = {2, smallestZoom, largestZoom},
                     .exportTip = QStringLiteral("Salva la storia del nastro come PNG o SVG, con la legenda"),
                     .fits = true},
                    parent),
      machine_(std::move(machine)), canvas_(static_cast<RunCanvas *>(view()->widget()))
{
    addToBar(new QLabel(QStringLiteral("Passi:"), this));
    steps_ = new QSpinBox(this);
    steps_->setObjectName(QStringLiteral("passi"));
    steps_->setRange(1, 100000000);
    steps_->setValue(10000);
    steps_->setToolTip(QStringLiteral("Quanti passi al massimo esegue la copia della macchina"));
    addToBar(steps_);
    stateColours_ = new QCheckBox(QStringLiteral("Testina colorata secondo lo stato"), this);
    stateColours_->setObjectName(QStringLiteral("coloreStato"));
    connect(stateColours_, &QCheckBox::toggled, this, [this] { showImage(); });
    addToBar(stateColours_);
    auto *drawButton = new QPushButton(QStringLiteral("Disegna"), this);
    drawButton->setObjectName(QStringLiteral("disegna"));
    drawButton->setToolTip(QStringLiteral("Esegue una copia della macchina e ne disegna la storia; la macchina non cambia"));
    connect(drawButton, &QPushButton::clicked, this, &RunPictureWindow::draw);
    addToBar(drawButton);
    exportCell_ = new QSpinBox(this);
    exportCell_->setObjectName(QStringLiteral("cella"));
    exportCell_->setRange(1, largestCellPixels);
    exportCell_->setValue(defaultCellPixels);
    exportCell_->setPrefix(QStringLiteral("Cella "));
    exportCell_->setSuffix(QStringLiteral(" px"));
    exportCell_->setToolTip(QStringLiteral("Lato di una cella nell'immagine esportata"));
    addBeforeExport(exportCell_);

    info_ = new QLabel(QStringLiteral("Il tempo scorre dall'alto in basso: una riga per passo, una colonna per cella."),
                       this);
    info_->setObjectName(QStringLiteral("info"));
    info_->setWordWrap(true);
    lines()->addWidget(info_);
    legend_ = new QLabel(this);
    legend_->setObjectName(QStringLiteral("legenda"));
    legend_->setTextFormat(Qt::RichText);
    legend_->setWordWrap(true);
    lines()->addWidget(legend_);

    connect(&watcher_, &QFutureWatcher<RunPicture>::finished, this, &RunPictureWindow::drawDone);
}

RunPictureWindow::~RunPictureWindow()
{
    watcher_.waitForFinished();
}

void RunPictureWindow::setSteps(qint64 steps)
{
    steps_->setValue(int(std::clamp<qint64>(steps, steps_->minimum(), steps_->maximum())));
}

void RunPictureWindow::setStateColours(bool on)
{
    stateColours_->setChecked(on);
}

void RunPictureWindow::draw()
{
    if (watcher_.isRunning())
        return;
    // The machine is copied here; the run goes on a second thread.
    const Form1 &form = machine_();
    info_->setText(QStringLiteral("Disegno in corso…"));
    watcher_.setFuture(QtConcurrent::run(
        [table = form.Text2, tape = form.tape, head = form.head(), state = form.Text6, steps = qint64(steps_->value())] {
            return pictureRun(table, tape, head, state, steps);
        }));
}

void RunPictureWindow::drawDone()
{
    picture_ = watcher_.result();
    info_->setText(runPictureInfo(picture_));
    QStringList items;
    for (int s = 0; s < picture_.symbols.size(); ++s) {
        const Colour c = picture_.symbolColours[s];
        const QString text = picture_.symbols[s].isEmpty() ? QStringLiteral("(vuoto)") : picture_.symbols[s].toHtmlEscaped();
        items.append(QStringLiteral("<span style=\"background-color:%1\">&nbsp;&nbsp;&nbsp;&nbsp;</span>&nbsp;%2")
                         .arg(QColor(c.red, c.green, c.blue).name(), text));
    }
    if (picture_.rows() > 0) {
        items.append(QStringLiteral("<span style=\"background-color:%1\">&nbsp;&nbsp;&nbsp;&nbsp;</span>&nbsp;testina")
                         .arg(QColor(headColour.red, headColour.green, headColour.blue).name()));
    }
    legend_->setText(picture_.rows() > 0 ? QStringLiteral("Legenda: ") + items.join(QStringLiteral("&nbsp;&nbsp; "))
                                         : QString());
    showImage();
    emit drawn();
}

void RunPictureWindow::showImage()
{
    canvas_->setImage(runImage(picture_, stateColours_->isChecked()));
    pictureResized();
}

int RunPictureWindow::exportCell() const
{
    return exportCell_->value();
}

void RunPictureWindow::setExportCell(int pixels)
{
    exportCell_->setValue(pixels);
}

const QImage &RunPictureWindow::image() const
{
    return canvas_->image();
}

QString RunPictureWindow::info() const
{
    return info_->text();
}

QString RunPictureWindow::legend() const
{
    return legend_->text();
}

void RunPictureWindow::exportImage()
{
    if (picture_.rows() == 0)
        return;
    const QString path = chooseImageFile(ui_);
    if (path.isEmpty())
        return;
    const QString error = saveRunPicture(path, picture_, stateColours_->isChecked(), exportCell_->value());
    if (!error.isEmpty())
        ui_.messageBox(error, exportTitle, Ui::Buttons::Ok);
}

QString runPictureInfo(const RunPicture &picture)
{
    if (picture.status != RunPicture::Status::Drawn)
        return runEndText(picture);
    return runEndText(picture) + QStringLiteral(". ") + rowsKeptText(picture)
           + QStringLiteral(", celle da %1 a %2. Il tempo scorre dall'alto in basso.")
                 .arg(picture.firstCell)
                 .arg(picture.firstCell + picture.columns - 1);
}

} // namespace zelvo
