// Sweeps run in one move (a rule that keeps its state and moves over a run
// of the symbol it reads) leave every run exactly as stepping would: the
// same end, steps, presses, breakpoint, loop and boxes, on machines chosen
// to cross long runs and to stop inside them.
#include "machine/loopwatch.h"
#include "machinefixture.h"

#include <QRandomGenerator>
#include <QTest>

using namespace zelvo;
using namespace zelvo::test;

namespace {

using Cells = QList<std::pair<int, QString>>;

struct Start {
    QString table;
    Cells cells = {};
    int head = 5000;
    QString state = QStringLiteral("1");
    int perPress = 1;
    qint64 presses = 100'000'000;
    qint64 maxSteps = 0;
    QList<int> breakpoints = {};
    bool findLoops = false;
};

void setUp(Form1 &form, const Start &start)
{
    form.Text2 = start.table;
    for (const auto &[cell, text] : start.cells)
        form.tape.set(cell, text);
    form.Text6 = start.state;
    placeHead(form, start.head);
    form.HScroll2_Change(start.perPress);
}

RunOptions optionsOf(const Start &start, bool sweeps)
{
    RunOptions options;
    options.sweeps = sweeps;
    options.findLoops = start.findLoops;
    options.maxSteps = start.maxSteps;
    for (const int line : start.breakpoints)
        options.breakpoints.set(std::size_t(line));
    return options;
}

// Runs the machine with sweeps and step by step; both must end alike.
// Returns the run with sweeps.
RunOutcome compareRuns(const Start &start)
{
    StartedForm swept;
    StartedForm stepped;
    setUp(swept.form, start);
    setUp(stepped.form, start);
    const RunOutcome fast = swept.form.runPresses(start.presses, optionsOf(start, true));
    const RunOutcome slow = stepped.form.runPresses(start.presses, optionsOf(start, false));
    [&] {
        QCOMPARE(int(fast.end), int(slow.end));
        QCOMPARE(fast.end == RunEnd::Loop ? fast.loopStep : fast.steps, slow.end == RunEnd::Loop ? slow.loopStep : slow.steps);
        QCOMPARE(fast.steps, slow.steps);
        QCOMPARE(fast.presses, slow.presses);
        QCOMPARE(fast.breakpoint, slow.breakpoint);
        QCOMPARE(fast.headOffTape, slow.headOffTape);
        QCOMPARE(fast.loopStep, slow.loopStep);
        QCOMPARE(fast.loopPeriod, slow.loopPeriod);
        const QString difference = describeDifference(swept.form.machine(), stepped.form.machine());
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        QCOMPARE(swept.form.ruleMarks(), stepped.form.ruleMarks());
    }();
    return fast;
}

// Cells from..to (either order) hold text.
Cells block(int from, int to, const QString &text)
{
    Cells cells = {};
    for (int cell = std::min(from, to); cell <= std::max(from, to); ++cell)
        cells.append({cell, text});
    return cells;
}

const QStringList busyBeaver24 = {"A,0,1,d,B", "A,1,2,s,A", "A,2,1,d,A", "A,3,1,d,A", "B,0,1,s,B",
                                  "B,1,1,s,A", "B,2,3,d,B", "B,3,1,stop", "fine"};
const QStringList growingBounce = {"1,0,1,s,2", "1,1,1,d,1", "2,0,1,d,1", "2,1,1,s,2", "fine"};

} // namespace

Q_DECLARE_METATYPE(Start)

class TestSweeps : public QObject {
    Q_OBJECT
private slots:
    void init() { clearScratchFile(); }

    void exactStops_data()
    {
        QTest::addColumn<Start>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<qint64>("steps");

        const QString right = table({"1,0,0,d,1", "fine"});
        const QString paint = table({"1,0,x,s,1", "fine"});
        Start start;

        start = Start{right};
        start.perPress = 7;
        start.presses = 3;
        QTest::newRow("a press ends inside a sweep") << start << int(RunEnd::Stopped) << qint64(21);
        start = Start{paint};
        start.maxSteps = 1234;
        QTest::newRow("the step limit falls inside a sweep that writes") << start << int(RunEnd::Stopped)
                                                                          << qint64(1234);
        start = Start{right};
        QTest::newRow("a sweep to the right until the window leaves the tape") << start << int(RunEnd::FailedRight)
                                                                                << qint64(4985);
        start = Start{paint};
        start.perPress = 10;
        QTest::newRow("a sweep that writes, to the left until the window leaves the tape")
            << start << int(RunEnd::FailedLeft) << qint64(4985);
        start = Start{table({"1,0,0,d,1", "1,1,1,d,2", "fine"}), block(5000, 5900, "0") + Cells{{5901, "1"}}};
        QTest::newRow("a sweep ends where the run ends, then no rule") << start << int(RunEnd::EmptyState)
                                                                        << qint64(902);
        start = Start{table({"1,0,0,d,1", "1,1,1,d,2", "2,0,y,stop", "fine"})};
        start.cells = {{7000, "1"}};
        start.breakpoints = {1};
        QTest::newRow("a breakpoint on the sweep's own rule stops after one step")
            << start << int(RunEnd::Stopped) << qint64(1);
        start.breakpoints = {2};
        QTest::newRow("a breakpoint on the rule after the sweep") << start << int(RunEnd::Stopped) << qint64(2001);
        start = Start{table({"1,0,0,o,1", "fine"})};
        start.presses = 5000;
        start.perPress = 3;
        QTest::newRow("a rule that stays on its cell and changes nothing") << start << int(RunEnd::Stopped)
                                                                            << qint64(15000);
        start.findLoops = true;
        QTest::newRow("a rule that stays on its cell, looked for loops") << start << int(RunEnd::Loop) << qint64(1);
        start = Start{table({"1,0,0,d,1", "1,#,#,s,2", "2,0,0,s,2", "2,#,#,d,1", "fine"}), {{3000, "#"}, {8000, "#"}}};
        start.findLoops = true;
        QTest::newRow("a sweep between two walls, looked for loops") << start << int(RunEnd::Loop) << qint64(-1);
        start = Start{table(busyBeaver24), {}, 5000, "A"};
        start.findLoops = true;
        QTest::newRow("the busy beaver of 2 states and 4 symbols") << start << int(RunEnd::Finished) << qint64(3932964);
        start = Start{table(growingBounce)};
        start.findLoops = true;
        start.perPress = 9;
        QTest::newRow("to and fro between walls it moves out, until the window leaves the tape")
            << start << int(RunEnd::FailedLeft) << qint64(-1);
        start = Start{table({"1,0,0,d,1", "1,#,#,s,2", "2,0,0,s,2", "2,#,#,d,1", "fine"}),
                      Cells{{3000, "#"}, {8000, "#"}} + block(5000, 5100, "zz")};
        start.presses = 30'000;
        QTest::newRow("a text the table does not know stops the sweep") << start << int(RunEnd::EmptyState)
                                                                        << qint64(-1);
    }
    void exactStops()
    {
        QFETCH(Start, start);
        QFETCH(int, end);
        QFETCH(qint64, steps);
        const RunOutcome outcome = compareRuns(start);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(int(outcome.end), end);
        if (steps >= 0)
            QCOMPARE(outcome.steps, steps);
    }

