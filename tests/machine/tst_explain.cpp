// What the window shows of a run: the rule marks, the step log, the stops
// at breakpoints and at the step limit, the run at speed and Ricomincia.
#include "base/numbers.h"
#include "app/handlers/importexport.h"
#include "machinefixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace zelvo;
using namespace zelvo::test;

namespace {

// Moves a block of 1s right until it touches the next block.
const QString spostablocco = table({
    "1,0,0,d,1", "1,1,0,d,2", "2,0,1,d,3", "2,1,1,d,2",
    "3,0,0,s,4", "3,1,1,stop", "4,0,0,d,1", "4,1,1,s,4", "fine",
});

// The worked example's start: 1, 0, 0, 1 from the head, committed.
void workedStart(Form1 &form, int stepsPerRun)
{
    form.Text2 = spostablocco;
    for (int k = 0; k < 4; ++k)
        form.Text1[std::size_t(Form1::headBox + k)] = QStringLiteral("1001").mid(k, 1);
    form.Image7_Click();
    form.HScroll2_Change(stepsPerRun);
}

// A machine that never halts: right over the 0s to the 1 at cell 6000, then
// back and forth there. Line 2 first fires at step 1001.
const QString bounce = table({"1,0,0,d,1", "1,1,1,s,2", "2,0,0,d,1", "fine"});

void bounceStart(Form1 &form, int stepsPerRun)
{
    form.Text2 = bounce;
    form.tape.set(6000, QStringLiteral("1"));
    form.HScroll2_Change(stepsPerRun);
}

// 255 states in a ring over the 0s, and 4200 cells of texts of their own
// from cell 5800: enough symbols that a batch runs on the compiled table
// instead of a wider copy.
const QString ring = [] {
    QStringList lines;
    for (int k = 1; k <= 255; ++k)
        lines << QStringLiteral("%1,0,0,d,%2").arg(k).arg(k % 255 + 1);
    return table(lines << "fine");
}();

void ringStart(Form1 &form, int stepsPerRun)
{
    form.Text2 = ring;
    for (int cell = 5800; cell < 10000; ++cell)
        form.tape.set(cell, QStringLiteral("c%1").arg(cell));
    form.HScroll2_Change(stepsPerRun);
}

using Start = void (*)(Form1 &, int);

// The window's tape and boxes against expected's; the information line is
// left out (a stop at a breakpoint names the line, presses say nothing).
void compareMachine(const Form1 &form, const Machine &expected)
{
    const Machine actual = form.machine();
    Machine wanted = actual;
    wanted.tape = expected.tape;
    wanted.boxes = expected.boxes;
    wanted.boxes.info = actual.boxes.info;
    const QString wrong = describeDifference(actual, wanted);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

// Runs to the end, slice by slice, as the window does.
void runToEnd(Form1 &form)
{
    form.Esegui_Click();
    QVERIFY(form.runToEnd.active);
    while (form.runToEndSlice(qint64(1) << 40)) {
    }
}

// Runs at speed to the end, a step a tick.
int runAtSpeed(Form1 &form)
{
    form.Velocita_Click();
    int ticks = 0;
    while (form.runAtSpeedStep())
        ++ticks;
    return ticks + 1;
}

// The machine after `steps` steps of presses of one step, the counter as
// `perPress` would leave it: whole presses of perPress steps only.
Machine afterSteps(Start start, int perPress, qint64 steps)
{
    StartedForm m;
    start(m.form, 1);
    m.form.runPresses(steps);
    m.form.Text7 = plainNumber(double(steps / perPress * perPress));
    return m.form.machine();
}

} // namespace

class TestExplain : public QObject {
    Q_OBJECT
private slots:
    // The worked example press by press: the rule that fired last and the
    // one that fires next, as lines of the table.
    void marks_data()
    {
        QTest::addColumn<int>("perPress");
        QTest::addColumn<int>("presses");
        QTest::addColumn<int>("fired");
        QTest::addColumn<int>("next");

        QTest::newRow("no press yet") << 3 << 0 << 0 << 0;
        QTest::newRow("press 1: steps 1-3") << 3 << 1 << 5 << 8;
        QTest::newRow("press 2: steps 4-6") << 3 << 2 << 2 << 3;
        QTest::newRow("press 3: the stop, no rule next") << 3 << 3 << 6 << 0;
        QTest::newRow("press 4: STATO VUOTO keeps the stop") << 3 << 4 << 6 << 0;
        QTest::newRow("one step: rule 2, then rule 3") << 1 << 1 << 2 << 3;
        QTest::newRow("one press of 10 steps") << 10 << 1 << 6 << 0;
    }
    void marks()
    {
        QFETCH(int, perPress);
        QFETCH(int, presses);
        QFETCH(int, fired);
        QFETCH(int, next);
        StartedForm m;
        workedStart(m.form, perPress);
        for (int k = 0; k < presses; ++k)
            m.form.Command1_Click();
        QCOMPARE(m.form.ruleMarks(), (RuleMarks{fired, next}));
    }

