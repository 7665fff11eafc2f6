// The runs that look for loops: every loop a machine falls into is found,
// exactly where the steps say; no machine that stops or leaves the tape is
// ever called looping; and looking changes nothing else of a run.
#include "machine/loopwatch.h"
#include "machinefixture.h"

#include <QRandomGenerator>
#include <QTest>

#include <tuple>

using namespace zelvo;
using namespace zelvo::test;

namespace {

using Cells = QList<std::pair<int, QString>>;

struct Start {
    QString table;
    Cells cells = {};
    int head = 5000;
    QString state = QStringLiteral("1");
};

void setUp(Form1 &form, const Start &start, int perPress)
{
    form.Text2 = start.table;
    for (const auto &[cell, text] : start.cells)
        form.tape.set(cell, text);
    form.Text6 = start.state;
    placeHead(form, start.head);
    form.HScroll2_Change(perPress);
}

// A binary counter of `bits` cells between two marks B, the lowest bit at
// 5000: state 1 carries left, state 2 walks back right. `overflow` is what a
// carry into the left mark does.
Start counter(int bits, const QString &overflow)
{
    Start start;
    start.table = table({"1,1,0,s,1", "1,0,1,d,2", overflow, "2,0,0,d,2", "2,1,1,d,2", "2,B,B,s,1", "fine"});
    start.cells = {{5000 - bits, "B"}, {5001, "B"}};
    return start;
}

// Plain steps, one by one: no sweeps, no loop check.
RunOptions stepByStep()
{
    RunOptions options;
    options.sweeps = false;
    return options;
}

// The state, the head and the tape: what must repeat.
auto configuration(const Form1 &form)
{
    return std::tuple(form.Text6, form.head(), form.tape.cells());
}

// Runs the machine with the loop check, then checks the claim against plain
// steps: after `repeated` steps and after `at` steps the machine is the same,
// and not at any step between.
RunOutcome runAndCheck(const Start &start, int perPress, qint64 presses)
{
    StartedForm looked;
    setUp(looked.form, start, perPress);
    RunOptions options;
    options.findLoops = true;
    const RunOutcome outcome = looked.form.runPresses(presses, options);
    if (outcome.end != RunEnd::Loop)
        return outcome;
    const qint64 at = outcome.loopStep;
    const qint64 repeated = at - outcome.loopPeriod;
    [&] {
        QCOMPARE(outcome.steps, at);
        QVERIFY(repeated >= 0 && outcome.loopPeriod > 0);
        StartedForm plain;
        setUp(plain.form, start, 1);
        plain.form.runPresses(repeated, stepByStep());
        const auto then = configuration(plain.form);
        if (outcome.loopPeriod <= 2000) {
            // No shorter period: step by step.
            for (qint64 k = repeated + 1; k < at; ++k) {
                plain.form.runPresses(1, stepByStep());
                QVERIFY2(plain.form.Text5.isEmpty(), "the plain run ended before the loop came round");
                if (configuration(plain.form) == then)
                    QFAIL(qPrintable(QStringLiteral("the machine repeats already after step %1").arg(k)));
            }
            plain.form.runPresses(1, stepByStep());
        } else {
            plain.form.runPresses(outcome.loopPeriod, stepByStep());
        }
        QVERIFY(configuration(plain.form) == then);
        QVERIFY(configuration(plain.form) == configuration(looked.form));
        // The presses that ran all their steps before the step of the loop,
        // as at a breakpoint.
        QCOMPARE(outcome.presses, (at - 1) / perPress);
        QCOMPARE(parseNumber(looked.form.Text7), double(outcome.presses * perPress));
        QCOMPARE(looked.form.Text5, loopText(at, outcome.loopPeriod));
    }();
    return outcome;
}

} // namespace

Q_DECLARE_METATYPE(Start)

class TestLoops : public QObject {
    Q_OBJECT
private slots:
    void init() { clearScratchFile(); }