    // A run cut into batches, as the run to the end cuts it, ends as one
    // run: a batch that crossed long runs hands the next one its tape.
    void batches()
    {
        for (const bool findLoops : {false, true}) {
            StartedForm whole;
            StartedForm sliced;
            const Start start{table(busyBeaver24), {}, 5000, "A"};
            setUp(whole.form, start);
            setUp(sliced.form, start);
            RunOptions options;
            options.findLoops = findLoops;
            const RunOutcome once = whole.form.runPresses(100'000'000, options);
            LoopWatch watch;
            options.loopWatch = findLoops ? &watch : nullptr;
            RunOutcome last;
            qint64 steps = 0;
            for (qint64 batch = 1; last.end == RunEnd::Stopped; batch = batch * 2 + 3) {
                last = sliced.form.runPresses(batch, options);
                steps += last.steps;
            }
            QCOMPARE(int(last.end), int(once.end));
            QCOMPARE(steps, once.steps);
            QVERIFY(whole.form.machine() == sliced.form.machine());
        }
    }

    // Random machines that cross runs: few symbols, rules that keep their
    // state, tapes with long blocks; budgets, presses, limits and
    // breakpoints that stop them anywhere.
    void randomMachines()
    {
        QRandomGenerator random(2412);
        const QStringList symbols = {"0", "1", "x"};
        int sweeping = 0;
        for (int machine = 0; machine < 400; ++machine) {
            const int states = 1 + int(random.bounded(3));
            QStringList lines;
            for (int state = 1; state <= states; ++state) {
                for (const QString &symbol : symbols) {
                    if (random.bounded(100) < 6)
                        continue;
                    const int roll = int(random.bounded(100));
                    const QString move = roll < 46 ? "d" : roll < 92 ? "s" : roll < 95 ? "stop" : "o";
                    const bool keep = random.bounded(100) < 60;
                    const QString written = random.bounded(100) < 50 ? symbol : symbols.at(int(random.bounded(3)));
                    const QString line = QStringLiteral("%1,%2,%3,%4").arg(state).arg(symbol, written, move);
                    const int next = keep ? state : 1 + int(random.bounded(states));
                    lines << (move == "stop" ? line : line + ',' + QString::number(next));
                }
            }
            lines << "fine";
            Start start{table(lines)};
            start.head = random.bounded(4) == 0 ? 16 + int(random.bounded(200)) : 16 + int(random.bounded(9969));
            for (int k = 0; k < 4; ++k) {
                const int from = 16 + int(random.bounded(9969));
                start.cells += block(from, std::min(9984, from + int(random.bounded(3000))),
                                     symbols.at(int(random.bounded(3))));
            }
            start.perPress = 1 + int(random.bounded(10));
            start.presses = 1 + random.bounded(50'000);
            if (random.bounded(3) == 0)
                start.maxSteps = 1 + random.bounded(200'000);
            if (random.bounded(4) == 0)
                start.breakpoints = {1 + int(random.bounded(lines.size() - 1))};
            start.findLoops = random.bounded(2) == 0;
            const RunOutcome outcome = compareRuns(start);
            if (QTest::currentTestFailed())
                QFAIL(qPrintable(QStringLiteral("%1 | head %2, %3 per press, %4 presses, limit %5, breakpoints %6, loops %7")
                                     .arg(lines.join(u' '))
                                     .arg(start.head)
                                     .arg(start.perPress)
                                     .arg(start.presses)
                                     .arg(start.maxSteps)
                                     .arg(start.breakpoints.isEmpty() ? 0 : start.breakpoints.front())
                                     .arg(start.findLoops)));
            if (outcome.steps > 500)
                ++sweeping;
        }
        QVERIFY2(sweeping > 100, "most random machines should run long enough to sweep");
    }
};

QTEST_GUILESS_MAIN(TestSweeps)
#include "tst_sweeps.moc"
