#include "app/actions.h"
#include "base/numbers.h"
#include "machinefixture.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

using namespace zelvo;
using namespace zelvo::test;

namespace {

// Presses RUN until a press ends early, as a user holding Enter would;
// returns the number of presses, the last one included.
int pressUntilEnd(StartedForm &m, int limit)
{
    for (int press = 1; press <= limit; ++press) {
        const qsizetype boxes = m.ui.messages.size();
        m.form.Command1_Click();
        if (!m.form.Text5.isEmpty() || m.ui.messages.size() != boxes)
            return press;
    }
    return limit;
}

// The machine that ran to the end said "CICLO: dal passo t la macchina
// ripete il passo s (periodo p)": the same machine, pressed one step at a
// time from the start, never ends, is after s steps as after t steps, is
// there as the run left it, and comes back to no earlier place sooner.
void checkLoop(const Form1 &ran, const QString &rules, int head)
{
    static const QRegularExpression words(
        QStringLiteral("^CICLO: dal passo (\\d+) la macchina ripete il passo (\\d+) \\(periodo (\\d+)\\): non si fermera' mai$"));
    const QRegularExpressionMatch match = words.match(ran.Text5);
    QVERIFY2(match.hasMatch(), qPrintable(ran.Text5));
    const qint64 at = match.captured(1).toLongLong();
    const qint64 repeated = match.captured(2).toLongLong();
    QCOMPARE(match.captured(3).toLongLong(), at - repeated);
    QVERIFY(repeated >= 0 && at > repeated);
    QCOMPARE(ran.runToEnd.steps, at);

    StartedForm pressed;
    pressed.form.Text2 = rules;
    pressed.form.HScroll2_Change(1);
    placeHead(pressed.form, head);
    const auto place = [](const Form1 &f) { return std::tuple(f.Text6, f.head(), f.tape.cells()); };
    for (qint64 k = 0; k < repeated; ++k)
        pressed.form.Command1_Click();
    const auto then = place(pressed.form);
    for (qint64 k = repeated; k < at; ++k) {
        pressed.form.Command1_Click();
        QVERIFY(pressed.form.Text5.isEmpty());
        QCOMPARE(pressed.ui.messages.size(), 0);
        if (k + 1 < at)
            QVERIFY(place(pressed.form) != then);
    }
    QVERIFY(place(pressed.form) == then);
    QVERIFY(place(pressed.form) == place(ran));
}

// Runs to the end in slices of the given length; returns the slices run.
int runToEnd(Form1 &form, qint64 sliceNanoseconds)
{
    form.Esegui_Click();
    int slices = 1;
    while (form.runToEndSlice(sliceNanoseconds))
        ++slices;
    return slices;
}

// Moves a block of 1s right until it touches the next block.
const QString spostablocco = table({
    "1,0,0,d,1", "1,1,0,d,2", "2,0,1,d,3", "2,1,1,d,2",
    "3,0,0,s,4", "3,1,1,stop", "4,0,0,d,1", "4,1,1,s,4", "fine",
});

// Counts in binary from the head rightwards, the lowest digit first, after
// a mark "x": it never comes back to where it was, and leaves the tape only
// after some 2^9980 numbers.
const QString endless = table({"1,0,x,d,2", "2,0,1,s,3", "2,1,0,d,2", "3,0,0,s,3", "3,1,1,s,3", "3,x,x,d,2", "fine"});

// Runs back and forth over two cells for ever, flipping them.
const QString flipping = table({"1,0,1,d,2", "1,1,0,d,2", "2,0,1,s,1", "2,1,0,s,1", "fine"});

// A handler the core refuses while a run to the end goes on, and the
// action it stands for.
struct Refused {
    const char *tag;
    Action action;
    void (*press)(Form1 &);
};

const Refused refusedDuringRun[] = {
    {"RUN", Action::Run, [](Form1 &f) { f.Command1_Click(); }},
    {"RESET", Action::Reset, [](Form1 &f) { f.Command3_Click(); }},
    {"LOAD", Action::Load, [](Form1 &f) { f.Command4_Click(); }},
    {"SAVE", Action::Save, [](Form1 &f) { f.Command5_Click(); }},
    {"EDIT", Action::Edit, [](Form1 &f) { f.Command7_Click(); }},
    {"EDIT's text", Action::Edit, [](Form1 &f) { f.editTape(QStringLiteral("111")); }},
    {"ERASE", Action::Erase, [](Form1 &f) { f.Command8_Click(); }},
    {"10 cells left", Action::MoveTape, [](Form1 &f) { f.Image2_Click(); }},
    {"1 cell left", Action::MoveTape, [](Form1 &f) { f.Image5_Click(); }},
    {"save image", Action::CommitTape, [](Form1 &f) { f.Image7_Click(); }},
    {"1 cell right", Action::MoveTape, [](Form1 &f) { f.Image6_Click(); }},
    {"10 cells right", Action::MoveTape, [](Form1 &f) { f.Image1_Click(); }},
    {"VERIF", Action::CheckTable, [](Form1 &f) { f.pippo_Click(); }},
    {"DEL", Action::DeleteBlanks, [](Form1 &f) { f.cancella_Click(); }},
    {"steps bar", Action::StepsPerPress, [](Form1 &f) { f.HScroll2_Change(3); }},
    {"Annulla", Action::Undo, [](Form1 &f) { f.Annulla_Click(); }},
    {"Ripeti", Action::Redo, [](Form1 &f) { f.Ripeti_Click(); }},
};

} // namespace

