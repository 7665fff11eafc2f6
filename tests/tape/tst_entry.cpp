#include "app/form1.h"
#include "base/numbers.h"
#include "fakeui.h"

#include <QTest>

using namespace zelvo;

namespace {

const QString prompt = QStringLiteral("Il nastro viene rilevato e scritto per 50 posizioni\r\n"
                                      "a partire dalla testina di lettura/scrittura\r\n"
                                      "nel caso la checkbox 'Estrai' sia settata su on.");

// Puts the head at head (window head-16..head+16) and marks every box with
// text nobody would type, as if typed and not committed.
void placeHead(Form1 &form, int head)
{
    form.Text4 = {plainNumber(head - 16), plainNumber(head), plainNumber(head + 16)};
    form.Text1.fill(QStringLiteral("?"));
}

// Each box shows its cell, or nothing for a cell off the tape.
void verifyWindowShowsTape(const Form1 &form)
{
    const qint64 left = roundHalfEven(parseNumber(form.Text4[0]));
    for (int box = 0; box < Form1::cellBoxes; ++box) {
        const qint64 cell = left + box;
        const QString expected = Tape::isValid(cell) ? form.tape[cell] : QString();
        if (form.Text1[std::size_t(box)] != expected)
            QFAIL(qPrintable(QStringLiteral("box %1 shows \"%2\", cell %3 holds \"%4\"")
                                 .arg(box).arg(form.Text1[std::size_t(box)]).arg(cell).arg(expected)));
    }
}

void verifySameTape(const Tape &actual, const Tape &expected)
{
    for (int cell = Tape::firstCell; cell <= Tape::lastCell; ++cell) {
        if (actual[cell] != expected[cell])
            QFAIL(qPrintable(QStringLiteral("cell %1 holds \"%2\", expected \"%3\"")
                                 .arg(cell).arg(actual[cell], expected[cell])));
    }
}

} // namespace

class TestEntry : public QObject {
    Q_OBJECT
private slots:
    // The input box: title, prompt, place and the pre-fill from the head.
    void prefill_data()
    {
        QTest::addColumn<int>("head");
        QTest::addColumn<int>("check1");
        QTest::addColumn<int>("setupCell");    // a cell given setupText first (-1: none)
        QTest::addColumn<QString>("setupText");
        QTest::addColumn<QString>("prefill");

        const QString fifty(50, u'0');
        QTest::newRow("start-up: 50 cells from the head") << 5000 << 1 << -1 << QString() << fifty;
        QTest::newRow("49th cell right of the head is the last one")
            << 5000 << 1 << 5049 << "x" << QString(49, u'0') + u'x';
        QTest::newRow("Estrai off: empty") << 5000 << 0 << -1 << QString() << QString();
        QTest::newRow("Estrai counts only as 1") << 5000 << 2 << -1 << QString() << QString();
        QTest::newRow("empty cell adds nothing") << 5000 << 1 << 5001 << "" << QString(49, u'0');
        QTest::newRow("multi-character cell adds all")
            << 5000 << 1 << 5001 << "abc" << "0abc" + QString(48, u'0');
        QTest::newRow("head 9984: 17 cells to the tape's end")
            << 9984 << 1 << 10000 << "e" << QString(16, u'0') + u'e';
        QTest::newRow("head 10000: one cell") << 10000 << 1 << -1 << QString() << "0";
        QTest::newRow("head 10001 after a failed run: nothing")
            << 10001 << 1 << -1 << QString() << QString();
        QTest::newRow("head -1 after a failed run: cells 0 (empty) to 48")
            << -1 << 1 << 48 << "z" << QString(47, u'0') + u'z';
    }
    void prefill()
    {
        QFETCH(int, head);
        QFETCH(int, check1);
        QFETCH(int, setupCell);
        QFETCH(QString, setupText);
        QFETCH(QString, prefill);

        test::FakeUi ui;
        Form1 form(ui);
        form.Form_Load();
        form.Left = 1234;
        form.Top = 4321;
        form.Check1 = check1;
        if (setupCell >= 0)
            form.tape.set(setupCell, setupText);
        placeHead(form, head);
        const Tape before = form.tape;
        const auto boxesBefore = form.Text1;

        form.Command7_Click();   // Cancel (or OK on an emptied line): the empty text

        QCOMPARE(ui.inputs.size(), 1);
        QCOMPARE(ui.inputs[0].title, QStringLiteral("DIGITARE IL NASTRO"));
        QCOMPARE(ui.inputs[0].prompt, prompt);
        QCOMPARE(ui.inputs[0].defaultText, prefill);
        QCOMPARE(ui.inputs[0].left, 1234 + 500);
        QCOMPARE(ui.inputs[0].top, 4321 + 500);
        // Nothing changes, typing not committed included.
        verifySameTape(form.tape, before);
        QCOMPARE(form.Text1, boxesBefore);
    }

