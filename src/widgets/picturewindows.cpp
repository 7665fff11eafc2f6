// The picture windows of the main window: "Diagramma" and "Storia del
// nastro" in the Macchina menu, and "Esporta immagine…" of the diagram box.
#include "mainwindow.h"

#include "controls.h"
#include "diagramwindow.h"
#include "pictureexport.h"
#include "runpicturewindow.h"
#include "twips.h"

#include <QMenu>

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

DiagramWindow &MainWindow::diagramWindow()
{
    if (!diagramWindow_)
        diagramWindow_ = std::make_unique<DiagramWindow>(ui_);
    return *diagramWindow_;
}

RunPictureWindow &MainWindow::runPictureWindow()
{
    // Nothing in it depends on when it was made: it runs its copy of the
    // machine only when asked to draw.
    if (!runPictureWindow_)
        runPictureWindow_ = std::make_unique<RunPictureWindow>(ui_, [this]() -> const Form1 & { return form_; });
    return *runPictureWindow_;
}

// The menu's three picture items are handled by the core, which asks the
// window here: a serial that grew since the last look.
void MainWindow::syncPictureWindows()
{
    if (form_.diagramAsked != diagramAsked_) {
        diagramAsked_ = form_.diagramAsked;
        DiagramWindow &window = diagramWindow();
        window.show();
        window.raise();
        window.activateWindow();
    }
    if (form_.runPictureAsked != runPictureAsked_) {
        runPictureAsked_ = form_.runPictureAsked;
        RunPictureWindow &window = runPictureWindow();
        window.show();
        window.raise();
        window.activateWindow();
    }
    if (form_.pictureExportAsked != pictureExportAsked_) {
        pictureExportAsked_ = form_.pictureExportAsked;
        exportPictureBox(ui_, form_.Picture1, QSize(pixels(pictureWidth), pixels(pictureHeight)), picture1_->font());
    }
    if (diagramWindow_ && diagramWindow_->isVisible())
        diagramWindow_->follow(form_.Text2, form_.Text6, firedRule());
}

} // namespace zelvo