class TestRunToEnd : public QObject {
    Q_OBJECT
private slots:
    void init() { clearScratchFile(); }

    // A run to the end leaves the machine exactly as the same presses of
    // RUN do, however it ends, and shows the same error box.
    void samePresses_data()
    {
        QTest::addColumn<QString>("rules");
        QTest::addColumn<int>("head");
        QTest::addColumn<int>("steps");
        QTest::addColumn<QString>("info");
        QTest::addColumn<int>("errors");

        QTest::newRow("worked example, 3 steps: FINITO") << spostablocco << 5000 << 3 << "FINITO" << 0;
        QTest::newRow("worked example, 7 steps: FINITO") << spostablocco << 5000 << 7 << "FINITO" << 0;
        QTest::newRow("no rule: STATO VUOTO") << table({"1,0,1,d,2", "2,0,1,d,3", "fine"}) << 5000 << 1
                                              << "STATO VUOTO" << 0;
        QTest::newRow("off the right end") << table({"1,0,1,d,1", "fine"}) << 9000 << 7 << "" << 1;
        QTest::newRow("off the left end") << table({"1,0,1,s,1", "fine"}) << 900 << 3 << "" << 1;
        QTest::newRow("left end, head already past it") << table({"1,0,1,s,1", "fine"}) << 16 << 10 << "" << 1;
        QTest::newRow("table too short: Tabella vuota") << "1,0,1" << 5000 << 4 << "Tabella vuota" << 0;
        QTest::newRow("malformed table") << table({"1,0,0,d,1", "1,0,0,d"}) << 5000 << 2 << "" << 1;
    }
    void samePresses()
    {
        QFETCH(QString, rules);
        QFETCH(int, head);
        QFETCH(int, steps);
        QFETCH(QString, info);
        QFETCH(int, errors);

        StartedForm pressed;
        StartedForm run;
        for (StartedForm *m : {&pressed, &run}) {
            m->form.Text2 = rules;
            m->form.HScroll2_Change(steps);
            placeHead(m->form, head);
            if (rules == spostablocco) {
                for (int k = 0; k < 4; ++k)
                    m->form.Text1[std::size_t(Form1::headBox + k)] = k == 0 || k == 3 ? "1" : "0";
                m->form.Image7_Click();
            }
        }
        pressUntilEnd(pressed, 20'000);
        runToEnd(run.form, 200'000);

        QCOMPARE(run.form.Text5, info);
        QCOMPARE(run.ui.messages.size(), errors);
        QCOMPARE(pressed.ui.messages.size(), errors);
        const QString wrong = differs(run.form, pressed.form.machine());
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        QVERIFY(!run.form.runToEnd.active);
        QCOMPARE(run.form.Esegui, QStringLiteral("&Esegui fino alla fine"));
    }

    // Random machines from random places: the same as pressing RUN, and
    // one change that Annulla takes back whole.
    void randomMachines_data()
    {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed = 1; seed <= 8; ++seed)
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
    }
    void randomMachines()
    {
        QFETCH(quint32, seed);
        QRandomGenerator random(seed);
        const QStringList symbols = {"0", "1", "x"};
        const int states = 1 + int(random.bounded(4));
        QStringList lines;
        for (int state = 1; state <= states; ++state) {
            for (const QString &symbol : symbols) {
                if (random.bounded(100) < 10)
                    continue;
                const int roll = int(random.bounded(100));
                const QString move = roll < 45 ? "d" : roll < 90 ? "s" : roll < 94 ? "stop" : "o";
                const QString line = QStringLiteral("%1,%2,%3,%4").arg(state).arg(symbol, symbols.at(int(random.bounded(3))), move);
                lines << (move == "stop" ? line : line + ',' + QString::number(1 + random.bounded(states)));
            }
        }
        lines << "fine";
        const int head = 16 + int(random.bounded(9969));
        const int steps = 1 + int(random.bounded(10));

        StartedForm pressed;
        StartedForm run;
        for (StartedForm *m : {&pressed, &run}) {
            m->form.Text2 = table(lines);
            m->form.HScroll2_Change(steps);
            placeHead(m->form, head);
        }
        // A machine that runs long is stopped after some slices; the
        // presses then compared are those the run made.
        const Machine start = run.form.machine();
        run.form.Esegui_Click();
        for (int slice = 0; run.form.runToEndSlice(200'000); ++slice) {
            if (slice == 20)
                run.form.stopRunToEnd();
        }
        if (run.form.Text5.startsWith(QLatin1String("CICLO"))) {
            // A machine that never stops: its run ends where it repeats,
            // inside a press; one step a press shows it is so.
            checkLoop(run.form, table(lines), head);
            return;
        }
        const bool ended = !run.form.runToEnd.stopped;
        const qint64 presses = run.form.runToEnd.presses + (ended ? 1 : 0);
        QCOMPARE(pressUntilEnd(pressed, int(presses)), int(presses));
        if (!ended) {
            // Only the information line tells a stopped run from presses.
            QCOMPARE(run.form.Text5, stoppedMessage(run.form.runToEnd.steps));
            pressed.form.Text5 = run.form.Text5;
        }
        QCOMPARE(run.ui.messages.size(), pressed.ui.messages.size());
        QString wrong = differs(run.form, pressed.form.machine());
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        QCOMPARE(run.form.history.undoCount(), std::size_t(1));
        run.form.Annulla_Click();
        wrong = differs(run.form, start);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }

    // A stop ends the run at the end of a press: the counter has whole
    // presses, and the machine is that many presses on.
    void stopAfterAPress()
    {
        StartedForm run;
        run.form.Text2 = endless;
        run.form.HScroll2_Change(7);
        run.form.Esegui_Click();
        QCOMPARE(run.form.Esegui, QStringLiteral("&Ferma"));
        QVERIFY(run.form.runToEndSlice(100'000));
        QVERIFY(run.form.runToEndSlice(100'000));
        run.form.Esegui_Click();   // Ferma
        QVERIFY(!run.form.runToEndSlice(100'000));
        QVERIFY(!run.form.runToEnd.active);
        const qint64 presses = run.form.runToEnd.presses;
        QVERIFY(presses > 0);
        QCOMPARE(run.form.Text7, plainNumber(double(presses * 7)));
        QVERIFY(run.form.runToEnd.stopped);
        QCOMPARE(run.form.Text5, QStringLiteral("FERMATO: %1 passi").arg(presses * 7));

        StartedForm pressed;
        pressed.form.Text2 = endless;
        pressed.form.HScroll2_Change(7);
        for (qint64 press = 0; press < presses; ++press)
            pressed.form.Command1_Click();
        pressed.form.Text5 = run.form.Text5;
        QString wrong = differs(run.form, pressed.form.machine());
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));

        // Annulla takes the line back with the run.
        run.form.Annulla_Click();
        QCOMPARE(run.form.Text5, QString());
        QCOMPARE(run.form.Text7, QStringLiteral("0\r\n"));
    }

    // What the line says after a stop: the steps this run made, whatever
    // the counter held before; a stop before any press ran says 0.
    void stoppedMessageCountsThisRun_data()
    {
        QTest::addColumn<int>("slices");
        QTest::addColumn<int>("stepsPerPress");
        QTest::newRow("stopped before any slice") << 0 << 3;
        QTest::newRow("stopped after two slices") << 2 << 3;
        QTest::newRow("one step a press") << 1 << 1;
    }
    void stoppedMessageCountsThisRun()
    {
        QFETCH(int, slices);
        QFETCH(int, stepsPerPress);
        StartedForm run;
        run.form.Text2 = endless;
        run.form.Text7 = QStringLiteral("1000\r\n");
        run.form.HScroll2_Change(stepsPerPress);
        run.form.Esegui_Click();
        for (int slice = 0; slice < slices; ++slice)
            QVERIFY(run.form.runToEndSlice(100'000));
        run.form.stopRunToEnd();
        QVERIFY(!run.form.runToEndSlice(100'000));
        const qint64 steps = run.form.runToEnd.presses * stepsPerPress;
        QCOMPARE(run.form.runToEnd.steps, steps);
        QCOMPARE(run.form.Text5, stoppedMessage(steps));
        QCOMPARE(run.form.Text5, QStringLiteral("FERMATO: %1 %2").arg(steps).arg(steps == 1 ? "passo" : "passi"));
        QCOMPARE(run.form.Text7, steps == 0 ? QStringLiteral("1000\r\n") : plainNumber(double(1000 + steps)));
        QCOMPARE(slices == 0, steps == 0);
    }

    // The batch of the next slice: doubled while a batch takes less than
    // three quarters of the slice (up to 2^40 presses), halved once it
    // takes more than two slices (never below one press), kept between.
    void nextBatchFollowsTheTime_data()
    {
        QTest::addColumn<qint64>("batch");
        QTest::addColumn<qint64>("spent");
        QTest::addColumn<qint64>("slice");
        QTest::addColumn<qint64>("next");
        const qint64 slice = 10'000'000;
        QTest::newRow("a quick batch doubles") << qint64(8) << qint64(1'000) << slice << qint64(16);
        QTest::newRow("just under three quarters doubles") << qint64(8) << slice * 3 / 4 - 1 << slice << qint64(16);
        QTest::newRow("three quarters is kept") << qint64(8) << slice * 3 / 4 << slice << qint64(8);
        QTest::newRow("two slices is kept") << qint64(8) << slice * 2 << slice << qint64(8);
        QTest::newRow("past two slices halves") << qint64(8) << slice * 2 + 1 << slice << qint64(4);
        QTest::newRow("one press is never halved") << qint64(1) << slice * 10 << slice << qint64(1);
        QTest::newRow("2^40 presses grow no more") << (qint64(1) << 40) << qint64(0) << slice << (qint64(1) << 40);
        QTest::newRow("just under 2^40 still doubles") << (qint64(1) << 39) << qint64(0) << slice << (qint64(1) << 40);
    }
    void nextBatchFollowsTheTime()
    {
        QFETCH(qint64, batch);
        QFETCH(qint64, spent);
        QFETCH(qint64, slice);
        QFETCH(qint64, next);
        QCOMPARE(nextBatch(batch, spent, slice), next);
    }

    // A run that ends by itself is no stop: its line is the press's own.
    void endedRunIsNotStopped()
    {
        StartedForm run;
        run.form.Text2 = QStringLiteral("1,0,0,d,1\r\n1,1,1,stop\r\nfine");
        run.form.tape.set(5005, QStringLiteral("1"));
        run.form.Esegui_Click();
        QVERIFY(!run.form.runToEndSlice(100'000'000));
        QVERIFY(!run.form.runToEnd.stopped);
        QCOMPARE(run.form.Text5, QStringLiteral("FINITO"));
    }

    // While a run to the end goes on, a handler of an action the core does
    // not allow then changes nothing and asks nothing, even with every
    // answer ready and something for it to do: typing in the cell boxes to
    // commit, a change to take back and one to do again, a table with "@"
    // for DEL. Once the run is over the core allows the action again.
    void handlersRefuseDuringRun_data()
    {
        QTest::addColumn<int>("handler");
        for (int k = 0; k < int(std::size(refusedDuringRun)); ++k)
            QTest::newRow(refusedDuringRun[k].tag) << k;
    }
    void handlersRefuseDuringRun()
    {
        QFETCH(int, handler);
        const Refused &refused = refusedDuringRun[handler];
        StartedForm m;
        m.form.Text2 = table({"1,0,x,d,2", "2,0,1,s,3", "2,1,0,d,2", "3,0,0,s,3", "3,1,1,s,3", "3,x,x,d,2",
                              "@,0,0,d,@", "fine"});
        m.form.Text1[3] = QStringLiteral("x");        // uncommitted typing
        m.form.Image7_Click();                         // a change to take back
        m.form.Text1[4] = QStringLiteral("y");
        m.form.Image7_Click();
        m.form.Annulla_Click();                        // and one to do again
        QVERIFY(allowed(m.form, Action::Undo));
        QVERIFY(allowed(m.form, Action::Redo));
        m.form.Text1[5] = QStringLiteral("z");
        m.form.Text8 = QStringLiteral("7");
        m.form.checkMode = 2;                          // DEL's "@" are live
        m.ui.inputAnswers = {QStringLiteral("111")};
        m.ui.openAnswers = {QStringLiteral("missing.pro")};
        m.ui.saveAnswers = {QStringLiteral("saved.pro")};

        m.form.Esegui_Click();
        QVERIFY(m.form.runToEndSlice(100'000));
        QVERIFY(!allowed(m.form, refused.action));

        const Machine before = m.form.machine();
        const qint16 mode = m.form.checkMode;
        refused.press(m.form);
        const QString wrong = differs(m.form, before);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        QCOMPARE(m.form.checkMode, mode);
        QVERIFY(m.form.runToEnd.active);
        QCOMPARE(m.ui.inputs.size(), 0);
        QCOMPARE(m.ui.dialogFilters.size(), 0);
        QCOMPARE(m.ui.messages.size(), 0);

        m.form.stopRunToEnd();
        QVERIFY(!m.form.runToEndSlice(100'000));
        if (refused.action != Action::Redo)   // the run is a new change: nothing is left to do again
            QVERIFY(allowed(m.form, refused.action));
    }

    // The run to the end starts only when no change is under way: Esegui
    // pressed while a RUN press yields does nothing.
    void runToEndWaitsForAPress()
    {
        StartedForm m;
        m.form.Text2 = endless;
        m.form.HScroll2_Change(3);
        bool allowedThen = true;
        m.ui.onDoEvents = [&m, &allowedThen] {
            allowedThen = allowed(m.form, Action::RunToEnd);
            m.form.Esegui_Click();
        };
        m.form.Command1_Click();
        QVERIFY(!allowedThen);
        QVERIFY(!m.form.runToEnd.active);
        QCOMPARE(m.form.Esegui, QStringLiteral("&Esegui fino alla fine"));
        QCOMPARE(m.form.Text7, QStringLiteral("3"));
    }
};

QTEST_GUILESS_MAIN(TestRunToEnd)
#include "tst_runtoend.moc"
