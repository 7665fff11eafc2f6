// What running sweeps in one move gains, in one process run:
//
//   bench_sweeps [ROUNDS]      (ROUNDS 5 by default)
//
// Each machine is run to its end on a fresh window's core, A: step by step
// (no sweeps, no loop check, as zelvo-run --passo-passo), B: as the window's
// run to the end and zelvo-run run it (sweeps and the loop check), in turns
// A B A B; the medians and A / B, the speed-up, are printed.
//
// - the busy beaver of 2 states and 4 symbols (3 932 964 steps);
// - a sweep to and fro between two walls it moves out by one cell at each
//   turn, until the window leaves the tape (about 50 million steps);
// - a binary counter of 24 bits counting to its overflow (67 million steps),
//   whose runs of equal digits are short.
//
// Each machine is timed twice: the whole run as the window makes it
// (Form1::runPresses: the parse through the scratch file, the numbering of
// the tape, the engine, the store of the cells back as texts), and the
// engine alone (machine/engine.h, on the numbers of the same machine).

#include "median.h"
#include "app/form1.h"
#include "machine/engine.h"
#include "base/headlessui.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace zelvo;
using zelvo::bench::median;

namespace {

struct Bench {
    const char *what;
    QStringList rules;
    QString state;
    QList<std::pair<int, QString>> cells;
};

struct Timed {
    double microseconds = 0;
    RunOutcome outcome;
};

Timed timedRun(const Bench &bench, bool plain)
{
    HeadlessUi ui;
    Form1 form(ui);
    form.Form_Load();
    form.HScroll2_Change(10);
    form.Text2 = bench.rules.join(QStringLiteral("\r\n"));
    form.Text6 = bench.state;
    for (const auto &[cell, text] : bench.cells)
        form.tape.set(cell, text);
    RunOptions options;
    options.findLoops = !plain;
    options.sweeps = !plain;
    QElapsedTimer clock;
    clock.start();
    Timed timed;
    timed.outcome = form.runPresses(1'000'000'000, options);
    timed.microseconds = double(clock.nsecsElapsed()) / 1000.0;
    return timed;
}

// The engine alone on the machine's numbers: compiled table, tape and state
// as the window's run would number them, timed from start() to the end.
Timed timedEngine(const Bench &bench, bool plain)
{
    RuleTable rules;
    const int total = readRules(bench.rules.join(QStringLiteral("\r\n")), rules);
    CompiledTable table;
    table.update(rules, total);
    RunOptions options;
    options.findLoops = !plain;
    options.sweeps = !plain;
    Timed timed;
    Engine engine(table, options, timed.outcome);
    std::vector<quint16> cells(Tape::cellCount, quint16(engine.numberOf(QStringLiteral("0"))));
    for (const auto &[cell, text] : bench.cells)
        cells[std::size_t(cell)] = quint16(engine.numberOf(text));
    QElapsedTimer clock;
    clock.start();
    engine.start(std::move(cells), table.stateId(bench.state), 5000);
    const StepEnd end = engine.run(1'000'000'000'000);
    timed.microseconds = double(clock.nsecsElapsed()) / 1000.0;
    endWith(timed.outcome, end, engine.head());
    return timed;
}


template <class Run> void pairs(const char *what, const Bench &bench, Run run, int rounds)
{
    std::vector<double> a;
    std::vector<double> b;
    Timed plain;
    Timed swept;
    for (int round = 0; round < rounds; ++round) {
        plain = run(bench, true);
        swept = run(bench, false);
        a.push_back(plain.microseconds);
        b.push_back(swept.microseconds);
    }
    const double ma = median(a);
    const double mb = median(b);
    const bool same = plain.outcome.end == swept.outcome.end && plain.outcome.steps == swept.outcome.steps;
    std::printf("  %s (%lld steps%s): A step by step %.1f us, B sweeps and loop check %.1f us, A/B %.2f\n", what,
                static_cast<long long>(plain.outcome.steps), same ? "" : ", OUTCOMES DIFFER", ma, mb,
                mb > 0 ? ma / mb : 0.0);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    QDir::setCurrent(folder.path());
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;

    const std::vector<Bench> benches = {
        {"busy beaver of 2 states and 4 symbols",
         {"A,0,1,d,B", "A,1,2,s,A", "A,2,1,d,A", "A,3,1,d,A", "B,0,1,s,B", "B,1,1,s,A", "B,2,3,d,B", "B,3,1,stop",
          "fine"},
         QStringLiteral("A"),
         {}},
        {"to and fro between walls moved out at each turn, until the window leaves the tape",
         {"1,0,1,s,2", "1,1,1,d,1", "2,0,1,d,1", "2,1,1,s,2", "fine"},
         QStringLiteral("1"),
         {}},
        {"24-bit binary counter to its overflow",
         {"1,1,0,s,1", "1,0,1,d,2", "1,B,B,stop", "2,0,0,d,2", "2,1,1,d,2", "2,B,B,s,1", "fine"},
         QStringLiteral("1"),
         {{5000 - 24, QStringLiteral("B")}, {5001, QStringLiteral("B")}}},
    };
    for (const Bench &bench : benches) {
        std::printf("%s\n", bench.what);
        pairs("the whole run", bench, timedRun, rounds);
        pairs("the engine alone", bench, timedEngine, rounds);
    }
    return 0;
}
