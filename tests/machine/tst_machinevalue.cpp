// The machine as one value: taken from the window, put back into another,
// compared, and its differences named.

#include "machinefixture.h"

#include <QTest>

using namespace zelvo;
using namespace zelvo::test;

class TestMachineValue : public QObject {
    Q_OBJECT
private slots:
    void init() { clearScratchFile(); }

    // A machine put into another window comes out the same, its position
    // boxes written as setPosition writes them and its cell boxes as the
    // refresh shows them, typing kept.
    void takenAndPutBack()
    {
        StartedForm from;
        Form1 &f = from.form;
        f.Text2 = table({"1,0,1,d,2", "2,0,1,s,1", "fine"});
        f.Text3 = QStringLiteral("prova.pro");
        f.HScroll2_Change(4);
        f.tape.set(20, QStringLiteral("x"));
        placeHead(f, 30);
        f.Command1_Click();
        f.Text1[3] = QStringLiteral("typed");
        f.Text6 = QStringLiteral("q");
        const Machine value = f.machine();

        StartedForm into;
        into.form.Text4 = {QStringLiteral("7.2"), QStringLiteral("nan"), QStringLiteral("")};
        into.form.setMachine(value);
        const QString wrong = differs(into.form, value);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        QCOMPARE(into.form.Text4, f.Text4);
        QCOMPARE(into.form.Text1, f.Text1);
        QCOMPARE(into.form.Command1, f.Command1);
    }

    // Each part that differs is named, and nothing else.
    void differenceNamesWhatDiffers_data()
    {
        QTest::addColumn<int>("change");
        QTest::addColumn<int>("parts");
        QTest::addColumn<int>("cell");
        QTest::addColumn<int>("slot");
        QTest::newRow("a cell") << 0 << 0 << 7000 << -1;
        QTest::newRow("a rule slot") << 1 << 0 << -1 << 3;
        QTest::newRow("the state") << 2 << int(MachineDifference::State) << -1 << -1;
        QTest::newRow("the window moved") << 3 << int(MachineDifference::Position) << -1 << -1;
        QTest::newRow("a box typed into") << 4 << int(MachineDifference::CellBoxes) << -1 << -1;
        QTest::newRow("the table text") << 5 << int(MachineDifference::Table) << -1 << -1;
        QTest::newRow("the steps per press") << 6 << int(MachineDifference::StepsPerRun) << -1 << -1;
    }
    void differenceNamesWhatDiffers()
    {
        QFETCH(int, change);
        QFETCH(int, parts);
        QFETCH(int, cell);
        QFETCH(int, slot);
        StartedForm m;
        Form1 &f = m.form;
        const Machine before = f.machine();
        switch (change) {
        case 0: f.tape.set(cell, QStringLiteral("1")); break;
        case 1: f.ruleTable.setSlot(slot, {"1", "0", "1", "d", "1"}); break;
        case 2: f.Text6 = QStringLiteral("2"); break;
        case 3: f.setHead(6000); f.RefreshTapeWindow(); break;
        case 4: f.Text1[5] = QStringLiteral("a"); break;
        case 5: f.Text2 = QStringLiteral("1,0,1,stop"); break;
        default: f.HScroll2_Change(9); break;
        }
        const MachineDifference d = difference(f.machine(), before);
        QCOMPARE(int(d.parts), parts);
        QCOMPARE(d.cells, cell < 0 ? std::vector<int>{} : std::vector<int>{cell});
        QCOMPARE(d.ruleSlots, slot < 0 ? std::vector<int>{} : std::vector<int>{slot});
        QVERIFY(!describeDifference(f.machine(), before).isEmpty());
        QVERIFY(f.machine() != before);
    }
};

QTEST_GUILESS_MAIN(TestMachineValue)
#include "tst_machinevalue.moc"
