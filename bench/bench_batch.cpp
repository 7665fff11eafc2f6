// Steps per second of zelvo-run on a long run that stays inside the tape, a
// binary counter counting from 0 until it overflows, beside a minimal
// hand-written C++ loop running the same machine with integer states and
// symbols. Both run in this one process run, on the same machine.
//
//   bench_batch [BITS] [PATH-OF-zelvo-run]      (BITS 25 by default)
//
// zelvo-run is timed as a whole program (start, load, run, report); the
// engine inside it is also timed on its own, in this process, and so are
// the first presses of RUN, for comparison.

#include "app/form1.h"
#include "binarycounter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace zelvo::bench;

namespace {

// The same machine for the hand-written loop: states 0 (carry) and
// 1 (return), symbols 0, 1 and 2 (B).
struct Rule {
    std::uint8_t write;
    std::int8_t move;
    std::uint8_t next;
    bool halt;
};
constexpr Rule rules[2][3] = {
    {{1, +1, 1, false}, {0, -1, 0, false}, {2, 0, 0, true}},  // carry: reads 0, 1, B
    {{0, +1, 1, false}, {1, +1, 1, false}, {2, -1, 0, false}}, // return: reads 0, 1, B
};

struct LoopResult {
    long long steps;
    std::vector<std::uint8_t> tape;
};

LoopResult handLoop(int bits)
{
    std::vector<std::uint8_t> tape(10001, 0);
    tape[std::size_t(lsbCell - bits)] = 2;
    tape[std::size_t(lsbCell + 1)] = 2;
    long long steps = 0;
    int head = lsbCell;
    int state = 0;
    for (;;) {
        const Rule &rule = rules[state][tape[std::size_t(head)]];
        tape[std::size_t(head)] = rule.write;
        ++steps;
        if (rule.halt)
            break;
        head += rule.move;
        state = rule.next;
    }
    return {steps, std::move(tape)};
}

class QuietUi : public zelvo::Ui {
public:
    Reply messageBox(const QString &, const QString &, Buttons) override { return Reply::Ok; }
    QString inputBox(const QString &, const QString &, const QString &, int, int) override { return {}; }
    QString openFileName(const QString &, const QString &) override { return path; }
    QString saveFileName(const QString &, const QString &) override { return {}; }
    void doEvents() override {}
    void quit() override {}
    QString path;
};

double rate(long long steps, qint64 nanoseconds)
{
    return double(steps) / (double(nanoseconds) / 1e9);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int bits = argc > 1 ? std::atoi(argv[1]) : 25;
    if (bits < 2 || bits > 40) {
        std::fprintf(stderr, "BITS from 2 to 40\n");
        return 64;
    }
    const QString runner = argc > 2 ? QString::fromLocal8Bit(argv[2])
                                    : QCoreApplication::applicationDirPath() + QStringLiteral("/../src/run/zelvo-run");
    QTemporaryDir folder;
    const QString base = folder.filePath(QStringLiteral("contatore"));
    writeCounter(base, bits);
    constexpr int rounds = 5;

    // The three take turns, so that a busy machine slows them alike; the
    // best round of each counts.
    LoopResult loop = handLoop(bits);
    qint64 loopTime = -1;
    qint64 runTime = -1;
    qint64 engineTime = -1;
    QJsonObject result;
    long long engineSteps = 0;
    auto keepBest = [](qint64 &best, qint64 took) {
        if (best < 0 || took < best)
            best = took;
    };
    for (int round = 0; round < rounds; ++round) {
        {
            // The hand-written loop.
            QElapsedTimer clock;
            clock.start();
            loop = handLoop(bits);
            keepBest(loopTime, clock.nsecsElapsed());
        }
        {
            // zelvo-run as a program: start, load, run, report.
            const std::optional<ProgramRun> run = runProgram(runner, folder.path(), base, loop.steps + 10);
            if (!run)
                return 1;
            keepBest(runTime, run->nanoseconds);
            result = run->report;
        }
        {
            // The engine alone, in this process, on the loaded machine.
            QuietUi ui;
            ui.path = base + QStringLiteral(".pro");
            zelvo::Environment environment = zelvo::Environment::system();
            environment.scratchFolder = folder.path();
            zelvo::Form1 form(ui, environment);
            form.Form_Load();
            form.HScroll2_Change(10);
            form.Command4_Click();
            QElapsedTimer clock;
            clock.start();
            engineSteps = form.runPresses(loop.steps / 10 + 1).steps;
            keepBest(engineTime, clock.nsecsElapsed());
        }
    }

    // Pressing RUN, for comparison: the first presses of the same machine.
    constexpr int presses = 2000;
    qint64 pressTime = 0;
    {
        QuietUi ui;
        ui.path = base + QStringLiteral(".pro");
        zelvo::Environment environment = zelvo::Environment::system();
        environment.scratchFolder = folder.path(); // the scratch file of every press
        zelvo::Form1 form(ui, environment);
        form.Form_Load();
        form.HScroll2_Change(10);
        form.Command4_Click();
        QElapsedTimer clock;
        clock.start();
        for (int press = 0; press < presses; ++press)
            form.Command1_Click();
        pressTime = clock.nsecsElapsed();
        if (form.Text7 != QString::number(presses * 10)) {
            std::fprintf(stderr, "the presses did not run: counter %s\n", qPrintable(form.Text7));
            return 1;
        }
    }

    // Both must have run the same machine to the same end.
    QByteArray expectedTape;
    for (int cell = lsbCell - bits; cell <= lsbCell + 1; ++cell)
        expectedTape += "01B"[loop.tape[std::size_t(cell)]];
    const bool same = result.value(QStringLiteral("esito")).toString() == QLatin1String("FINITO")
                      && result.value(QStringLiteral("passi")).toInteger() == loop.steps
                      && engineSteps == loop.steps
                      && result.value(QStringLiteral("nastro")).toString().toLatin1() == expectedTape;

    const double loopRate = rate(loop.steps, loopTime);
    const double runRate = rate(loop.steps, runTime);
    const double engineRate = rate(engineSteps, engineTime);
    std::printf("binary counter of %d bits: %lld steps (best of %d rounds)\n", bits, loop.steps, rounds);
    std::printf("  hand-written loop   %8.3f s  %7.1f million steps/s\n", double(loopTime) / 1e9, loopRate / 1e6);
    std::printf("  zelvo-run (program) %8.3f s  %7.1f million steps/s  (%.2f of the loop)\n",
                double(runTime) / 1e9, runRate / 1e6, runRate / loopRate);
    std::printf("  runPresses only    %8.3f s  %7.1f million steps/s  (%.2f of the loop)\n",
                double(engineTime) / 1e9, engineRate / 1e6, engineRate / loopRate);
    std::printf("  pressing RUN         %8.3f s  %7.3f million steps/s  (%d presses of 10 steps)\n",
                double(pressTime) / 1e9, rate(presses * 10LL, pressTime) / 1e6, presses);
    if (!same) {
        std::printf("  MISMATCH: zelvo-run said %s\n", QJsonDocument(result).toJson(QJsonDocument::Compact).constData());
        return 1;
    }
    return 0;
}
