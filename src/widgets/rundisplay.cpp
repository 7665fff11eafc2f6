// What the machine does, in the window: the rule table's marks and
// breakpoints, the run at speed, the "Passi" window and the "Prove" window.
#include "mainwindow.h"

#include "ruletableedit.h"
#include "stepswindow.h"
#include "provewindow.h"
#include "grading/casebatch.h"

namespace zelvo {

void MainWindow::setUpRunDisplay()
{
    ruleTable_ = qobject_cast<RuleTableEdit *>(text2_);
    Q_ASSERT(ruleTable_);
    ruleTable_->attach(form_, [this](int line) { forward([this, line] { form_.toggleBreakpoint(line); }); });

    speedTimer_.setParent(this);
    speedTimer_.setObjectName(QStringLiteral("runAtSpeed"));
    connect(&speedTimer_, &QTimer::timeout, this, &MainWindow::speedTick);
    syncRunDisplay();
}

// Starts the timer of a run at speed a handler began, follows a change of
// speed, and ends the press under way at once when a stop was asked.
void MainWindow::driveRunAtSpeed()
{
    if (!form_.runAtSpeed.active)
        return;
    const int interval = 1000 / form_.runAtSpeed.stepsPerSecond;
    if (!speedTimer_.isActive() || speedTimer_.interval() != interval)
        speedTimer_.start(interval);
    if (form_.runAtSpeed.stopAsked)
        QTimer::singleShot(0, this, &MainWindow::speedTick);
}

// One step of the run at speed, shown at once with its marks.
void MainWindow::speedTick()
{
    if (slicing_)
        return;   // a press's error box is open in the step under way
    if (ui_.quitRequested()) {
        speedTimer_.stop();
        return;
    }
    bool goesOn = false;
    slicing_ = true;
    try {
        goesOn = form_.runAtSpeedStep();
    } catch (const Failure &failure) {
        qWarning("Zelvo Pro: errore non gestito: %s", failure.what());
    }
    slicing_ = false;
    if (!goesOn)
        speedTimer_.stop();
    syncFromModel();
}

void MainWindow::syncRunDisplay()
{
    if (ruleTable_)
        ruleTable_->syncFromModel();
    if (form_.stepsWindowShown && !stepsWindow_) {
        stepsWindow_ = std::make_unique<StepsWindow>(
            form_.stepLog, [this] { forward([this] { form_.PassiSvuota_Click(); }); },
            [this] { form_.stepsWindowShown = false; });
    }
    if (stepsWindow_) {
        if (form_.stepsWindowShown && !stepsWindow_->isVisible() && !ui_.quitRequested()) {
            stepsWindow_->show();
            stepsWindow_->raise();
        } else if (!form_.stepsWindowShown && stepsWindow_->isVisible()) {
            stepsWindow_->hide();
        }
        if (stepsWindow_->isVisible())
            stepsWindow_->syncFromModel();
    }
    if (form_.prove.shown && !proveWindow_) {
        proveWindow_ = std::make_unique<ProveWindow>(
            form_, [this](std::function<void()> handler) { forward(std::move(handler)); },
            [this] { form_.prove.shown = false; });
    }
    if (proveWindow_) {
        if (form_.prove.shown && !proveWindow_->isVisible() && !ui_.quitRequested()) {
            proveWindow_->show();
            proveWindow_->raise();
        } else if (!form_.prove.shown && proveWindow_->isVisible()) {
            proveWindow_->hide();
        }
        proveWindow_->syncFromModel();
    }
}

} // namespace zelvo
