#include "app/numbers.h"
#include "machinefixture.h"

#include <QRandomGenerator>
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

// Runs back and forth over two cells for ever, flipping them.
const QString endless = table({"1,0,1,d,2", "1,1,0,d,2", "2,0,1,s,1", "2,1,0,s,1", "fine"});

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
        const bool ended = !run.form.Text5.isEmpty() || !run.ui.messages.isEmpty();
        const qint64 presses = run.form.runToEnd.presses + (ended ? 1 : 0);
        QCOMPARE(pressUntilEnd(pressed, int(presses)), int(presses));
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
        QCOMPARE(run.form.Text5, QString());

        StartedForm pressed;
        pressed.form.Text2 = endless;
        pressed.form.HScroll2_Change(7);
        for (qint64 press = 0; press < presses; ++press)
            pressed.form.Command1_Click();
        const QString wrong = differs(run.form, pressed.form.machine());
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }

};

QTEST_GUILESS_MAIN(TestRunToEnd)
#include "tst_runtoend.moc"
