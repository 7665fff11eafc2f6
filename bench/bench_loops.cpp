// What looking for loops costs and gains, in one process run:
//
//   bench_loops [ROUNDS]      (ROUNDS 7 by default)
//
// - two halting runs (a binary counter of 22 bits counting to its
//   overflow, 16.8 million steps; the busy beaver of 2 states and 4
//   symbols, whose steps are nearly all sweeps) with and without the
//   check, in turns A B A B, and the ratio of the medians;
// - the time from the start of a run to its CICLO for a loop of period 2
//   and for one of period 131070 (a 15-bit counter that wraps round), each
//   against the same run without the check up to the same step.

#include "median.h"
#include "app/form1.h"
#include "base/failure.h"
#include "base/headlessui.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace zelvo;
using zelvo::bench::median;

namespace {

// A binary counter of `bits` cells between two marks B, the lowest bit at
// 5000; `overflow` is the rule for a carry into the left mark.
void setCounter(Form1 &form, int bits, const QString &overflow)
{
    form.Form_Load();
    form.HScroll2_Change(10);
    form.Text2 = QStringList{"1,1,0,s,1", "1,0,1,d,2", overflow, "2,0,0,d,2", "2,1,1,d,2", "2,B,B,s,1", "fine"}
                     .join(QStringLiteral("\r\n"));
    form.tape.set(5000 - bits, QStringLiteral("B"));
    form.tape.set(5001, QStringLiteral("B"));
}

void setBusyBeaver(Form1 &form)
{
    form.Form_Load();
    form.HScroll2_Change(10);
    form.Text2 = QStringList{"A,0,1,d,B", "A,1,2,s,A", "A,2,1,d,A", "A,3,1,d,A", "B,0,1,s,B", "B,1,1,s,A",
                             "B,2,3,d,B", "B,3,1,stop", "fine"}
                     .join(QStringLiteral("\r\n"));
    form.Text6 = QStringLiteral("A");
}

void setBounce(Form1 &form)
{
    form.Form_Load();
    form.HScroll2_Change(10);
    form.Text2 = QStringLiteral("1,0,0,d,2\r\n2,0,0,s,1\r\nfine");
}

struct Timed {
    double microseconds = 0;
    RunOutcome outcome;
};

// One run of a fresh machine, timed from the first press.
template <class Set> Timed timedRun(Set set, bool findLoops, qint64 presses)
{
    HeadlessUi ui;
    Form1 form(ui);
    set(form);
    RunOptions options;
    options.findLoops = findLoops;
    QElapsedTimer clock;
    clock.start();
    Timed timed;
    timed.outcome = form.runPresses(presses, options);
    timed.microseconds = double(clock.nsecsElapsed()) / 1000.0;
    return timed;
}


// A against B in turns; prints both medians and B / A.
template <class Set>
void pairs(const char *what, Set set, qint64 plainPresses, qint64 loopPresses, int rounds)
{
    std::vector<double> a;
    std::vector<double> b;
    RunOutcome plain;
    RunOutcome checked;
    for (int round = 0; round < rounds; ++round) {
        const Timed first = timedRun(set, false, plainPresses);
        const Timed second = timedRun(set, true, loopPresses);
        a.push_back(first.microseconds);
        b.push_back(second.microseconds);
        plain = first.outcome;
        checked = second.outcome;
    }
    const double ma = median(a);
    const double mb = median(b);
    std::printf("%s\n  A without the check: %.1f us (%lld steps)   B with the loop check: %.1f us (%lld steps%s)   B/A %.3f\n",
                what, ma, static_cast<long long>(plain.steps), mb, static_cast<long long>(checked.steps),
                checked.end == RunEnd::Loop
                    ? qPrintable(QStringLiteral(", CICLO after step %1, period %2").arg(checked.loopStep).arg(checked.loopPeriod))
                    : "",
                ma > 0 ? mb / ma : 0.0);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    QDir::setCurrent(folder.path());
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 7;

    pairs("22-bit binary counter to its overflow (halts)",
          [](Form1 &form) { setCounter(form, 22, QStringLiteral("1,B,B,stop")); }, 10'000'000, 10'000'000, rounds);
    pairs("busy beaver of 2 states and 4 symbols to its stop (halts; nearly all its steps are sweeps)",
          setBusyBeaver, 10'000'000, 10'000'000, rounds);
    // The plain run goes as far as the checked one needs to see the loop.
    pairs("loop of period 2: time to CICLO (B) against as many plain steps (A)", setBounce, 1, 10'000'000, rounds);
    pairs("loop of period 131070 (15-bit counter that wraps): time to CICLO (B) against as many plain steps (A)",
          [](Form1 &form) { setCounter(form, 15, QStringLiteral("1,B,B,d,2")); }, 26215, 10'000'000, rounds);
    return 0;
}
