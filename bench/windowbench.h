#pragma once

// What the window benchmarks share: a real window with a saved machine
// loaded, its run to the end timed, and the median of a set of figures.

#include "mainwindow.h"
#include "median.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace zelvo::bench {

// The window with the pair base.pro/base.nas loaded, ten steps per press,
// shown and drawn; ends the benchmark when the pair does not load.
inline std::unique_ptr<MainWindow> loadedWindow(const QString &base)
{
    auto window = std::make_unique<MainWindow>();
    window->show();
    window->form().HScroll2_Change(10);
    if (!window->form().loadMachine(base + QStringLiteral(".pro")).ok())
        std::exit(1);
    window->syncFromModel();
    QCoreApplication::processEvents();
    return window;
}

// Runs the window's machine to the end ("Esegui fino alla fine") and gives
// its rate in steps per second, with the steps in steps; ends the benchmark
// when the run does not end with FINITO.
inline double runToEndRate(MainWindow &window, qint64 &steps)
{
    QAction *run = window.findChild<QAction *>(QStringLiteral("Esegui"));
    QElapsedTimer clock;
    clock.start();
    run->trigger();
    while (window.form().runToEnd.active)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    const qint64 took = clock.nsecsElapsed();
    steps = window.form().runToEnd.steps;
    if (window.form().Text5 != QLatin1String("FINITO")) {
        std::fprintf(stderr, "the run did not end with FINITO\n");
        std::exit(1);
    }
    return double(steps) / (double(took) / 1e9);
}

} // namespace zelvo::bench
