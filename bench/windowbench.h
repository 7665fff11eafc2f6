#pragma once

// What the window benchmarks share: a real window with a saved machine
// loaded, and the median of a set of figures.

#include "mainwindow.h"

#include <QCoreApplication>
#include <QString>

#include <algorithm>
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

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace zelvo::bench
