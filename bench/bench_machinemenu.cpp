// The menu Macchina in the real window: steps per second of "Esegui fino
// alla fine" on a binary counter beside zelvo-run on the same machine, the
// two taking turns (A B A B ...) in this one run; then the time to undo one
// RUN press and the memory each recorded press takes.
//
//   bench_machinemenu [BITS] [PATH-OF-zelvo-run]     (BITS 22 by default)
//
// Run it under dbus-run-session, on Xvfb or QT_QPA_PLATFORM=offscreen (see
// bench/machinemenu.sh).

#include "binarycounter.h"
#include "windowbench.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QTemporaryDir>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace zelvo::bench;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int bits = argc > 1 ? std::atoi(argv[1]) : 22;
    if (bits < 2 || bits > 30) {
        std::fprintf(stderr, "BITS from 2 to 30\n");
        return 64;
    }
    const QString runner = argc > 2 ? QString::fromLocal8Bit(argv[2])
                                    : QCoreApplication::applicationDirPath() + QStringLiteral("/../src/run/zelvo-run");
    QTemporaryDir folder;
    QDir::setCurrent(folder.path());   // the window's scratch file goes here
    const QString base = folder.filePath(QStringLiteral("contatore"));
    writeCounter(base, bits);
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 3;

    std::vector<double> windowRates;
    std::vector<double> runRates;
    qint64 steps = 0;
    for (int round = 0; round < rounds; ++round) {
        {
            // A: the window, F5 to "FINITO".
            auto window = loadedWindow(base);
            windowRates.push_back(runToEndRate(*window, steps));
        }
        {
            // B: zelvo-run as a program: start, load, run, report.
            const std::optional<ProgramRun> run = runProgram(runner, folder.path(), base, steps + 10);
            if (!run)
                return 1;
            const qint64 took = run->nanoseconds;
            const QJsonObject &result = run->report;
            if (result.value(QStringLiteral("passi")).toInteger() != steps) {
                std::fprintf(stderr, "zelvo-run ran %lld steps, the window %lld\n",
                             (long long)result.value(QStringLiteral("passi")).toInteger(), (long long)steps);
                return 1;
            }
            runRates.push_back(double(steps) / (double(took) / 1e9));
        }
    }
    const double windowRate = median(windowRates);
    const double runRate = median(runRates);
    std::printf("binary counter of %d bits: %lld steps, median of %d rounds each, taking turns\n", bits,
                (long long)steps, rounds);
    std::printf("  Esegui fino alla fine (window) %7.1f million steps/s\n", windowRate / 1e6);
    std::printf("  zelvo-run (program)            %7.1f million steps/s\n", runRate / 1e6);
    std::printf("  window / zelvo-run             %7.2f\n", windowRate / runRate);

    // Undo of one RUN press of 10 steps, as the core does it and as the
    // window does it (Annulla, then the widgets shown).
    auto window = loadedWindow(base);
    zelvo::Form1 &form = window->form();
    constexpr int presses = 2000;
    const std::size_t heapBefore = mallinfo2().uordblks;
    const std::size_t historyBefore = form.history.memoryUsed();
    for (int press = 0; press < presses; ++press)
        form.Command1_Click();
    const std::size_t heapAfter = mallinfo2().uordblks;
    const std::size_t historyAfter = form.history.memoryUsed();
    std::vector<double> coreUndo;
    for (int press = 0; press < presses / 2; ++press) {
        QElapsedTimer clock;
        clock.start();
        form.Annulla_Click();
        coreUndo.push_back(double(clock.nsecsElapsed()) / 1e3);
    }
    window->syncFromModel();   // Annulla enabled, as after any press the window forwards
    QAction *annulla = window->findChild<QAction *>(QStringLiteral("Annulla"));
    std::vector<double> windowUndo;
    for (int press = 0; press < presses / 2; ++press) {
        QElapsedTimer clock;
        clock.start();
        annulla->trigger();
        windowUndo.push_back(double(clock.nsecsElapsed()) / 1e3);
    }
    if (form.Text7 != QLatin1String("0\r\n") || form.history.canUndo()) {
        std::fprintf(stderr, "the presses were not all taken back: counter %s\n", qPrintable(form.Text7));
        return 1;
    }
    std::printf("undo of one RUN press of 10 steps, median of %d (slowest)\n", presses / 2);
    std::printf("  core (Annulla_Click)           %7.1f us (%.1f us)\n", median(coreUndo),
                *std::max_element(coreUndo.begin(), coreUndo.end()));
    std::printf("  window (Annulla, widgets shown) %6.1f us (%.1f us)\n", median(windowUndo),
                *std::max_element(windowUndo.begin(), windowUndo.end()));
    std::printf("memory per recorded press: %zu bytes counted by the history, %zu bytes of heap\n",
                (historyAfter - historyBefore) / presses, (heapAfter - heapBefore) / presses);
    return 0;
}
