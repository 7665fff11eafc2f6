#include "base/numbers.h"
#include "files/ansitext.h"
#include "machinefixture.h"

#include <QTest>

using namespace zelvo;
using namespace zelvo::test;

namespace {

// Moves a block of 1s right until it touches the next block.
const QString spostablocco = table({
    "1,0,0,d,1", "1,1,0,d,2", "2,0,1,d,3", "2,1,1,d,2",
    "3,0,0,s,4", "3,1,1,stop", "4,0,0,d,1", "4,1,1,s,4", "fine",
});

// Types symbols into the boxes from the head onwards and commits them.
void typeTape(Form1 &form, const QStringList &symbols)
{
    for (int k = 0; k < symbols.size(); ++k)
        form.Text1[std::size_t(Form1::headBox + k)] = symbols.at(k);
    form.Image7_Click();
}

QStringList cells(const Form1 &form, int first, int count)
{
    QStringList texts;
    for (int cell = first; cell < first + count; ++cell)
        texts << form.tape[cell];
    return texts;
}

// Everything a press may change.
struct Boxes {
    explicit Boxes(const Form1 &f)
        : Text1(f.Text1), Text4(f.Text4), Text5(f.Text5), Text6(f.Text6), Text7(f.Text7), tape(f.tape) {}
    std::array<QString, Form1::cellBoxes> Text1;
    std::array<QString, 3> Text4;
    QString Text5, Text6, Text7;
    Tape tape;
};

void compareBoxes(const Form1 &form, const Boxes &before)
{
    QCOMPARE(form.Text1, before.Text1);
    QCOMPARE(form.Text4, before.Text4);
    QCOMPARE(form.Text5, before.Text5);
    QCOMPARE(form.Text6, before.Text6);
    QCOMPARE(form.Text7, before.Text7);
    QVERIFY(form.tape == before.tape);
}

void compareErrorBox(const FakeUi &ui, int count)
{
    QCOMPARE(ui.messages.size(), count);
    for (const FakeUi::Message &box : ui.messages) {
        QCOMPARE(box.prompt, QStringLiteral("Si e' verificato un errore, controllare la tabella degli stati"));
        QCOMPARE(box.title, QStringLiteral("ERRORE"));
        QCOMPARE(box.buttons, Ui::Buttons::Ok);
    }
}

} // namespace

class TestRun : public QObject {
    Q_OBJECT
private slots:
    void init() { clearScratchFile(); }

    // The block-moving example from the start-up state, tape 1 0 0 1 at
    // cell 5000. Each row is the state after a number of presses.
    void workedExample_data()
    {
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("presses");
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("head");
        QTest::addColumn<QString>("counter");
        QTest::addColumn<QString>("info");
        QTest::addColumn<QStringList>("block");
        QTest::addColumn<int>("yields");   // of the last press

        QTest::newRow("3 steps, press 1") << 3 << 1 << "4" << 5001 << "3" << "" << QStringList{"0", "1", "0", "1"} << 3;
        QTest::newRow("3 steps, press 2") << 3 << 2 << "2" << 5002 << "6" << "" << QStringList{"0", "0", "0", "1"} << 3;
        QTest::newRow("3 steps, press 3") << 3 << 3 << "" << 5003 << "6" << "FINITO" << QStringList{"0", "0", "1", "1"} << 2;
        QTest::newRow("3 steps, press 4") << 3 << 4 << "" << 5003 << "6" << "STATO VUOTO" << QStringList{"0", "0", "1", "1"} << 1;
        QTest::newRow("10 steps, press 1") << 10 << 1 << "" << 5003 << "0\r\n" << "FINITO" << QStringList{"0", "0", "1", "1"} << 8;
        QTest::newRow("10 steps, press 2") << 10 << 2 << "" << 5003 << "0\r\n" << "STATO VUOTO" << QStringList{"0", "0", "1", "1"} << 1;
    }
    void workedExample()
    {
        QFETCH(int, steps);
        QFETCH(int, presses);
        QFETCH(QString, state);
        QFETCH(int, head);
        QFETCH(QString, counter);
        QFETCH(QString, info);
        QFETCH(QStringList, block);
        QFETCH(int, yields);

        StartedForm m;
        Form1 &f = m.form;
        f.Text2 = spostablocco;
        typeTape(f, {"1", "0", "0", "1"});
        f.HScroll2_Change(steps);
        for (int press = 1; press <= presses; ++press) {
            m.ui.doEventsCount = 0;
            f.Command1_Click();
        }

        QCOMPARE(f.ruleTotal, 8);
        QCOMPARE(f.Text6, state);
        QCOMPARE(f.Text4, (std::array<QString, 3>{plainNumber(head - 16), plainNumber(head), plainNumber(head + 16)}));
        QCOMPARE(f.Text7, counter);
        QCOMPARE(f.Text5, info);
        QCOMPARE(cells(f, 5000, 4), block);
        QCOMPARE(m.ui.doEventsCount, yields);
        QVERIFY(m.ui.messages.isEmpty());
        // The boxes show the window's cells, the last written one included.
        for (int k = 0; k < Form1::cellBoxes; ++k)
            QCOMPARE(f.Text1[std::size_t(k)], f.tape[head - 16 + k]);
    }

