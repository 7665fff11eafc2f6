#include "base/failure.h"
#include "app/form1.h"
#include "fakeui.h"
#include "tape/typedcells.h"

#include <QTest>

using namespace zelvo;
using zelvo::test::FakeUi;

namespace {

// Puts the window at head, with its edges at head - 16 and head + 16.
void placeWindow(Form1 &form, int head)
{
    form.Text4 = {QString::number(head - 16), QString::number(head), QString::number(head + 16)};
}

// Gives cell k the text "c<k>" over the cells that matter, so every box shows
// which cell it came from.
void numberCells(Form1 &form, int from, int to)
{
    for (int cell = from; cell <= to; ++cell)
        form.tape.set(cell, QStringLiteral("c%1").arg(cell));
}

} // namespace

class TestTapeWindow : public QObject {
    Q_OBJECT
private slots:
    // A box typed into and not yet stored is told apart from the tape: until
    // the save image (or an arrow, or SAVE) stores it; a box typed back to
    // its cell's text, and a box off the tape, are not.
    void typedNotStoredBoxes_data()
    {
        QTest::addColumn<int>("head");
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("marked");
        QTest::newRow("head cell typed") << 5000 << 16 << "1" << true;
        QTest::newRow("first box typed") << 5000 << 0 << "x" << true;
        QTest::newRow("typed back to the cell's text") << 5000 << 16 << "0" << false;
        QTest::newRow("emptied") << 5000 << 32 << "" << true;
        QTest::newRow("box off the left end") << 10 << 0 << "x" << false;
        QTest::newRow("cell 0, on the tape") << 16 << 0 << "x" << true;
    }
    void typedNotStoredBoxes()
    {
        QFETCH(int, head);
        QFETCH(int, box);
        QFETCH(QString, typed);
        QFETCH(bool, marked);
        FakeUi ui;
        Form1 form(ui);
        form.tape.fill(QStringLiteral("0"));
        form.Text1.fill(QStringLiteral("0"));
        placeWindow(form, head);
        for (int k = 0; k < Form1::cellBoxes; ++k) {
            const int cell = head - 16 + k;
            form.Text1[std::size_t(k)] = Tape::isValid(cell) ? form.tape[cell] : QString();
        }
        QVERIFY(typedNotStored(form.tape, form.position().left, form.Text1).none());
        form.Text1[std::size_t(box)] = typed;
        std::bitset<33> expected;
        expected.set(std::size_t(box), marked);
        QCOMPARE(typedNotStored(form.tape, form.position().left, form.Text1), expected);
        form.Image7_Click();
        QVERIFY(typedNotStored(form.tape, form.position().left, form.Text1).none());
    }

    void refreshShowsCellsFromLeftEdge_data()
    {
        QTest::addColumn<int>("head");
        QTest::newRow("middle of the tape") << 5000;
        QTest::newRow("left end, cell 0 in box 0") << 16;
        QTest::newRow("right end, cell 10000 in box 32") << 9984;
    }
    void refreshShowsCellsFromLeftEdge()
    {
        QFETCH(int, head);
        FakeUi ui;
        Form1 form(ui);
        form.Form_Load();
        numberCells(form, head - 16, head + 16);
        placeWindow(form, head);
        form.RefreshTapeWindow();
        for (int box = 0; box < Form1::cellBoxes; ++box)
            QCOMPARE(form.Text1[box], QStringLiteral("c%1").arg(head - 16 + box));
    }

    void emptyCellZeroAtLeftEnd()
    {
        FakeUi ui;
        Form1 form(ui);
        form.Form_Load();
        placeWindow(form, 16);
        form.RefreshTapeWindow();
        QVERIFY(form.Text1[0].isEmpty());
        QCOMPARE(form.Text1[1], QStringLiteral("0"));
    }

    void refreshPastRightEndFailsAtCell10001()
    {
        FakeUi ui;
        Form1 form(ui);
        form.Form_Load();
        numberCells(form, 9969, 10000);
        form.Text1.fill(QStringLiteral("old"));
        placeWindow(form, 9985);
        QVERIFY_THROWS_EXCEPTION(Failure, form.RefreshTapeWindow());
        for (int box = 0; box <= 31; ++box)
            QCOMPARE(form.Text1[box], QStringLiteral("c%1").arg(9969 + box));
        QCOMPARE(form.Text1[32], QStringLiteral("old"));
        QCOMPARE(form.Text4[1], QStringLiteral("9985"));
    }

    void refreshPastLeftEndChangesNoBox()
    {
        FakeUi ui;
        Form1 form(ui);
        form.Form_Load();
        form.Text1.fill(QStringLiteral("old"));
        placeWindow(form, 15);
        QVERIFY_THROWS_EXCEPTION(Failure, form.RefreshTapeWindow());
        for (const QString &box : form.Text1)
            QCOMPARE(box, QStringLiteral("old"));
    }

    void commitStoresBoxesIncludingEmptied()
    {
        FakeUi ui;
        Form1 form(ui);
        form.Form_Load();
        form.Text1[0] = QStringLiteral("a");
        form.Text1[16] = QString();
        form.Text1[32] = QStringLiteral("z");
        QVERIFY(form.CommitTapeWindow());
        QCOMPARE(form.tape[4984], QStringLiteral("a"));
        QVERIFY(form.tape[5000].isEmpty());
        QCOMPARE(form.tape[5016], QStringLiteral("z"));
        QCOMPARE(form.tape[4983], QStringLiteral("0"));
        QCOMPARE(form.tape[5017], QStringLiteral("0"));
    }

    void commitPastRightEndStoresUpToCell10000()
    {
        FakeUi ui;
        Form1 form(ui);
        form.Form_Load();
        form.Text1.fill(QStringLiteral("x"));
        placeWindow(form, 9985);
        QVERIFY(!form.CommitTapeWindow());
        QCOMPARE(form.tape[9969], QStringLiteral("x"));
        QCOMPARE(form.tape[10000], QStringLiteral("x"));
        QCOMPARE(form.tape[9968], QStringLiteral("0"));
    }

    void typingWithoutCommitIsLostOnRefresh()
    {
        FakeUi ui;
        Form1 form(ui);
        form.Form_Load();
        form.Text1[16] = QStringLiteral("1");
        form.RefreshTapeWindow();
        QCOMPARE(form.Text1[16], QStringLiteral("0"));
        QCOMPARE(form.tape[5000], QStringLiteral("0"));
    }
};

QTEST_GUILESS_MAIN(TestTapeWindow)
#include "tst_tapewindow.moc"
