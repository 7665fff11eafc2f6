#include "runpicturewindow.h"

#include "app/form1.h"
#include "base/ui.h"
#include "export.h"
#include "pictures/imagefile.h"
#include "runimage.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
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

RunPictureWindow::RunPictureWindow(Ui &ui, std::function<const Form1 &()> machine, QWidget *parent)
    : QWidget(parent, Qt::Window), ui_(ui), machine_(std::move(machine))
{
    setObjectName(QStringLiteral("StoriaNastro"));
    setWindowTitle(QStringLiteral("Storia del nastro"));
    resize(720, 560);

    auto *layout = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("Passi:"), this));
    steps_ = new QSpinBox(this);
    steps_->setObjectName(QStringLiteral("passi"));
    steps_->setRange(1, 100000000);
    steps_->setValue(10000);
    steps_->setToolTip(QStringLiteral("Quanti passi al massimo esegue la copia della macchina"));
    bar->addWidget(steps_);
    stateColours_ = new QCheckBox(QStringLiteral("Testina colorata secondo lo stato"), this);
    stateColours_->setObjectName(QStringLiteral("coloreStato"));
    connect(stateColours_, &QCheckBox::toggled, this, [this] { showImage(); });
    bar->addWidget(stateColours_);
    auto button = [&](const QString &name, const QString &text, const QString &tip) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setToolTip(tip);
        bar->addWidget(b);
        return b;
    };
    connect(button(QStringLiteral("disegna"), QStringLiteral("Disegna"),
                   QStringLiteral("Esegue una copia della macchina e ne disegna la storia; la macchina non cambia")),
            &QPushButton::clicked, this, &RunPictureWindow::draw);
    auto *zoomOutButton = button(QStringLiteral("zoomOut"), QStringLiteral("−"), QStringLiteral("Rimpicciolisci (tasto -)"));
    auto *zoomInButton = button(QStringLiteral("zoomIn"), QStringLiteral("+"), QStringLiteral("Ingrandisci (tasto +)"));
    bar->addStretch();
    connect(button(QStringLiteral("export"), QStringLiteral("Esporta immagine…"),
                   QStringLiteral("Salva la storia del nastro come PNG o SVG")),
            &QPushButton::clicked, this, &RunPictureWindow::exportImage);
    layout->addLayout(bar);

    info_ = new QLabel(QStringLiteral("Il tempo scorre dall'alto in basso: una riga per passo, una colonna per cella."),
                       this);
    info_->setObjectName(QStringLiteral("info"));
    info_->setWordWrap(true);
    layout->addWidget(info_);
    legend_ = new QLabel(this);
    legend_->setObjectName(QStringLiteral("legenda"));
    legend_->setTextFormat(Qt::RichText);
    legend_->setWordWrap(true);
    layout->addWidget(legend_);

    canvas_ = new RunCanvas;
    canvas_->setObjectName(QStringLiteral("canvas"));
    view_ = new ZoomView(canvas_, {2, smallestZoom, largestZoom}, this);
    layout->addWidget(view_, 1);
    connect(zoomOutButton, &QPushButton::clicked, this, &RunPictureWindow::zoomOut);
    connect(zoomInButton, &QPushButton::clicked, this, &RunPictureWindow::zoomIn);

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

double RunPictureWindow::zoom() const
{
    return canvas_->zoom();
}

void RunPictureWindow::zoomIn()
{
    view_->zoomIn();
}

void RunPictureWindow::zoomOut()
{
    view_->zoomOut();
}

void RunPictureWindow::exportImage()
{
    if (picture_.rows() == 0)
        return;
    const QString path = chooseImageFile(ui_);
    if (path.isEmpty())
        return;
    QString error;
    if (isSvgName(path)) {
        const QImage image = canvas_->image();
        error = saveDrawing(
            path, image.size(), [&](QPainter &painter) { painter.drawImage(0, 0, image); },
            QStringLiteral("Storia del nastro"));
    } else {
        error = saveRunPicture(path, picture_, stateColours_->isChecked());
    }
    if (!error.isEmpty())
        ui_.messageBox(error, exportTitle, Ui::Buttons::Ok);
}

void RunPictureWindow::keyPressEvent(QKeyEvent *event)
{
    if (!view_->zoomKey(event))
        QWidget::keyPressEvent(event);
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