    // The same marks after a batch of presses (a run to the end's slices).
    void marksAfterBatch()
    {
        StartedForm m;
        workedStart(m.form, 1);
        m.form.runPresses(4);
        QCOMPARE(m.form.ruleMarks(), (RuleMarks{8, 7}));
        m.form.runPresses(10);
        QCOMPARE(m.form.ruleMarks(), (RuleMarks{6, 0}));
    }

    // An edit of the table, the state or the head cell takes the marks away
    // until the next step, which brings them back.
    void marksGoWithAnEdit_data()
    {
        QTest::addColumn<int>("edit");
        QTest::newRow("table typed into") << 0;
        QTest::newRow("state typed") << 1;
        QTest::newRow("head cell committed") << 2;
        QTest::newRow("window moved") << 3;
    }
    void marksGoWithAnEdit()
    {
        QFETCH(int, edit);
        StartedForm m;
        workedStart(m.form, 1);
        m.form.Command1_Click();
        QCOMPARE(m.form.ruleMarks(), (RuleMarks{2, 3}));
        switch (edit) {
        case 0: m.form.Text2 += QStringLiteral("\r\n"); break;
        case 1: m.form.Text6 = QStringLiteral("3"); break;
        case 2: m.form.Text1[Form1::headBox] = QStringLiteral("1"); m.form.Image7_Click(); break;
        case 3: m.form.Image6_Click(); break;
        }
        QCOMPARE(m.form.ruleMarks(), RuleMarks{});
        m.form.Text6 = QStringLiteral("2");
        m.form.Command1_Click();
        QVERIFY(m.form.ruleMarks().fired != 0);
    }

    // Annulla puts back the marks shown when the machine stood where it
    // goes back to, and Ripeti those it takes forward to; a change that
    // found no marks gives none back.
    void marksComeBackWithAnnulla_data()
    {
        QTest::addColumn<int>("perPress");
        QTest::addColumn<int>("presses");
        QTest::addColumn<int>("undos");
        QTest::addColumn<int>("redos");

        QTest::newRow("one press back: the press before") << 1 << 3 << 1 << 0;
        QTest::newRow("two presses back") << 1 << 4 << 2 << 0;
        QTest::newRow("back to the first press: no marks") << 3 << 2 << 2 << 0;
        QTest::newRow("back and forward again") << 1 << 4 << 2 << 1;
        QTest::newRow("the stop taken back") << 3 << 3 << 1 << 0;
        QTest::newRow("forward to the stop") << 3 << 3 << 1 << 1;
    }
    void marksComeBackWithAnnulla()
    {
        QFETCH(int, perPress);
        QFETCH(int, presses);
        QFETCH(int, undos);
        QFETCH(int, redos);
        StartedForm m;
        workedStart(m.form, perPress);
        QList<RuleMarks> shown{m.form.ruleMarks()};
        for (int k = 0; k < presses; ++k) {
            m.form.Command1_Click();
            shown << m.form.ruleMarks();
        }
        for (int k = 0; k < undos; ++k)
            m.form.Annulla_Click();
        for (int k = 0; k < redos; ++k)
            m.form.Ripeti_Click();
        const RuleMarks expected = shown.at(presses - undos + redos);
        QCOMPARE(m.form.ruleMarks(), expected);
        if (presses - undos + redos > 0)
            QVERIFY(expected.fired != 0);
        // They hold as after a step: the next press goes on from them.
        m.form.Text6 = m.form.Text6 + QStringLiteral("x");
        QCOMPARE(m.form.ruleMarks(), RuleMarks{});
    }

