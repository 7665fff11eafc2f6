// The picture windows of the main window: "Diagramma" and "Storia del
// nastro" in the Macchina menu, and "Esporta immagine…" of the diagram box.
#include "mainwindow.h"

#include "controls.h"
#include "diagramwindow.h"
#include "pictureexport.h"
#include "runpicturewindow.h"
#include "twips.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace zelvo {

namespace {

// The diagram box's size as the window shows it (Picture1, Part of the
// control table): CALCOLA's figure and VIEW's overview are drawn for it.
constexpr int pictureWidth = 5055;
constexpr int pictureHeight = 4935;

// The rule the stepper reports as the last one fired, where it reports one.
template <class Form> int lastFired(const Form &form)
{
    if constexpr (requires { form.ruleMarks().fired; })
        return form.ruleMarks().fired;
    else
        return 0;
}

} // namespace

int MainWindow::firedRule() const
{
    return lastFired(form_);
}

void MainWindow::buildPictureWindows()
{
    diagramWindow_ = std::make_unique<DiagramWindow>(ui_);
    runPictureWindow_ = std::make_unique<RunPictureWindow>(ui_, [this]() -> const Form1 & { return form_; });

    QMenu *menu = menuBar()->findChild<QMenu *>(QStringLiteral("Macchina"));
    if (!menu)
        menu = menuBar()->addMenu(QStringLiteral("&Macchina"));
    menu->addSeparator();
    QAction *diagram = menu->addAction(QStringLiteral("&Diagramma"));
    diagram->setObjectName(QStringLiteral("Diagramma"));
    diagram->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    connect(diagram, &QAction::triggered, this, [this] {
        syncPictureWindows();
        diagramWindow_->show();
        diagramWindow_->raise();
        diagramWindow_->activateWindow();
        syncPictureWindows();
    });
    QAction *history = menu->addAction(QStringLiteral("&Storia del nastro…"));
    history->setObjectName(QStringLiteral("StoriaNastro"));
    connect(history, &QAction::triggered, this, [this] {
        runPictureWindow_->show();
        runPictureWindow_->raise();
        runPictureWindow_->activateWindow();
    });
    QAction *exportImage = menu->addAction(QStringLiteral("Esporta &immagine…"));
    exportImage->setObjectName(QStringLiteral("EsportaImmagine"));
    exportImage->setToolTip(QStringLiteral("Salva come PNG o SVG il disegno di CALCOLA o la sezione di VIEW"));
    connect(exportImage, &QAction::triggered, this, [this] {
        exportPictureBox(ui_, form_.Picture1, QSize(pixels(pictureWidth), pixels(pictureHeight)), picture1_->font());
    });
}

void MainWindow::syncPictureWindows()
{
    if (diagramWindow_ && diagramWindow_->isVisible())
        diagramWindow_->follow(form_.Text2, form_.Text6, firedRule());
}

} // namespace zelvo
