#include "base/failure.h"
#include "app/form1.h"
#include "fakeui.h"

#include <QTest>

using namespace zelvo;
using zelvo::test::FakeUi;

namespace {

enum class Click { Image2, Image5, Image7, Image6, Image1, Reset };

void click(Form1 &form, Click c)
{
    switch (c) {
    case Click::Image2: form.Image2_Click(); break;
    case Click::Image5: form.Image5_Click(); break;
    case Click::Image7: form.Image7_Click(); break;
    case Click::Image6: form.Image6_Click(); break;
    case Click::Image1: form.Image1_Click(); break;
    case Click::Reset: form.Command3_Click(); break;
    }
}

QStringList edges(const Form1 &form)
{
    return {form.Text4[0], form.Text4[1], form.Text4[2]};
}

} // namespace

class TestNavigation : public QObject {
    Q_OBJECT
private slots:
    // Typing "1" into the head box and clicking an image: where the head
    // goes, whether cell 5000 holds the "1", and which box shows it.
    void clickAfterTyping_data()
    {
        QTest::addColumn<int>("image");
        QTest::addColumn<QStringList>("edges");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<int>("boxShowingIt");
        QTest::newRow("Image6 one right") << int(Click::Image6) << QStringList{"4985", "5001", "5017"} << true << 15;
        QTest::newRow("Image5 one left") << int(Click::Image5) << QStringList{"4983", "4999", "5015"} << true << 17;
        QTest::newRow("Image1 ten right") << int(Click::Image1) << QStringList{"4994", "5010", "5026"} << true << 6;
        QTest::newRow("Image2 ten left") << int(Click::Image2) << QStringList{"4974", "4990", "5006"} << true << 26;
        QTest::newRow("Image7 commit only") << int(Click::Image7) << QStringList{"4984", "5000", "5016"} << true << 16;
        QTest::newRow("RESET loses typing") << int(Click::Reset) << QStringList{"4984", "5000", "5016"} << false << -1;
    }
    void clickAfterTyping()
    {
        QFETCH(int, image);
        QFETCH(QStringList, edges);
        QFETCH(bool, stored);
        QFETCH(int, boxShowingIt);
        FakeUi ui;
        Form1 form(ui);
        form.Form_Load();
        form.Text1[16] = QStringLiteral("1");

        click(form, Click(image));

        QCOMPARE(::edges(form), edges);
        QCOMPARE(form.tape[5000], stored ? QStringLiteral("1") : QStringLiteral("0"));
        for (int box = 0; box < Form1::cellBoxes; ++box)
            QCOMPARE(form.Text1[box], box == boxShowingIt ? QStringLiteral("1") : QStringLiteral("0"));
    }

    void awayAndBackKeepsTypingOfBothPlaces()
    {
        FakeUi ui;
        Form1 form(ui);
        form.Form_Load();
        form.Text1[0] = QStringLiteral("a");
        form.Image1_Click();
        form.Text1[32] = QStringLiteral("b");
        form.Image2_Click();
        QCOMPARE(::edges(form), (QStringList{"4984", "5000", "5016"}));
        QCOMPARE(form.Text1[0], QStringLiteral("a"));
        QCOMPARE(form.tape[5026], QStringLiteral("b"));
        form.Image1_Click();
        QCOMPARE(form.Text1[32], QStringLiteral("b"));
    }

    void emptiedBoxStoresEmptyCell()
    {
        FakeUi ui;
        Form1 form(ui);
        form.Form_Load();
        form.Text1[5] = QString();
        form.Image6_Click();
        QVERIFY(form.tape[4989].isEmpty());
        form.Image5_Click();
        QVERIFY(form.Text1[5].isEmpty());
    }

    void resetAfterRunKeepsTapeAndState()
    {
        FakeUi ui;
        Form1 form(ui);
        form.Form_Load();
        form.tape.set(7000, QStringLiteral("x"));
        form.Text4 = {QStringLiteral("6984"), QStringLiteral("7000"), QStringLiteral("7016")};
        form.Text7 = QStringLiteral("42");
        form.Text6 = QStringLiteral("3");
        form.Command3_Click();
        QCOMPARE(form.Text7, QStringLiteral("0"));
        QCOMPARE(::edges(form), (QStringList{"4984", "5000", "5016"}));
        QCOMPARE(form.Text6, QStringLiteral("3"));
        QCOMPARE(form.tape[7000], QStringLiteral("x"));
    }

