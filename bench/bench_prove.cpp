// The Prove window against zelvo-run --cases on the same 1000 short cases of
// the block-moving example: the window's "Esegui tutte" from the click to
// the last verdict, and zelvo-run from its start to its end, in turns
// (A B A B ...), with the medians and their ratio. While the window runs
// its cases a 10 ms timer ticks on its thread: the longest gap between two
// ticks tells how well the window answers during the run.
//
//   bench_prove ZELVO_RUN [rounds]   (on a display, or QT_QPA_PLATFORM=offscreen,
//                                     under dbus-run-session)

#include "mainwindow.h"
#include "provewindow.h"
#include "windowbench.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

using namespace zelvo;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_prove ZELVO_RUN [rounds]\n");
        return 64;
    }
    const QString runner = QString::fromLocal8Bit(argv[1]);
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;

    QTemporaryDir folder;
    const QByteArray table =
        "1,0,0,d,1\r\n1,1,0,d,2\r\n2,0,1,d,3\r\n2,1,1,d,2\r\n3,0,0,s,4\r\n3,1,1,stop\r\n4,0,0,d,1\r\n4,1,1,s,4\r\nfine\r\n";
    QFile program(folder.filePath(QStringLiteral("blocco.pro")));
    QFile tape(folder.filePath(QStringLiteral("blocco.nas")));
    QFile cases(folder.filePath(QStringLiteral("blocco.casi")));
    if (!program.open(QIODevice::WriteOnly) || !tape.open(QIODevice::WriteOnly) || !cases.open(QIODevice::WriteOnly))
        return 1;
    program.write(table + "\r\n");
    for (int line = 0; line < 50; ++line)
        tape.write(QByteArray(200, '0') + "\r\n");
    // 1000 cases: a block of 1 to 5 cells, a gap of 1 to 200, one cell.
    for (int c = 0; c < 1000; ++c) {
        const int block = c % 5 + 1;
        const int gap = c / 5 + 1;
        cases.write(QByteArray(block, '1') + QByteArray(gap, '0') + "1\tFINITO\t" + QByteArray(block + 1, '1')
                    + "\n");
    }
    program.close();
    tape.close();
    cases.close();

    // The window, with the pair loaded and its cases opened.
    auto window = bench::loadedWindow(folder.filePath(QStringLiteral("blocco")));
    Form1 &form = window->form();
    form.openCases(cases.fileName());
    if (form.prove.rows.size() != 1000) {
        std::fprintf(stderr, "the cases were not opened\n");
        return 1;
    }
    form.Prove_Click();
    window->syncFromModel();
    QCoreApplication::processEvents();
    ProveWindow *prove = window->proveWindow();
    auto *runAll = prove->findChild<QPushButton *>(QStringLiteral("ProveEseguiTutte"));

    std::vector<double> windowTimes, runnerTimes, gaps;
    for (int round = 0; round < rounds; ++round) {
        // A: the window.
        QElapsedTimer clock;
        QElapsedTimer sinceTick;
        qint64 longestGap = 0;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&] {
            longestGap = std::max(longestGap, sinceTick.nsecsElapsed());
            sinceTick.restart();
        });
        clock.start();
        sinceTick.start();
        tick.start(10);
        runAll->click();
        while (form.prove.running())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        windowTimes.push_back(clock.nsecsElapsed() / 1e9);
        tick.stop();
        gaps.push_back(longestGap / 1e6);
        if (form.prove.message != QLatin1String("1000 di 1000 casi corretti")) {
            std::fprintf(stderr, "the window says: %s\n", qPrintable(form.prove.message));
            return 1;
        }

        // B: zelvo-run on the same file.
        QProcess process;
        process.setWorkingDirectory(folder.path());
        process.setStandardOutputFile(QProcess::nullDevice());
        clock.restart();
        process.start(runner, {QStringLiteral("--cases"), QStringLiteral("blocco.casi"), QStringLiteral("blocco.pro")});
        if (!process.waitForFinished(600000) || process.exitCode() != 0) {
            std::fprintf(stderr, "zelvo-run failed\n");
            return 1;
        }
        runnerTimes.push_back(clock.nsecsElapsed() / 1e9);
        std::printf("round %d: window %.3f s (longest gap %.1f ms), zelvo-run %.3f s\n", round + 1,
                    windowTimes.back(), gaps.back(), runnerTimes.back());
    }
    const double w = bench::median(windowTimes);
    const double r = bench::median(runnerTimes);
    std::printf("median: window %.3f s, zelvo-run %.3f s, ratio %.2f; longest gap between 10 ms ticks %.1f ms "
                "(median of rounds)\n",
                w, r, w / r, bench::median(gaps));
    return 0;
}
