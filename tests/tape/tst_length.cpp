#include "app/form1.h"
#include "fakeui.h"

#include <QTest>

using namespace zelvo;

class TestLength : public QObject {
    Q_OBJECT
private:
    // Clicks the arrow images to move the window by shift cells.
    static void moveWindow(Form1 &form, int shift)
    {
        while (shift >= 10) { form.Image1_Click(); shift -= 10; }
        while (shift <= -10) { form.Image2_Click(); shift += 10; }
        while (shift > 0) { form.Image6_Click(); --shift; }
        while (shift < 0) { form.Image5_Click(); ++shift; }
    }

private slots:
    void startUpCaption()
    {
        test::FakeUi ui;
        Form1 form(ui);
        form.Form_Load();
        QCOMPARE(form.lungo, QStringLiteral("LEN = 0"));
        QCOMPARE(form.lenPhase, qint16(1));
    }

    // A first press, the window moved by the arrows, a second press.
    void measure_data()
    {
        QTest::addColumn<int>("firstBox");
        QTest::addColumn<int>("shift");
        QTest::addColumn<int>("secondBox");
        QTest::addColumn<int>("firstCell");
        QTest::addColumn<int>("secondCell");
        QTest::addColumn<QString>("caption");

        QTest::newRow("same box") << 7 << 0 << 7 << 4991 << 4991 << "LEN =  1";
        QTest::newRow("left edge to right edge") << 0 << 0 << 32 << 4984 << 5016 << "LEN =  33";
        QTest::newRow("right edge to left edge") << 32 << 0 << 0 << 5016 << 4984 << "LEN =  33";
        QTest::newRow("head box, ten cells right, head box")
            << 16 << 10 << 16 << 5000 << 5010 << "LEN =  11";
        QTest::newRow("window moved left between the presses")
            << 0 << -25 << 32 << 4984 << 4991 << "LEN =  8";
        QTest::newRow("stretch longer than the window")
            << 0 << 130 << 32 << 4984 << 5146 << "LEN =  163";
        QTest::newRow("same box after a move is another cell")
            << 3 << 1 << 3 << 4987 << 4988 << "LEN =  2";
    }
    void measure()
    {
        QFETCH(int, firstBox);
        QFETCH(int, shift);
        QFETCH(int, secondBox);
        QFETCH(int, firstCell);
        QFETCH(int, secondCell);
        QFETCH(QString, caption);

        test::FakeUi ui;
        Form1 form(ui);
        form.Form_Load();
        form.Text1[std::size_t(firstBox)] = QStringLiteral("t");  // typing not committed

        form.Text1_MouseDown(firstBox);
        QCOMPARE(form.lungo, QStringLiteral("LEN = *"));
        QCOMPARE(form.lenPhase, qint16(2));
        QCOMPARE(form.lenFirstCell, qint16(firstCell));
        // The press leaves the box and the tape alone.
        QCOMPARE(form.Text1[std::size_t(firstBox)], QStringLiteral("t"));
        QCOMPARE(form.tape[firstCell], QStringLiteral("0"));

        moveWindow(form, shift);
        form.Text1_MouseDown(secondBox);
        QCOMPARE(form.lenSecondCell, qint16(secondCell));
        QCOMPARE(form.lungo, caption);
        QCOMPARE(form.lenPhase, qint16(1));
    }

    // The caption keeps the length until the next first press, which
    // starts a new measure; the old first cell is not reused.
    void nextMeasure()
    {
        test::FakeUi ui;
        Form1 form(ui);
        form.Form_Load();
        form.Text1_MouseDown(0);
        form.Text1_MouseDown(32);
        form.Image1_Click();
        QCOMPARE(form.lungo, QStringLiteral("LEN =  33"));
        form.Text1_MouseDown(5);
        QCOMPARE(form.lungo, QStringLiteral("LEN = *"));
        form.Text1_MouseDown(9);
        QCOMPARE(form.lungo, QStringLiteral("LEN =  5"));
    }
};

QTEST_GUILESS_MAIN(TestLength)
#include "tst_length.moc"