    // The window reaches cell 0 at head 16 and cell 10000 at head 9984; a
    // move past either end leaves it in place but still stores the typing.
    void movesStopAtTapeEnds_data()
    {
        QTest::addColumn<int>("head");
        QTest::addColumn<int>("image");
        QTest::addColumn<int>("expectedHead");
        QTest::newRow("one left onto cell 0") << 17 << int(Click::Image5) << 16;
        QTest::newRow("one left past cell 0") << 16 << int(Click::Image5) << 16;
        QTest::newRow("ten left past cell 0") << 25 << int(Click::Image2) << 25;
        QTest::newRow("ten left onto cell 0") << 26 << int(Click::Image2) << 16;
        QTest::newRow("one right onto cell 10000") << 9983 << int(Click::Image6) << 9984;
        QTest::newRow("one right past cell 10000") << 9984 << int(Click::Image6) << 9984;
        QTest::newRow("ten right past cell 10000") << 9975 << int(Click::Image1) << 9975;
        QTest::newRow("ten right onto cell 10000") << 9974 << int(Click::Image1) << 9984;
    }
    void movesStopAtTapeEnds()
    {
        QFETCH(int, head);
        QFETCH(int, image);
        QFETCH(int, expectedHead);
        FakeUi ui;
        Form1 form(ui);
        form.Form_Load();
        form.Text4 = {QString::number(head - 16), QString::number(head), QString::number(head + 16)};
        form.RefreshTapeWindow();
        form.Text1[16] = QStringLiteral("t");

        click(form, Click(image));

        QCOMPARE(::edges(form), (QStringList{QString::number(expectedHead - 16), QString::number(expectedHead),
                                             QString::number(expectedHead + 16)}));
        QCOMPARE(form.tape[head], QStringLiteral("t"));
        QCOMPARE(form.Text1[16 + head - expectedHead], QStringLiteral("t"));
    }

    void fourHundredNinetyEightTenMovesFit()
    {
        FakeUi ui;
        Form1 form(ui);
        form.Form_Load();
        for (int i = 0; i < 499; ++i)
            form.Image1_Click();
        QCOMPARE(form.Text4[1], QStringLiteral("9980"));
        for (int i = 0; i < 998; ++i)
            form.Image2_Click();
        QCOMPARE(form.Text4[1], QStringLiteral("20"));
    }

    // A failed run can leave the head at 10001, the window reaching one cell
    // past the tape. The arrows then store the cells on the tape, never one
    // outside it, and a move back towards the tape is allowed.
    void windowOverhangingAfterFailedRun()
    {
        FakeUi ui;
        Form1 form(ui);
        form.Form_Load();
        form.Text4 = {QStringLiteral("9985"), QStringLiteral("10001"), QStringLiteral("10017")};
        form.Text1.fill(QStringLiteral("w"));

        form.Image7_Click();
        QCOMPARE(form.tape[9985], QStringLiteral("w"));
        QCOMPARE(form.tape[10000], QStringLiteral("w"));

        form.Image6_Click();
        QCOMPARE(form.Text4[1], QStringLiteral("10001"));

        form.Image5_Click();
        QCOMPARE(::edges(form), (QStringList{"9984", "10000", "10016"}));
        QCOMPARE(form.Text1[16], QStringLiteral("w"));
        QVERIFY(form.Text1[17].isEmpty());

        form.Image2_Click();
        QCOMPARE(::edges(form), (QStringList{"9974", "9990", "10006"}));
        form.Image2_Click();
        QCOMPARE(::edges(form), (QStringList{"9964", "9980", "9996"}));
        QCOMPARE(form.Text1[32], QStringLiteral("w"));
    }

    // Position boxes holding a number far off the tape (or no number):
    // the arrows and the save image address no cell outside the tape, and
    // the window's refresh fails as it does past either end.
    void hugeNumbersInPositionBoxes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("image");
        for (const char *text : {"2e222", "-1e300", "&H7FFFFFFFFFFFFFFFFFFF"}) {
            QTest::addRow("%s, one right", text) << text << int(Click::Image6);
            QTest::addRow("%s, ten left", text) << text << int(Click::Image2);
            QTest::addRow("%s, save image", text) << text << int(Click::Image7);
        }
    }
    void hugeNumbersInPositionBoxes()
    {
        QFETCH(QString, text);
        QFETCH(int, image);
        FakeUi ui;
        Form1 form(ui);
        form.Form_Load();
        form.Text4 = {text, text, text};
        form.Text1.fill(QStringLiteral("x"));
        const Tape before = form.tape;
        click(form, Click(image));
        QVERIFY(form.tape == before);
        for (const QString &box : form.Text1)
            QVERIFY2(box == QStringLiteral("x") || box.isEmpty(), qPrintable(box));
        QVERIFY_THROWS_EXCEPTION(Failure, form.RefreshTapeWindow());
        QVERIFY(!form.CommitTapeWindow());
        QVERIFY(!ui.quitCalled);
    }

    // "nan" is no number at all: the boxes read 0, as any text without a
    // number does.
    void nanInPositionBoxesReadsZero()
    {
        FakeUi ui;
        Form1 form(ui);
        form.Form_Load();
        form.Text4 = {QStringLiteral("nan"), QStringLiteral("nan"), QStringLiteral("nan")};
        form.Text1[0] = QStringLiteral("y");
        form.Image7_Click();
        QCOMPARE(form.tape[0], QStringLiteral("y"));
        QCOMPARE(form.tape[32], QStringLiteral("0"));
    }
};

QTEST_GUILESS_MAIN(TestNavigation)
#include "tst_navigation.moc"