    // A run at speed is one change: Annulla gives back the marks it found.
    void marksComeBackAfterARunAtSpeed()
    {
        StartedForm m;
        workedStart(m.form, 1);
        m.form.Command1_Click();
        const RuleMarks before = m.form.ruleMarks();
        QCOMPARE(before, (RuleMarks{2, 3}));
        runAtSpeed(m.form);
        QCOMPARE(m.form.ruleMarks(), (RuleMarks{6, 0}));
        m.form.Annulla_Click();
        QCOMPARE(m.form.ruleMarks(), before);
        m.form.Ripeti_Click();
        QCOMPARE(m.form.ruleMarks(), (RuleMarks{6, 0}));
    }

    // The step log after the worked example's three presses: its eight steps
    // as the step table of the machine gives them.
    void stepLog()
    {
        StartedForm m;
        workedStart(m.form, 3);
        for (int k = 0; k < 3; ++k)
            m.form.Command1_Click();
        QCOMPARE(m.form.stepLog.size(), 8);
        const QStringList expected = {
            "passo\ttestina\tS1\tlegge\triga\tscrive\tva\tS2",
            "1\t5000\t1\t1\t2\t0\td\t2",
            "2\t5001\t2\t0\t3\t1\td\t3",
            "3\t5002\t3\t0\t5\t0\ts\t4",
            "4\t5001\t4\t1\t8\t1\ts\t4",
            "5\t5000\t4\t0\t7\t0\td\t1",
            "6\t5001\t1\t1\t2\t0\td\t2",
            "7\t5002\t2\t0\t3\t1\td\t3",
            "8\t5003\t3\t1\t6\t1\tstop\t",
        };
        QCOMPARE(m.form.stepLog.tabSeparated(), expected.join("\r\n") + "\r\n");
        // Press 4 runs no step and logs nothing.
        m.form.Command1_Click();
        QCOMPARE(m.form.stepLog.size(), 8);
    }

    // The rows are the steps of the machine as it is now: Annulla and
    // Ripeti take rows back and forth with their steps, Ricomincia, LOAD,
    // Svuota and a new table begin a new log, and the rows are numbered by
    // the steps since the log began. A script: r RUN (2 steps a press),
    // u Annulla, d Ripeti, c Ricomincia, l LOAD, t the table edited,
    // s Svuota, e the run to the end.
    void stepLogFollowsTheMachine_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("rows");
        QTest::addColumn<qint64>("numbered");
        QTest::newRow("two presses") << "rr" << "1 2 3 4" << qint64(4);
        QTest::newRow("Annulla takes the press's rows back") << "rru" << "1 2" << qint64(2);
        QTest::newRow("RUN after Annulla numbers on from there") << "rrur" << "1 2 3 4" << qint64(4);
        QTest::newRow("Annulla twice, Ripeti once") << "rruud" << "1 2" << qint64(2);
        QTest::newRow("Ripeti gives the rows again") << "rrud" << "1 2 3 4" << qint64(4);
        QTest::newRow("Ricomincia begins a new log") << "rrc" << "" << qint64(0);
        QTest::newRow("Annulla of Ricomincia brings the rows back") << "rrcu" << "1 2 3 4" << qint64(4);
        QTest::newRow("RUN after Ricomincia numbers from 1") << "rrcr" << "1 2" << qint64(2);
        QTest::newRow("LOAD begins a new log") << "rrl" << "" << qint64(0);
        QTest::newRow("Annulla of LOAD brings the rows back") << "rrlu" << "1 2 3 4" << qint64(4);
        QTest::newRow("a step of an edited table begins a new log") << "rrtr" << "1 2" << qint64(2);
        QTest::newRow("Annulla of that step gives the old rows") << "rrtru" << "1 2 3 4" << qint64(4);
        QTest::newRow("Svuota, then Annulla") << "rrsu" << "1 2 3 4" << qint64(4);
        QTest::newRow("the run to the end counts its steps") << "re" << "1 2" << qint64(8);
        QTest::newRow("Annulla of the run to the end") << "reu" << "1 2" << qint64(2);
        QTest::newRow("RUN after Annulla of the run to the end") << "reur" << "1 2 3 4" << qint64(4);
    }
    void stepLogFollowsTheMachine()
    {
        QFETCH(QString, script);
        QFETCH(QString, rows);
        QFETCH(qint64, numbered);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString pair = folder.filePath(QStringLiteral("spostablocco.pro"));
        StartedForm m;
        workedStart(m.form, 2);
        m.save(pair);
        for (const QChar action : script) {
            switch (action.unicode()) {
            case 'r': m.form.Command1_Click(); break;
            case 'u': m.form.Annulla_Click(); break;
            case 'd': m.form.Ripeti_Click(); break;
            case 'c': m.form.Ricomincia_Click(); break;
            case 'l': m.load(pair); break;
            case 't': m.form.Text2 += QStringLiteral("una riga di commento\r\n"); break;
            case 's': m.form.PassiSvuota_Click(); break;
            case 'e': runToEnd(m.form); break;
            }
        }
        const StepLog &log = m.form.stepLog;
        QStringList numbers;
        for (int k = 0; k < log.size(); ++k) {
            numbers << QString::number(log.at(k).number);
            if (k > 0)
                QCOMPARE(log.at(k).state, log.at(k - 1).next);   // one machine, step after step
        }
        QCOMPARE(numbers.join(u' '), rows);
        QCOMPARE(log.numbered(), numbered);
        // The last row is the step the machine stands after.
        if (log.size() > 0 && log.at(log.size() - 1).number == log.numbered())
            QCOMPARE(log.at(log.size() - 1).next, m.form.Text6);
    }