    // An answer is written one character per cell from the head and the
    // window is refreshed from the tape, typing not committed included.
    void answer_data()
    {
        QTest::addColumn<int>("head");
        QTest::addColumn<int>("check1");
        QTest::addColumn<int>("setupCell");    // a cell given setupText first (-1: none)
        QTest::addColumn<QString>("setupText");
        QTest::addColumn<QString>("answer");    // "=" answers with the pre-fill unchanged
        QTest::addColumn<int>("firstCell");
        QTest::addColumn<QStringList>("cells"); // expected from firstCell on; every other cell unchanged

        QTest::newRow("pre-fill unchanged changes nothing")
            << 5000 << 1 << 5003 << "7" << "=" << 5000 << QStringList{};
        QTest::newRow("Estrai off, 101: three cells, the fourth kept")
            << 5000 << 0 << 5003 << "7" << "101" << 5000 << QStringList{"1", "0", "1", "7"};
        QTest::newRow("multi-character cell written back is spread")
            << 5000 << 1 << 5001 << "abc" << "=" << 5000
            << QStringList{"0", "a", "b", "c", "0"};
        QTest::newRow("empty cell written back pulls the rest left")
            << 5000 << 1 << 5001 << "" << "=" << 5000 << QStringList{"0", "0"};
        QTest::newRow("answer longer than the tape's end: the rest dropped")
            << 9998 << 0 << -1 << QString() << "abcdef" << 9998 << QStringList{"a", "b", "c"};
        QTest::newRow("head 10000, 50 characters") << 10000 << 0 << -1 << QString()
            << QString(50, u'x') << 10000 << QStringList{"x"};
        QTest::newRow("head 10001 after a failed run: nothing written")
            << 10001 << 0 << -1 << QString() << "abc" << 10000 << QStringList{};
        QTest::newRow("head -1 after a failed run: written from cell 0")
            << -1 << 0 << -1 << QString() << "ab" << 0 << QStringList{"a", "b", "0"};
        QTest::newRow("head -1, pre-fill unchanged changes nothing")
            << -1 << 1 << 0 << "q" << "=" << 0 << QStringList{"q", "0"};
        QTest::newRow("character outside the BMP stays whole")
            << 5000 << 0 << -1 << QString() << QStringLiteral("\U0001F600z") << 5000
            << QStringList{QStringLiteral("\U0001F600"), "z", "0"};
    }
    void answer()
    {
        QFETCH(int, head);
        QFETCH(int, check1);
        QFETCH(int, setupCell);
        QFETCH(QString, setupText);
        QFETCH(QString, answer);
        QFETCH(int, firstCell);
        QFETCH(QStringList, cells);

        test::FakeUi ui;
        Form1 form(ui);
        form.Form_Load();
        form.Check1 = check1;
        if (setupCell >= 0)
            form.tape.set(setupCell, setupText);
        placeHead(form, head);
        Tape expected = form.tape;
        for (int k = 0; k < cells.size(); ++k)
            expected.set(firstCell + k, cells[k]);
        const auto positions = form.Text4;

        if (answer == u"=") {
            // A first press cancelled shows the line as it comes up; the
            // second press accepts it unchanged.
            form.Command7_Click();
            answer = ui.inputs.constLast().defaultText;
            QVERIFY(!answer.isEmpty());
        }
        ui.inputAnswers = {answer};
        form.Command7_Click();

        QVERIFY(ui.inputAnswers.isEmpty());
        verifySameTape(form.tape, expected);
        QCOMPARE(form.Text4, positions);
        verifyWindowShowsTape(form);
    }

