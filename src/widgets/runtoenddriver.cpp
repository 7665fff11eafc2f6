// Drives a run to the end from the window: a slice of the run at each timer tick, the window shown between.
#include "mainwindow.h"

#include "base/failure.h"

#include <QKeySequence>
#include <QShortcut>

namespace zelvo {

void MainWindow::setUpRunDriver()
{
    runTimer_.setParent(this);
    runTimer_.setObjectName(QStringLiteral("runToEnd"));
    runTimer_.setInterval(0);
    connect(&runTimer_, &QTimer::timeout, this, &MainWindow::runSlice);
    // Esc stops a run to the end or at speed, as its menu item does, from
    // every window of the program (the manual too). It is on only while a
    // run goes on, so that otherwise Esc closes the manual and the author
    // window.
    auto *stopKey = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    stopKey->setObjectName(QStringLiteral("stopKey"));
    stopKey->setContext(Qt::ApplicationShortcut);
    stopKey->setEnabled(false);
    stopKey_ = stopKey;
    connect(stopKey, &QShortcut::activated, this, [this] {
        if (allowed(form_, Action::StopRunToEnd))
            forward([this] { form_.stopRunToEnd(); });
    });
}

void MainWindow::driveRunToEnd()
{
    if (form_.runToEnd.active && !runTimer_.isActive()) {
        runShown_.start();
        runTimer_.start();
    }
}

// A run to the end goes on in slices of a few milliseconds; between two the
// window handles its events, and about ten times a second it shows where
// the machine is.
void MainWindow::runSlice()
{
    if (slicing_)
        return;   // a press's error box is open in the slice under way
    if (ui_.quitRequested()) {
        runTimer_.stop();
        return;
    }
    constexpr qint64 sliceNanoseconds = 10'000'000;
    bool goesOn = false;
    slicing_ = true;
    try {
        goesOn = form_.runToEndSlice(sliceNanoseconds);
    } catch (const Failure &failure) {
        qWarning("Zelvo Pro: errore non gestito: %s", failure.what());
    }
    slicing_ = false;
    if (!goesOn) {
        runTimer_.stop();
        syncFromModel();
    } else if (runShown_.elapsed() >= 100) {
        syncFromModel();
        runShown_.restart();
    }
}

} // namespace zelvo