    // Esporta… after a run asks which machine to write, the start by
    // default: state 1 and the tape and head Ricomincia goes back to. No
    // answer writes nothing; before any run there is nothing to ask.
    void exportFromStart_data()
    {
        QTest::addColumn<int>("presses");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("questions");
        QTest::addColumn<QString>("state");
        QTest::addColumn<qint64>("head");
        QTest::addColumn<bool>("written");
        QTest::newRow("no run: nothing asked") << 0 << 0 << 0 << "1" << qint64(5000) << true;
        QTest::newRow("after a run, the default: the start") << 2 << 0 << 1 << "1" << qint64(5000) << true;
        QTest::newRow("after a run, as it is now") << 2 << 1 << 1 << "3" << qint64(5002) << true;
        QTest::newRow("after a run, the box closed") << 2 << -1 << 1 << "" << qint64(0) << false;
    }
    void exportFromStart()
    {
        QFETCH(int, presses);
        QFETCH(int, answer);
        QFETCH(int, questions);
        QFETCH(QString, state);
        QFETCH(qint64, head);
        QFETCH(bool, written);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("spostablocco.txt"));
        StartedForm m;
        workedStart(m.form, 1);
        const std::vector<QString> start = m.form.tape.cells();
        for (int k = 0; k < presses; ++k)
            m.form.Command1_Click();
        m.ui.questionAnswers = {answer};
        m.ui.saveAnswers = {path};
        m.form.Esporta_Click();
        QCOMPARE(m.ui.questions.size(), questions);
        QCOMPARE(QFile::exists(path), written);
        if (!written)
            return;
        const ExportFrom from = answer == 0 ? ExportFrom::Start : ExportFrom::Now;
        const formats::ExportSource source = exportSource(m.form, from);
        QCOMPARE(source.state, state);
        QCOMPARE(qint64(source.head) + 1, head);
        QCOMPARE(source.tape[std::size_t(head - 1)], from == ExportFrom::Start ? start[std::size_t(head)]
                                                                              : m.form.tape[head]);
        QVERIFY(source.tape == std::vector<QString>((from == ExportFrom::Start ? start : m.form.tape.cells()).begin() + 1,
                                                    (from == ExportFrom::Start ? start : m.form.tape.cells()).end()));
    }

    // A change that pushes old rows out of the full log keeps them:
    // Annulla brings back the log as it was, every row.
    void stepLogUndoPastTheCapacity()
    {
        StartedForm m;
        bounceStart(m.form, 10);
        for (int k = 0; k < 95; ++k)
            m.form.Command1_Click();
        QCOMPARE(m.form.stepLog.size(), 950);
        const QString before = m.form.stepLog.tabSeparated();
        for (int k = 0; k < 10; ++k)
            m.form.Command1_Click();
        QCOMPARE(m.form.stepLog.size(), StepLog::capacity);
        QCOMPARE(m.form.stepLog.at(0).number, qint64(51));
        const QString after = m.form.stepLog.tabSeparated();
        for (int k = 0; k < 10; ++k)
            m.form.Annulla_Click();
        QCOMPARE(m.form.stepLog.tabSeparated(), before);
        for (int k = 0; k < 10; ++k)
            m.form.Ripeti_Click();
        QCOMPARE(m.form.stepLog.tabSeparated(), after);
    }

    void stepLogKeepsTheLast1000()
    {
        StepLog log;
        for (int k = 0; k < 1234; ++k)
            log.add(spostablocco, {0, k, "1", "0", 1, "0", "d", "1"});
        QCOMPARE(log.size(), 1000);
        QCOMPARE(log.at(0).number, 235);
        QCOMPARE(log.at(0).head, 234);
        QCOMPARE(log.at(999).number, 1234);
    }

    // A run at speed ends as the same presses do, for any steps per press,
    // and is one change for Annulla.
    void runAtSpeedEqualsPresses_data()
    {
        QTest::addColumn<int>("perPress");
        QTest::newRow("1 step a press") << 1;
        QTest::newRow("3 steps a press") << 3;
        QTest::newRow("10 steps a press") << 10;
    }
    void runAtSpeedEqualsPresses()
    {
        QFETCH(int, perPress);
        StartedForm pressed;
        workedStart(pressed.form, perPress);
        while (pressed.form.Text5.isEmpty())
            pressed.form.Command1_Click();
        QCOMPARE(pressed.form.Text5, QStringLiteral("FINITO"));

        StartedForm m;
        workedStart(m.form, perPress);
        const Machine start = m.form.machine();
        const std::size_t changes = m.form.history.undoCount();
        QCOMPARE(runAtSpeed(m.form), 8);
        compareMachine(m.form, pressed.form.machine());
        QCOMPARE(m.form.Text5, QStringLiteral("FINITO"));
        QCOMPARE(m.form.ruleMarks(), (RuleMarks{6, 0}));
        QCOMPARE(m.form.stepLog.size(), 8);
        QCOMPARE(m.form.history.undoCount(), changes + 1);
        m.form.Annulla_Click();
        compareMachine(m.form, start);
    }

    // A stop asked for in the middle of a press finishes that press at once.
    void runAtSpeedStop()
    {
        StartedForm m;
        workedStart(m.form, 3);
        m.form.Velocita_Click();
        QVERIFY(m.form.runAtSpeedStep());
        QVERIFY(m.form.runAtSpeedStep());
        QVERIFY(m.form.runAtSpeedStep());
        QVERIFY(m.form.runAtSpeedStep());   // step 4, first of press 2
        m.form.Velocita_Click();            // F5 or Esc
        QVERIFY(!m.form.runAtSpeedStep());
        QVERIFY(!m.form.runAtSpeed.active);
        QVERIFY(!m.form.history.changing());
        // The press under way ends (steps 5 and 6); the line says so, as a
        // stopped run to the end does.
        QCOMPARE(m.form.Text5, QStringLiteral("FERMATO: 6 passi"));

        StartedForm pressed;
        workedStart(pressed.form, 3);
        pressed.form.Command1_Click();
        pressed.form.Command1_Click();
        compareMachine(m.form, pressed.form.machine());
    }

    // A breakpoint stops a run to the end or at speed right after its rule
    // fires, the information line naming the line; the machine is that of
    // the same steps, and the press under way stays unfinished.
    void breakpoint_data()
    {
        QTest::addColumn<Start>("start");
        QTest::addColumn<int>("perPress");
        QTest::addColumn<int>("line");
        QTest::addColumn<qint64>("steps");
        QTest::addColumn<bool>("atSpeed");

        const Start worked = workedStart;
        QTest::newRow("worked example, line 8, run to the end") << worked << 1 << 8 << qint64(4) << false;
        QTest::newRow("worked example, line 8, 3 a press, to the end") << worked << 3 << 8 << qint64(4) << false;
        QTest::newRow("worked example, line 8, at speed") << worked << 3 << 8 << qint64(4) << true;
        QTest::newRow("worked example, line 3 fires at step 2") << worked << 1 << 3 << qint64(2) << true;
        QTest::newRow("1000 fast steps first, run to the end") << Start(bounceStart) << 2 << 2 << qint64(1001)
                                                                << false;
        QTest::newRow("many symbols, line 100, run to the end") << Start(ringStart) << 1 << 100 << qint64(100)
                                                                 << false;
    }
    void breakpoint()
    {
        QFETCH(Start, start);
        QFETCH(int, perPress);
        QFETCH(int, line);
        QFETCH(qint64, steps);
        QFETCH(bool, atSpeed);
        StartedForm m;
        start(m.form, perPress);
        QVERIFY(m.form.toggleBreakpoint(line));
        if (atSpeed)
            QCOMPARE(runAtSpeed(m.form), int(steps));
        else
            runToEnd(m.form);
        QCOMPARE(m.form.Text5, QStringLiteral("Punto di interruzione: riga %1").arg(line));
        compareMachine(m.form, afterSteps(start, perPress, steps));
        QCOMPARE(m.form.ruleMarks().fired, line);
    }

    // A breakpoint never reached does not change the run; on the ring the
    // second stop comes a round later.
    void breakpointAgain()
    {
        StartedForm m;
        ringStart(m.form, 1);
        m.form.toggleBreakpoint(100);
        m.form.toggleBreakpoint(300);   // no rule there
        runToEnd(m.form);
        runToEnd(m.form);
        compareMachine(m.form, afterSteps(ringStart, 1, 355));
        m.form.toggleBreakpoint(100);
        runToEnd(m.form);
        QCOMPARE(m.form.Text5, QStringLiteral("STATO VUOTO"));
        compareMachine(m.form, afterSteps(ringStart, 1, 800));
    }

    // The step limit stops a run to the end that never halts; off, the
    // machine runs on until the tape ends it.
    void stepLimit()
    {
        StartedForm m;
        bounceStart(m.form, 3);
        // (The limit comes before step 1025, where the bounce is seen to
        // repeat itself.)
        m.ui.inputAnswers << QStringLiteral("1000");
        m.form.Limite_Click();
        QCOMPARE(m.form.stepLimit, qint64(1000));
        runToEnd(m.form);
        QCOMPARE(m.form.Text5, QStringLiteral("Limite di 1000 passi raggiunto"));
        compareMachine(m.form, afterSteps(bounceStart, 3, 1000));

        m.ui.inputAnswers << QString();   // Annulla keeps it
        m.form.Limite_Click();
        QCOMPARE(m.form.stepLimit, qint64(1000));
        m.ui.inputAnswers << QStringLiteral("0");
        m.form.Limite_Click();
        QCOMPARE(m.form.stepLimit, qint64(0));
    }

    // A machine that comes back to where it was: the run to the end and the
    // run at speed stop right after the step that repeats, with the same
    // words and the same steps, the press under way unfinished. Without the
    // repetition (the 1 at 6000 gone) the same table runs off the tape.
    void loopSeen_data()
    {
        QTest::addColumn<bool>("atSpeed");
        QTest::newRow("run to the end") << false;
        QTest::newRow("run at speed") << true;
    }
    void loopSeen()
    {
        QFETCH(bool, atSpeed);
        StartedForm m;
        bounceStart(m.form, 3);
        if (atSpeed)
            runAtSpeed(m.form);
        else
            runToEnd(m.form);
        // Copies after steps 0, 1, 3, ..., 1023; the bounce has period 2.
        QCOMPARE(m.form.Text5, QStringLiteral("CICLO: dal passo 1025 la macchina ripete il passo 1023 (periodo 2): "
                                              "non si fermera' mai"));
        QCOMPARE(m.form.Text5, loopText(1025, 2));
        compareMachine(m.form, afterSteps(bounceStart, 3, 1025));
        QCOMPARE(m.form.Text7, QStringLiteral("1023"));

        StartedForm open;
        bounceStart(open.form, 3);
        open.form.tape.set(6000, QStringLiteral("0"));
        runToEnd(open.form);
        QCOMPARE(open.ui.messages.size(), 1);   // the error box at the end of the tape
        QCOMPARE(open.form.Text5, QString());
    }

    // Ricomincia goes back to the machine before the first RUN since the
    // last change that was not a run; Annulla takes it back.
    void ricomincia_data()
    {
        QTest::addColumn<bool>("editBetween");
        QTest::newRow("presses only") << false;
        QTest::newRow("EDIT between presses") << true;
    }
    void ricomincia()
    {
        QFETCH(bool, editBetween);
        StartedForm m;
        workedStart(m.form, 3);
        QVERIFY(!m.form.canRestart());
        m.form.Command1_Click();
        if (editBetween) {
            m.ui.inputAnswers << QStringLiteral("0");
            m.form.Command7_Click();   // EDIT: the head cell, 1, becomes 0
        }
        const Machine start = m.form.machine();
        m.form.Command1_Click();
        m.form.Command1_Click();
        if (!editBetween) {
            StartedForm fresh;
            workedStart(fresh.form, 3);
            m.form.Ricomincia_Click();
            compareMachine(m.form, fresh.form.machine());
        } else {
            m.form.Ricomincia_Click();
            compareMachine(m.form, start);
        }
        QVERIFY(m.form.Text5.isEmpty());
        const Machine restarted = m.form.machine();
        m.form.Annulla_Click();
        const Machine undone = m.form.machine();
        QVERIFY(undone.tape != restarted.tape || undone.boxes.counter != restarted.boxes.counter);
        m.form.Ripeti_Click();
        compareMachine(m.form, restarted);
    }

    // Breakpoints follow their line through edits of the table.
    void follow_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QList<int>>("lines");
        QTest::addColumn<QList<int>>("moved");

        const QString abc = table({"a", "b", "c"});
        QTest::newRow("unchanged") << abc << abc << QList<int>{2} << QList<int>{2};
        QTest::newRow("line put in above") << abc << table({"a", "x", "b", "c"}) << QList<int>{2, 3}
                                           << QList<int>{3, 4};
        QTest::newRow("Enter at the start of the line") << abc << table({"a", "", "b", "c"}) << QList<int>{2}
                                                        << QList<int>{3};
        QTest::newRow("Enter at the end of the line") << abc << table({"a", "b", "", "c"}) << QList<int>{2}
                                                      << QList<int>{2};
        QTest::newRow("typing in the line") << abc << table({"a", "xby", "c"}) << QList<int>{2} << QList<int>{2};
        QTest::newRow("line above removed") << abc << table({"b", "c"}) << QList<int>{2, 3} << QList<int>{1, 2};
        QTest::newRow("the line itself removed") << abc << table({"a", "c"}) << QList<int>{2} << QList<int>{};
        QTest::newRow("the last line removed") << abc << table({"a", "b"}) << QList<int>{3} << QList<int>{};
        QTest::newRow("first character of the line deleted") << table({"a", "xb"}) << table({"a", "b"})
                                                             << QList<int>{2} << QList<int>{2};
        QTest::newRow("line joined to the one above") << abc << table({"ab", "c"}) << QList<int>{2, 3}
                                                      << QList<int>{1, 2};
    }
    void follow()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QList<int>, lines);
        QFETCH(QList<int>, moved);
        StartedForm m;
        m.form.Text2 = before;
        for (int line : lines)
            m.form.toggleBreakpoint(line);
        m.form.Text2 = after;
        const std::set<int> &now = m.form.breakpoints().lines();
        QCOMPARE(QList<int>(now.begin(), now.end()), moved);
    }
};

QTEST_GUILESS_MAIN(TestExplain)
#include "tst_explain.moc"
