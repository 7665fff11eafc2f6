/*
 * Builds the frame shared by the picture windows and keeps the "Adatta alla finestra" check in
 * step with the view. The constructor lays out the bar, the window's own lines and a ZoomView
 * around the canvas, then wires zooming and fitting together. Later resizes refit only while the
 * check is on, and keepInView scrolls only when the follow check exists and is on.
 */
#include "picturewindow.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace zelvo {

PictureWindow::PictureWindow(Ui &ui, ZoomCanvas *canvas, const Look &look, QWidget *parent)
    : QWidget(parent, Qt::Window), ui_(ui), canvas_(canvas)
{
    setObjectName(look.name);
    setWindowTitle(look.title);
    resize(look.size);

    auto *layout = new QVBoxLayout(this);
    bar_ = new QHBoxLayout;
    // Each call appends a button to the bar, in call order; NoFocus keeps a click from taking the
    // keyboard focus.
    auto button = [&](const QString &name, const QString &text, const QString &tip) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setToolTip(tip);
        b->setFocusPolicy(Qt::NoFocus);
        bar_->addWidget(b);
        return b;
    };
    auto *zoomOutButton = button(QStringLiteral("zoomOut"), QStringLiteral("−"), QStringLiteral("Rimpicciolisci (tasto -)"));
    auto *zoomInButton = button(QStringLiteral("zoomIn"), QStringLiteral("+"), QStringLiteral("Ingrandisci (tasto +)"));
    fit_ = new QCheckBox(QStringLiteral("Adatta alla finestra"), this);
    fit_->setObjectName(QStringLiteral("adatta"));
    fit_->setToolTip(QStringLiteral("Mostra tutto il disegno nella finestra, anche quando cambia (tasto 0)"));
    fit_->setFocusPolicy(Qt::NoFocus);
    bar_->addWidget(fit_);
    if (look.follows) {
        follow_ = new QCheckBox(QStringLiteral("Segui l'esecuzione"), this);
        follow_->setObjectName(QStringLiteral("segui"));
        follow_->setToolTip(QStringLiteral("Tiene in vista lo stato attuale mentre la macchina va avanti"));
        follow_->setFocusPolicy(Qt::NoFocus);
        follow_->setChecked(true);
        bar_->addWidget(follow_);
    }
    bar_->addStretch();
    // Export is added after the stretch, so it is the bar's last item, which addBeforeExport
    // relies on.
    connect(button(QStringLiteral("export"), QStringLiteral("Esporta immagine…"), look.exportTip), &QPushButton::clicked,
            this, &PictureWindow::exportImage);
    layout->addLayout(bar_);
    lines_ = new QVBoxLayout;
    layout->addLayout(lines_);

    canvas_->setObjectName(QStringLiteral("canvas"));
    view_ = new ZoomView(canvas_, look.steps, this);
    if (look.centred)
        view_->setAlignment(Qt::AlignCenter);
    layout->addWidget(view_, 1);

    connect(zoomOutButton, &QPushButton::clicked, this, &PictureWindow::zoomOut);
    connect(zoomInButton, &QPushButton::clicked, this, &PictureWindow::zoomIn);
    // Any user zoom unchecks fitting, so a later resize does not undo that zoom.
    connect(view_, &ZoomView::zoomedByUser, this, [this] { fit_->setChecked(false); });
    connect(fit_, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            view_->fit();
    });
    // This runs after the connections, so a Look with fits on emits toggled and fits at once.
    fit_->setChecked(look.fits);
}

bool PictureWindow::fitting() const
{
    return fit_->isChecked();
}

void PictureWindow::setFitting(bool on)
{
    fit_->setChecked(on);
}

bool PictureWindow::following() const
{
    return follow_ && follow_->isChecked();
}

void PictureWindow::setFollowing(bool on)
{
    if (follow_)
        follow_->setChecked(on);
}

void PictureWindow::addToBar(QWidget *widget)
{
    // ownControls_ counts what was inserted here, so each widget goes after the previous one and
    // before "−": the first at index 0, the next at 1.
    bar_->insertWidget(ownControls_++, widget);
}

void PictureWindow::addBeforeExport(QWidget *widget)
{
    // count() - 1 is the export button's index.
    bar_->insertWidget(bar_->count() - 1, widget);
}

void PictureWindow::pictureResized()
{
    if (fitting())
        view_->fit();
}

void PictureWindow::keepInView(const QRectF &area)
{
    if (following() && !area.isEmpty())
        view_->showArea(area);
}

void PictureWindow::keyPressEvent(QKeyEvent *event)
{
    // 0 fits through the toggled handler only if fitting was off; other keys reach the base class
    // only when the view declines them.
    if (event->key() == Qt::Key_0)
        setFitting(true);
    else if (!view_->zoomKey(event))
        QWidget::keyPressEvent(event);
}

void PictureWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (fitting())
        view_->fit();
}

} // namespace zelvo
