// What showing the machine costs, in the real window:
//   1. the check of a 255-rule table after a keystroke (the check alone, and
//      with the window's underlines), median of many;
//   2. "Esegui fino alla fine" on a binary counter, without breakpoints and
//      with breakpoints that never fire (on the stop rule and below "fine"),
//      beside zelvo-run on the same machine, taking turns (A B C A B C ...);
//   3. a RUN press with the rule marks shown and without them, taking turns
//      in short rounds, medians of each and of the pairs of rounds.
//
//   bench_explain [BITS] [PATH-OF-zelvo-run] [ROUNDS]   (22 bits, 3 rounds)
//
// Run it through bench/explain.sh (Xvfb or offscreen, a session bus of its own).

#include "binarycounter.h"
#include "windowbench.h"
#include "ruletableedit.h"
#include "tablecheck/linecheck.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace zelvo::bench;

namespace {

// 255 rules in a ring of states, one with a blank at its end.
QString longTable()
{
    QStringList lines;
    for (int k = 1; k <= 255; ++k)
        lines << QStringLiteral("%1,0,0,d,%2").arg(k).arg(k % 255 + 1);
    lines[100] += QLatin1Char(' ');
    return (lines << QStringLiteral("fine")).join(QStringLiteral("\r\n"));
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int bits = argc > 1 ? std::atoi(argv[1]) : 22;
    const QString runner = argc > 2 ? QString::fromLocal8Bit(argv[2])
                                    : QCoreApplication::applicationDirPath() + QStringLiteral("/../src/run/zelvo-run");
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 3;
    QTemporaryDir folder;
    QDir::setCurrent(folder.path());
    const QString base = folder.filePath(QStringLiteral("contatore"));
    writeCounter(base, bits);

    // 1. The check of 255 rules.
    {
        const QString table = longTable();
        std::vector<double> alone;
        for (int k = 0; k < 500; ++k) {
            QElapsedTimer clock;
            clock.start();
            const auto marks = zelvo::checkTable(table);
            alone.push_back(double(clock.nsecsElapsed()) / 1e6);
            if (marks.size() != 2)
                return 1;
        }
        auto window = loadedWindow(base);
        auto *edit = window->findChild<zelvo::RuleTableEdit *>(QStringLiteral("Text2"));
        edit->setPlainText(QString(table).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        std::vector<double> shown;
        for (int k = 0; k < 200; ++k) {
            edit->moveCursor(QTextCursor::End);
            edit->insertPlainText(k % 2 ? QStringLiteral("x") : QStringLiteral("y"));   // a keystroke below fine
            QElapsedTimer clock;
            clock.start();
            edit->checkNow();
            QCoreApplication::processEvents();   // the underlines painted
            shown.push_back(double(clock.nsecsElapsed()) / 1e6);
        }
        std::printf("check of a 255-rule table: %.3f ms alone, %.3f ms with the window's marks (medians)\n",
                    median(alone), median(shown));
    }

    // 2. Run to the end with the marks, with and without breakpoints that
    //    never fire, against zelvo-run, in turns.
    const auto runInWindow = [&base](bool withBreakpoints, qint64 &steps) -> double {
        auto window = loadedWindow(base);
        if (withBreakpoints) {
            window->form().toggleBreakpoint(3);   // the stop rule: a run ends there anyway
            window->form().toggleBreakpoint(9);   // below "fine"
        }
        return runToEndRate(*window, steps);
    };
    std::vector<double> plainRates;
    std::vector<double> windowRates;
    std::vector<double> runRates;
    qint64 steps = 0;
    for (int round = 0; round < rounds; ++round) {
        plainRates.push_back(runInWindow(false, steps));
        windowRates.push_back(runInWindow(true, steps));
        const std::optional<ProgramRun> run = runProgram(runner, folder.path(), base, steps + 10);
        if (!run || run->report.value(QStringLiteral("passi")).toInteger() != steps)
            return 1;
        runRates.push_back(double(steps) / (double(run->nanoseconds) / 1e9));
    }
    std::printf("binary counter of %d bits, %lld steps, median of %d rounds:\n", bits, (long long)steps, rounds);
    std::printf("  Esegui fino alla fine (window)              %7.1f million steps/s\n", median(plainRates) / 1e6);
    std::printf("  the same, breakpoints on lines 3 and 9      %7.1f million steps/s\n", median(windowRates) / 1e6);
    std::printf("  zelvo-run (program)                         %7.1f million steps/s\n", median(runRates) / 1e6);
    std::printf("  window / zelvo-run                          %7.2f\n", median(plainRates) / median(runRates));
    std::printf("  window with breakpoints / zelvo-run         %7.2f\n", median(windowRates) / median(runRates));

    // 3. RUN presses with the marks and without, in short turns so that
    //    both meet the same load: rounds of 21 presses, marks on and off in
    //    turn, the first press of a round (which shows or clears the bands
    //    of the turn before) not counted.
    auto window = loadedWindow(base);
    auto *edit = window->findChild<zelvo::RuleTableEdit *>(QStringLiteral("Text2"));
    auto *press = window->findChild<QPushButton *>(QStringLiteral("Command1"));
    std::vector<double> withMarks;
    std::vector<double> without;
    std::vector<double> pairRatios;
    constexpr int pressesPerRound = 21;
    const int pressRounds = 16 * std::max(rounds, 5);
    double lastWith = 0;
    for (int round = 0; round < pressRounds; ++round) {
        const bool marks = round % 2 == 0;
        edit->setMarksShown(marks);
        std::vector<double> times;
        for (int k = 0; k < pressesPerRound; ++k) {
            QElapsedTimer clock;
            clock.start();
            press->click();
            QCoreApplication::processEvents();   // the window painted
            if (k > 0)
                times.push_back(double(clock.nsecsElapsed()) / 1e3);
        }
        (marks ? withMarks : without).insert((marks ? withMarks : without).end(), times.begin(), times.end());
        if (marks)
            lastWith = median(times);
        else
            pairRatios.push_back(lastWith / median(times));
    }
    std::printf("RUN press of 10 steps, press and paint, %d rounds of %d presses, marks on and off in turn:\n",
                pressRounds, pressesPerRound - 1);
    std::printf("  with the rule marks    %8.1f us (median of %d presses)\n", median(withMarks), int(withMarks.size()));
    std::printf("  without them           %8.1f us\n", median(without));
    std::printf("  with / without         %8.3f (medians); %.3f (median of the %d pairs of rounds)\n",
                median(withMarks) / median(without), median(pairRatios), int(pairRatios.size()));
    return 0;
}