    void loopsFound_data()
    {
        QTest::addColumn<Start>("start");
        QTest::addColumn<qint64>("period");
        QTest::addColumn<qint64>("before");   // the loop begins after this many steps at least

        QTest::newRow("period 1: a rule that neither moves nor changes anything")
            << Start{table({"1,0,0,o,1", "fine"})} << qint64(1) << qint64(0);
        QTest::newRow("period 2: back and forth between two cells")
            << Start{table({"1,0,0,d,2", "2,0,0,s,1", "fine"})} << qint64(2) << qint64(0);
        QTest::newRow("period 2 after 3000 steps: right to a wall, then bouncing on it")
            << Start{table({"1,0,0,d,1", "1,x,x,s,2", "2,0,0,d,1", "fine"}), {{8000, "x"}}} << qint64(2)
            << qint64(3000);
        QTest::newRow("a sweep bouncing between two walls 9000 cells apart")
            << Start{table({"1,0,0,d,1", "1,x,x,s,2", "2,0,0,s,2", "2,x,x,d,1", "fine"}), {{500, "x"}, {9500, "x"}}}
            << qint64(18000) << qint64(0);
        QTest::newRow("a loop that flips the cells it goes over")
            << Start{table({"1,0,1,d,1", "1,1,0,d,1", "1,x,x,s,2", "2,0,1,s,2", "2,1,0,s,2", "2,x,x,d,1", "fine"}),
                     {{4990, "x"}, {5010, "x"}}}
            << qint64(40) << qint64(0);
        QTest::newRow("a counter of 15 bits, then a bounce on its mark: the loop after 131000 steps")
            << counter(15, "1,B,B,d,3\r\n3,0,0,s,4\r\n4,B,B,d,3") << qint64(2) << qint64(131000);
        QTest::newRow("a counter of 15 bits that wraps round: period 4 * 2^15 - 2")
            << counter(15, "1,B,B,d,2") << qint64(4 * 32768 - 2) << qint64(0);
    }
    void loopsFound()
    {
        QFETCH(Start, start);
        QFETCH(qint64, period);
        QFETCH(qint64, before);
        for (const int perPress : {1, 7}) {
            const RunOutcome outcome = runAndCheck(start, perPress, 100'000'000);
            if (QTest::currentTestFailed())
                return;
            QCOMPARE(outcome.end, RunEnd::Loop);
            QCOMPARE(outcome.loopPeriod, period);
            QVERIFY(outcome.loopStep - period >= before);
        }
    }

    void noLoop_data()
    {
        QTest::addColumn<Start>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<qint64>("steps");

        // The busy beavers of 2, 3 and 4 states, and of 2 states and 4
        // symbols, which all stop well inside the tape.
        QTest::newRow("busy beaver, 2 states")
            << Start{table({"A,0,1,d,B", "A,1,1,s,B", "B,0,1,s,A", "B,1,1,stop", "fine"}), {}, 5000, "A"}
            << int(RunEnd::Finished) << qint64(6);
        QTest::newRow("busy beaver, 3 states")
            << Start{table({"A,0,1,d,B", "A,1,1,stop", "B,0,0,d,C", "B,1,1,d,B", "C,0,1,s,C", "C,1,1,s,A", "fine"}),
                     {}, 5000, "A"}
            << int(RunEnd::Finished) << qint64(14);
        QTest::newRow("busy beaver, 4 states")
            << Start{table({"A,0,1,d,B", "A,1,1,s,B", "B,0,1,s,A", "B,1,0,s,C", "C,0,1,stop", "C,1,1,s,D",
                            "D,0,1,d,D", "D,1,0,d,A", "fine"}),
                     {}, 5000, "A"}
            << int(RunEnd::Finished) << qint64(107);
        QTest::newRow("busy beaver, 2 states and 4 symbols")
            << Start{table({"A,0,1,d,B", "A,1,2,s,A", "A,2,1,d,A", "A,3,1,d,A", "B,0,1,s,B", "B,1,1,s,A",
                            "B,2,3,d,B", "B,3,1,stop", "fine"}),
                     {}, 5000, "A"}
            << int(RunEnd::Finished) << qint64(3932964);
        QTest::newRow("a counter of 18 bits up to its overflow")
            << counter(18, "1,B,B,stop") << int(RunEnd::Finished) << qint64(4 * 262144 - 18 - 3);
        QTest::newRow("right until the window leaves the tape")
            << Start{table({"1,0,0,d,1", "fine"})} << int(RunEnd::FailedRight) << qint64(4985);
        QTest::newRow("a sweep to and fro that grows until it leaves the tape")
            << Start{table({"1,0,1,s,2", "1,1,1,d,1", "2,0,1,d,1", "2,1,1,s,2", "fine"})} << int(RunEnd::FailedLeft)
            << qint64(-1);
    }
    void noLoop()
    {
        QFETCH(Start, start);
        QFETCH(int, end);
        QFETCH(qint64, steps);
        StartedForm looked;
        StartedForm plain;
        setUp(looked.form, start, 3);
        setUp(plain.form, start, 3);
        RunOptions options;
        options.findLoops = true;
        const RunOutcome seen = looked.form.runPresses(100'000'000, options);
        const RunOutcome stepped = plain.form.runPresses(100'000'000, stepByStep());
        QCOMPARE(int(seen.end), end);
        if (steps >= 0)
            QCOMPARE(seen.steps, steps);
        QCOMPARE(seen.steps, stepped.steps);
        QCOMPARE(seen.presses, stepped.presses);
        QVERIFY(looked.form.machine() == plain.form.machine());
    }