    // EDIT's text given straight to editTape, as zelvo-run gives it: the
    // tape and the window as EDIT's input box with that answer leaves them,
    // no box shown, and the outcome tells where the text went. An empty
    // text leaves even uncommitted typing in the boxes.
    void editTapeText_data()
    {
        QTest::addColumn<int>("head");
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("firstCell");
        QTest::addColumn<qint64>("cells");
        QTest::addColumn<qint64>("dropped");

        QTest::newRow("101 from the head") << 5000 << "101" << qint64(5000) << qint64(3) << qint64(0);
        QTest::newRow("past the tape's end: the rest dropped")
            << 9998 << "abcdef" << qint64(9998) << qint64(3) << qint64(3);
        QTest::newRow("head 10001 after a failed run: all dropped")
            << 10001 << "abc" << qint64(10001) << qint64(0) << qint64(3);
        QTest::newRow("head -1 after a failed run: from cell 0") << -1 << "ab" << qint64(0) << qint64(2) << qint64(0);
        QTest::newRow("character outside the BMP is one cell")
            << 5000 << QStringLiteral("\U0001F600z") << qint64(5000) << qint64(2) << qint64(0);
        QTest::newRow("empty text: nothing") << 5000 << "" << qint64(0) << qint64(0) << qint64(0);
    }
    void editTapeText()
    {
        QFETCH(int, head);
        QFETCH(QString, text);
        QFETCH(qint64, firstCell);
        QFETCH(qint64, cells);
        QFETCH(qint64, dropped);

        test::FakeUi ui;
        Form1 viaBox(ui);
        viaBox.Form_Load();
        viaBox.Check1 = 0;
        placeHead(viaBox, head);
        Form1 direct = viaBox;
        if (Tape::isValid(head))
            direct.Text1[Form1::headBox] = viaBox.Text1[Form1::headBox] = QStringLiteral("t");   // not committed
        ui.inputAnswers = {text};
        viaBox.Command7_Click();
        const qsizetype boxesShown = ui.inputs.size();

        const EditOutcome outcome = direct.editTape(text);
        QCOMPARE(ui.inputs.size(), boxesShown);
        QCOMPARE(outcome.firstCell, firstCell);
        QCOMPARE(outcome.cells, cells);
        QCOMPARE(outcome.dropped, dropped);
        verifySameTape(direct.tape, viaBox.tape);
        QCOMPARE(direct.Text1, viaBox.Text1);
        QCOMPARE(direct.Text4, viaBox.Text4);
        if (text.isEmpty())
            QCOMPARE(direct.Text1[Form1::headBox], QStringLiteral("t"));
    }

    // ERASE fills cells 1..10000 with Text8 and refreshes the window there.
    void erase_data()
    {
        QTest::addColumn<int>("head");
        QTest::addColumn<QString>("fill");

        QTest::newRow("1 typed into Text8") << 5000 << "1";
        QTest::newRow("Text8 emptied") << 5000 << "";
        QTest::newRow("window over cell 0") << 16 << "x";
        QTest::newRow("head 10001 after a failed run") << 10001 << "1";
        QTest::newRow("head -1 after a failed run") << -1 << "";
    }
    void erase()
    {
        QFETCH(int, head);
        QFETCH(QString, fill);

        test::FakeUi ui;
        Form1 form(ui);
        form.Form_Load();
        form.tape.set(0, QStringLiteral("c"));
        form.tape.set(5000, QStringLiteral("h"));
        form.Text8 = fill;
        placeHead(form, head);
        const auto positions = form.Text4;

        form.Command8_Click();

        QCOMPARE(form.tape[0], QStringLiteral("c"));
        for (int cell = 1; cell <= Tape::lastCell; ++cell) {
            if (form.tape[cell] != fill)
                QFAIL(qPrintable(QStringLiteral("cell %1 holds \"%2\"").arg(cell).arg(form.tape[cell])));
        }
        QCOMPARE(form.Text4, positions);
        QCOMPARE(form.Text8, fill);
        verifyWindowShowsTape(form);
        QVERIFY(ui.inputs.isEmpty() && ui.messages.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestEntry)
#include "tst_entry.moc"
