// What one graded case costs, in plain steps of a long run, in one process
// run:
//
//   bench_casecost [ROUNDS]      (ROUNDS 7 by default)
//
// A: 3000 cases as zelvo-run --cases and the Prove window run them (the
// block-moving example against 100 inputs of 2 to about 140 steps, 30
// times over, each machine's cases on one CaseForm); B: a binary counter of
// 22 bits run step by step to its overflow (16.8 million steps). In turns
// A B A B; prints the medians, the time of a case, the time of a plain step
// and their ratio: the plain steps a case costs.

#include "median.h"
#include "app/caserun.h"
#include "binarycounter.h"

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

const QString blockMover = QStringLiteral("1,0,0,d,1\r\n1,1,0,d,2\r\n2,0,1,d,3\r\n2,1,1,d,2\r\n3,0,0,s,4\r\n"
                                          "3,1,1,stop\r\n4,0,0,d,1\r\n4,1,1,s,4\r\nfine");

QList<grading::Case> blockCases()
{
    QList<grading::Case> cases;
    for (int c = 0; c < 100; ++c) {
        const int a = c % 5 + 1;
        const int b = c / 10 + 1;
        cases.append({c + 1, QString(a, u'1') + QString(b, u'0') + u'1', RunEnd::Finished, QString(a + 1, u'1')});
    }
    return cases;
}

double casesSeconds(const QList<grading::Case> &cases, int machines, int &passed)
{
    QElapsedTimer clock;
    clock.start();
    passed = 0;
    for (int machine = 0; machine < machines; ++machine) {
        HeadlessUi ui;
        Form1 start(ui);
        start.history.setRecording(false);
        start.Form_Load();
        start.Text2 = blockMover;
        grading::CaseForm form(start, QStringLiteral("0"));
        RunOptions options;
        options.findLoops = true;
        for (const grading::Case &c : cases) {
            Form1 &machineForm = form.with(c.input);
            passed += grading::runCase(machineForm, c, 1'000'000, options, QStringLiteral("0")).judged.passed;
        }
    }
    return double(clock.nsecsElapsed()) / 1e9;
}

double counterSeconds(qint64 &steps)
{
    HeadlessUi ui;
    Form1 form(ui);
    form.history.setRecording(false);
    form.Form_Load();
    form.Text2 = QString::fromLatin1(bench::counterTable);
    form.tape.set(bench::lsbCell - 22, QStringLiteral("B"));
    form.tape.set(bench::lsbCell + 1, QStringLiteral("B"));
    RunOptions plain;
    plain.sweeps = false;
    QElapsedTimer clock;
    clock.start();
    steps = form.runPresses(1'000'000'000, plain).steps;
    return double(clock.nsecsElapsed()) / 1e9;
}


} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    QDir::setCurrent(folder.path());
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    const QList<grading::Case> cases = blockCases();
    constexpr int machines = 30;
    std::vector<double> a;
    std::vector<double> b;
    int passed = 0;
    qint64 steps = 0;
    for (int round = 0; round < rounds; ++round) {
        a.push_back(casesSeconds(cases, machines, passed));
        b.push_back(counterSeconds(steps));
    }
    const double perCase = median(a) / double(machines * cases.size());
    const double perStep = median(b) / double(steps);
    std::printf("A %d cases (%d passed): median %.3f s, %.1f us a case\n"
                "B 22-bit counter, %lld plain steps: median %.3f s, %.2f ns a step\n"
                "a case costs %.0f plain steps\n",
                int(machines * cases.size()), passed, median(a), perCase * 1e6, static_cast<long long>(steps),
                median(b), perStep * 1e9, perCase / perStep);
    return 0;
}