    // Random small machines: with the check every run ends as without it,
    // unless it ends in a loop, and then the loop is where it says.
    void randomMachines()
    {
        QRandomGenerator random(29);
        const QStringList symbols = {"0", "1", "x"};
        int loops = 0;
        for (int machine = 0; machine < 300; ++machine) {
            const int states = 1 + int(random.bounded(4));
            QStringList lines;
            for (int state = 1; state <= states; ++state) {
                for (const QString &symbol : symbols) {
                    if (random.bounded(100) < 8)
                        continue;
                    const int roll = int(random.bounded(100));
                    const QString move = roll < 45 ? "d" : roll < 90 ? "s" : roll < 93 ? "stop" : "o";
                    const QString line =
                        QStringLiteral("%1,%2,%3,%4").arg(state).arg(symbol, symbols.at(int(random.bounded(3))), move);
                    lines << (move == "stop" ? line : line + ',' + QString::number(1 + random.bounded(states)));
                }
            }
            lines << "fine";
            Start start{table(lines)};
            start.head = 16 + int(random.bounded(9969));
            for (int k = 0; k < 6; ++k)
                start.cells.append({start.head - 3 + int(random.bounded(7)), symbols.at(int(random.bounded(3)))});
            const int perPress = 1 + int(random.bounded(10));
            constexpr qint64 presses = 20'000;

            StartedForm plain;
            setUp(plain.form, start, perPress);
            const RunOutcome stepped = plain.form.runPresses(presses, stepByStep());
            const RunOutcome seen = runAndCheck(start, perPress, presses);
            if (QTest::currentTestFailed())
                QFAIL(qPrintable(lines.join(u' ')));
            if (seen.end == RunEnd::Loop) {
                ++loops;
                QCOMPARE(stepped.end, RunEnd::Stopped);
                continue;
            }
            StartedForm looked;
            setUp(looked.form, start, perPress);
            RunOptions options;
            options.findLoops = true;
            const RunOutcome again = looked.form.runPresses(presses, options);
            QCOMPARE(again.end, stepped.end);
            QCOMPARE(again.steps, stepped.steps);
            QVERIFY(looked.form.machine() == plain.form.machine());
        }
        QVERIFY2(loops > 20, "the random machines should loop now and then");
    }

    // A run to the end in batches finds the loop on the same step as one
    // run: the batches share their watch.
    void batchesShareTheWatch()
    {
        const Start start = counter(12, "1,B,B,d,2");
        StartedForm whole;
        setUp(whole.form, start, 3);
        RunOptions options;
        options.findLoops = true;
        const RunOutcome once = whole.form.runPresses(10'000'000, options);
        QCOMPARE(once.end, RunEnd::Loop);

        StartedForm sliced;
        setUp(sliced.form, start, 3);
        LoopWatch watch;
        options.loopWatch = &watch;
        RunOutcome last;
        qint64 steps = 0;
        for (qint64 batch = 1; last.end == RunEnd::Stopped; batch = batch * 3 + 1) {
            last = sliced.form.runPresses(batch, options);
            steps += last.steps;
        }
        QCOMPARE(last.end, RunEnd::Loop);
        QCOMPARE(last.loopStep, once.loopStep);
        QCOMPARE(last.loopPeriod, once.loopPeriod);
        QCOMPARE(steps, once.steps);
        QVERIFY(sliced.form.machine() == whole.form.machine());
    }
};



QTEST_GUILESS_MAIN(TestLoops)
#include "tst_loops.moc"