    // The example pair in examples/ is the same machine in the file format:
    // CR LF lines in Windows-1252, a tape of 50 lines of 200 cells.
    void exampleFiles()
    {
        const QString source = qEnvironmentVariable("ZELVO_SOURCE_DIR");
        QVERIFY2(!source.isEmpty(), "ZELVO_SOURCE_DIR names the source folder");
        const QString base = source + QStringLiteral("/examples/spostablocco");
        QFile program(base + QStringLiteral(".pro"));
        QFile tapeFile(base + QStringLiteral(".nas"));
        QVERIFY(program.open(QIODevice::ReadOnly));
        QVERIFY(tapeFile.open(QIODevice::ReadOnly));
        const QByteArray programBytes = program.readAll();
        const QByteArray tapeBytes = tapeFile.readAll();

        QVERIFY(programBytes.endsWith("\r\n"));
        QCOMPARE(programBytes.count('\n'), programBytes.count("\r\n"));
        QCOMPARE(programBytes.count('\r'), programBytes.count("\r\n"));
        QCOMPARE(tapeBytes.size(), 10100);
        const QList<QByteArray> lines = tapeBytes.split('\n');
        QCOMPARE(lines.size(), 51);   // the last line break ends the file
        QVERIFY(lines.last().isEmpty());

        for (int n = 0; n < 50; ++n) {
            QCOMPARE(lines.at(n).size(), 201);
            QVERIFY(lines.at(n).endsWith('\r'));
        }
        QCOMPARE(tapeBytes.count('1'), 2);

        // Loaded as a user loads it, then one press of 10 steps.
        StartedForm m;
        Form1 &f = m.form;
        m.ui.openAnswers << base + QStringLiteral(".pro");
        f.Command4_Click();
        QCOMPARE(f.Text5, QString());
        QCOMPARE(f.Text2, decodeAnsi(programBytes));
        QVERIFY(f.Text2.startsWith(spostablocco));
        QCOMPARE(cells(f, 5000, 4), QStringList({"1", "0", "0", "1"}));
        QCOMPARE(QStringList({f.Text1[16], f.Text1[17], f.Text1[18], f.Text1[19]}), QStringList({"1", "0", "0", "1"}));

        f.HScroll2_Change(10);
        f.Command1_Click();
        QCOMPARE(f.ruleTotal, 8);
        QCOMPARE(f.Text5, QStringLiteral("FINITO"));
        QCOMPARE(cells(f, 5000, 4), QStringList({"0", "0", "1", "1"}));
    }

    // The table must hold 9 characters, line breaks included, to be parsed.
    void tableLength_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("parsed");
        QTest::addColumn<QString>("info");
        QTest::addColumn<int>("errors");
        QTest::newRow("empty") << "" << false << "Tabella vuota" << 0;
        QTest::newRow("8 characters") << "a,b,c,d," << false << "Tabella vuota" << 0;
        QTest::newRow("8 characters with line breaks") << "1,0\r\n0\r\n" << false << "Tabella vuota" << 0;
        QTest::newRow("9 characters") << "1,0,0,d,1" << true << "" << 0;
        QTest::newRow("9 line-break characters") << "\r\n\r\n\r\n\r\n\r" << true << "" << 1;
    }
    void tableLength()
    {
        QFETCH(QString, text);
        QFETCH(bool, parsed);
        QFETCH(QString, info);
        QFETCH(int, errors);

        StartedForm m;
        Form1 &f = m.form;
        f.Text2 = text;
        f.Text5 = QStringLiteral("FINITO");
        f.Command1_Click();

        QCOMPARE(f.Text5, info);
        QCOMPARE(QFile::exists(QStringLiteral("stati")), parsed);
        QCOMPARE(m.ui.messages.size(), errors);
        QCOMPARE(m.ui.doEventsCount, parsed && errors == 0 ? 1 : 0);
        QCOMPARE(f.Text7, parsed && errors == 0 ? QStringLiteral("1") : QStringLiteral("0\r\n"));
    }

    // A move other than exactly "d" or "s" writes and changes the state but
    // leaves the head, and the press goes on with its next step. After a
    // move the written symbol shows beside the head box.
    void moves_data()
    {
        QTest::addColumn<QString>("move");
        QTest::addColumn<int>("head");
        QTest::addColumn<QStringList>("aroundHead");   // boxes 15, 16, 17
        QTest::newRow("d") << "d" << 5001 << QStringList{"abc", "zz", "0"};
        QTest::newRow("s") << "s" << 4999 << QStringList{"0", "zz", "abc"};
        QTest::newRow("D") << "D" << 5000 << QStringList{"0", "xy", "0"};
        QTest::newRow("S") << "S" << 5000 << QStringList{"0", "xy", "0"};
        QTest::newRow("o") << "o" << 5000 << QStringList{"0", "xy", "0"};
        QTest::newRow("empty") << "" << 5000 << QStringList{"0", "xy", "0"};
        QTest::newRow("d with a blank") << "d " << 5000 << QStringList{"0", "xy", "0"};
    }
    void moves()
    {
        QFETCH(QString, move);
        QFETCH(int, head);
        QFETCH(QStringList, aroundHead);

        StartedForm m;
        Form1 &f = m.form;
        f.Text2 = table({"1,0,abc," + move + ",2", "2,abc,xy," + move + ",3", "2,0,zz,o,3", "fine"});
        f.HScroll2_Change(2);
        f.Command1_Click();

        QCOMPARE(f.Text4, (std::array<QString, 3>{plainNumber(head - 16), plainNumber(head), plainNumber(head + 16)}));
        QCOMPARE(f.Text6, QStringLiteral("3"));
        QCOMPARE(f.Text5, QString());
        QCOMPARE(f.Text7, QStringLiteral("2"));
        QCOMPARE(QStringList({f.Text1[15], f.Text1[16], f.Text1[17]}), aroundHead);
        QCOMPARE(cells(f, head - 1, 3), aroundHead);
    }

    // A press that ends before its last step keeps the steps it ran but
    // leaves the counter as it was.
    void pressEndsEarly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("startHead");
        QTest::addColumn<QString>("info");
        QTest::addColumn<int>("errors");
        QTest::addColumn<int>("head");
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("yields");
        QTest::addColumn<int>("written");   // cells from the start that hold "w"
        QTest::newRow("no rule at step 2") << table({"1,0,w,d,2", "fine"}) << 5000
                                           << "STATO VUOTO" << 0 << 5001 << "2" << 2 << 1;
        QTest::newRow("no rule at step 2, outside the code page below fine")
            << table({"1,0,w,d,2", "fine", "nota: \u4E2D"}) << 5000 << "STATO VUOTO" << 0 << 5001 << "2" << 2 << 1;
        QTest::newRow("stop at step 3") << table({"1,0,w,d,2", "2,0,w,d,3", "3,0,w,stop", "fine"}) << 5000
                                        << "FINITO" << 0 << 5002 << "" << 3 << 3;
        QTest::newRow("tape end at step 2") << table({"1,0,w,d,2", "2,0,w,d,3", "fine"}) << 9983
                                            << "" << 1 << 9985 << "3" << 2 << 2;
    }
    void pressEndsEarly()
    {
        QFETCH(QString, text);
        QFETCH(int, startHead);
        QFETCH(QString, info);
        QFETCH(int, errors);
        QFETCH(int, head);
        QFETCH(QString, state);
        QFETCH(int, yields);
        QFETCH(int, written);

        StartedForm m;
        Form1 &f = m.form;
        f.Text2 = text;
        f.Text7 = QStringLiteral("40");
        f.HScroll2_Change(4);
        placeHead(f, startHead);
        f.Command1_Click();

        QCOMPARE(f.Text5, info);
        compareErrorBox(m.ui, errors);
        QCOMPARE(f.Text4[1], plainNumber(head));
        QCOMPARE(f.Text6, state);
        QCOMPARE(m.ui.doEventsCount, yields);
        QCOMPARE(f.Text7, QStringLiteral("40"));
        QCOMPARE(cells(f, startHead, written), QStringList(written, QStringLiteral("w")));
        QCOMPARE(f.tape[startHead + written], QStringLiteral("0"));
    }

    void stateWithLineBreakMatchesNothing()
    {
        StartedForm m;
        Form1 &f = m.form;
        f.Text2 = spostablocco;
        f.Text6 = QStringLiteral("1\r\n");
        const Boxes before(f);
        f.HScroll2_Change(3);
        f.Command1_Click();
        QCOMPARE(f.Text5, QStringLiteral("STATO VUOTO"));
        f.Text5.clear();
        compareBoxes(f, before);
    }

    void firstOfTwoRulesWins()
    {
        StartedForm m;
        Form1 &f = m.form;
        f.Text2 = table({"1,0,A,d,1", "1,0,B,d,1", "fine"});
        f.HScroll2_Change(3);
        f.Command1_Click();
        QCOMPARE(cells(f, 5000, 4), QStringList({"A", "A", "A", "0"}));
    }

    // A table that fails to parse shows the error box before any step:
    // the information line is cleared and nothing else changes.
    void failureBeforeAnyStep_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("blockScratch");
        QTest::newRow("malformed second line") << table({"1,0,0,d,1", "1,0,0,d"}) << false;
        QTest::newRow("line break at the end, no fine") << table({"1,0,0,d,1", ""}) << false;
        QTest::newRow("character outside the code page") << table({"1,0,0,d,\u4E2D", "fine"}) << false;
        QTest::newRow("scratch file cannot be written") << table({"1,0,0,d,1", "fine"}) << true;
        QStringList many;
        for (int i = 0; i < 256; ++i)
            many << "1,0,0,d,1";
        QTest::newRow("256 rules") << table(many + QStringList{"fine"}) << false;
    }
    void failureBeforeAnyStep()
    {
        QFETCH(QString, text);
        QFETCH(bool, blockScratch);
        if (blockScratch)
            QVERIFY(QDir().mkdir(QStringLiteral("stati")));

        StartedForm m;
        Form1 &f = m.form;
        f.Text2 = text;
        f.Text5 = QStringLiteral("STATO VUOTO");
        f.HScroll2_Change(5);
        Boxes before(f);
        before.Text5 = QString();
        f.Command1_Click();

        compareErrorBox(m.ui, 1);
        QCOMPARE(m.ui.doEventsCount, 0);
        compareBoxes(f, before);
    }

    // Moving right from head 9984 reaches past the tape at the refresh: the
    // step's writes and the moved position boxes stay, boxes 0..31 show
    // cells 9969..10000, box 32 keeps its text.
    void rightEndOfTape()
    {
        StartedForm m;
        Form1 &f = m.form;
        f.Text2 = table({"1,0,1,d,2", "2,0,1,d,3", "fine"});
        f.HScroll2_Change(2);
        placeHead(f, 9984);
        f.tape.set(10000, QStringLiteral("E"));
        f.RefreshTapeWindow();
        f.Text1[32] = QStringLiteral("typed");
        f.Command1_Click();

        compareErrorBox(m.ui, 1);
        QCOMPARE(m.ui.doEventsCount, 1);
        QCOMPARE(f.Text4, (std::array<QString, 3>{"9969", "9985", "10001"}));
        QCOMPARE(f.tape[9984], QStringLiteral("1"));
        QCOMPARE(f.Text6, QStringLiteral("2"));
        QCOMPARE(f.Text5, QString());
        QCOMPARE(f.Text7, QStringLiteral("0\r\n"));
        for (int k = 0; k < 32; ++k)
            QCOMPARE(f.Text1[std::size_t(k)], f.tape[9969 + k]);
        QCOMPARE(f.Text1[31], QStringLiteral("E"));
        QCOMPARE(f.Text1[32], QStringLiteral("typed"));

        // From head 10001 a press fails at its first search and changes nothing.
        placeHead(f, 10001);
        const Boxes before(f);
        f.Text6 = QStringLiteral("2");
        f.Command1_Click();
        compareErrorBox(m.ui, 2);
        compareBoxes(f, before);
    }

    // Moving left from head 16 gives position boxes -1, 15, 31 and fails at
    // the first cell of the refresh: no box is refreshed.
    void leftEndOfTape()
    {
        StartedForm m;
        Form1 &f = m.form;
        f.Text2 = table({"1,0,L,s,2", "fine"});
        placeHead(f, 16);
        Boxes before(f);
        f.Command1_Click();

        compareErrorBox(m.ui, 1);
        QCOMPARE(f.Text4, (std::array<QString, 3>{"-1", "15", "31"}));
        QCOMPARE(f.tape[16], QStringLiteral("L"));
        QCOMPARE(f.Text6, QStringLiteral("2"));
        before.Text1[16] = QStringLiteral("L");
        QCOMPARE(f.Text1, before.Text1);
        QCOMPARE(f.Text7, before.Text7);

        // From head -1 every press fails at its first search.
        placeHead(f, 16);
        f.Text4 = {"-17", "-1", "15"};
        f.Text6 = QStringLiteral("1");
        const Boxes after(f);
        f.Command1_Click();
        compareErrorBox(m.ui, 2);
        compareBoxes(f, after);
    }

    // Events handled in the yield at the start of a step run to their end
    // before the step goes on, a second RUN press as a whole press.
    void eventsInsideAPress_data()
    {
        QTest::addColumn<QString>("event");
        QTest::addColumn<int>("head");
        QTest::addColumn<QString>("counter");
        QTest::addColumn<QString>("written");
        QTest::newRow("second RUN press") << "run" << 5006 << "6" << "111111";
        QTest::newRow("steps changed to 5") << "steps" << 5003 << "5" << "111000";
        QTest::newRow("table edited, rules already read") << "table" << 5003 << "3" << "111000";
        QTest::newRow("state typed") << "state" << 5003 << "3" << "122000";
        QTest::newRow("window moved right") << "window" << 5004 << "3" << "101100";
    }
    void eventsInsideAPress()
    {
        QFETCH(QString, event);
        QFETCH(int, head);
        QFETCH(QString, counter);
        QFETCH(QString, written);

        StartedForm m;
        Form1 &f = m.form;
        f.Text2 = table({"1,0,1,d,1", "2,0,2,d,2", "fine"});
        f.HScroll2_Change(3);
        // Arrives while the press yields at the start of its second step.
        m.ui.onDoEvents = [&] {
            m.ui.onDoEvents = [&] {
                if (event == "run")
                    f.Command1_Click();
                else if (event == "steps")
                    f.HScroll2_Change(5);
                else if (event == "table")
                    f.Text2 = table({"1,0,7,d,1", "fine"});
                else if (event == "state")
                    f.Text6 = QStringLiteral("2");
                else if (event == "window")
                    f.Image6_Click();
            };
        };
        f.Command1_Click();

        QCOMPARE(f.Text4[1], plainNumber(head));
        QCOMPARE(f.Text7, counter);
        QCOMPARE(f.Text5, QString());
        QCOMPARE(cells(f, 5000, 6).join(QString()), written);
        QVERIFY(m.ui.messages.isEmpty());
    }

};

QTEST_GUILESS_MAIN(TestRun)
#include "tst_run.moc"
