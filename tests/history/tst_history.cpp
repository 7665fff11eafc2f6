#include "app/numbers.h"
#include "machinefixture.h"

#include <QRandomGenerator>
#include <QTest>

using namespace zelvo;
using namespace zelvo::test;

namespace {

// The machine as Annulla and Ripeti put it back: the steps per press are a
// setting they leave alone.
Machine undoable(const Form1 &f)
{
    Machine machine = f.machine();
    machine.stepsPerRun = 0;
    return machine;
}

QString undoDiffers(const Form1 &f, const Machine &expected)
{
    return describeDifference(undoable(f), expected);
}

const QStringList symbols = {"0", "1", "x"};

QString pick(QRandomGenerator &random, const QStringList &from)
{
    return from.at(int(random.bounded(quint32(from.size()))));
}

// A random machine of up to four states over 0, 1 and x; moves include
// "stop" and one that is no move at all. Some rules are missing, so some
// runs end with "STATO VUOTO".
QString randomTable(QRandomGenerator &random)
{
    const int states = 1 + int(random.bounded(4));
    QStringList lines;
    for (int state = 1; state <= states; ++state) {
        for (const QString &symbol : symbols) {
            if (random.bounded(100) < 15)
                continue;
            const QString move = pick(random, {"d", "d", "s", "s", "stop", "o"});
            const QString line = QStringLiteral("%1,%2,%3,%4").arg(state).arg(symbol, pick(random, symbols), move);
            lines << (move == "stop" ? line : line + ',' + QString::number(1 + random.bounded(states)));
        }
    }
    for (int k = int(lines.size()) - 1; k > 0; --k)
        lines.swapItemsAt(k, int(random.bounded(k + 1)));
    lines << QStringLiteral("fine");
    return table(lines);
}

// A program and tape file pair: the table and a tape of random symbols.
QString writePair(const QString &folder, const QString &base, const QString &program, QRandomGenerator &random)
{
    const QString path = folder + '/' + base + QStringLiteral(".pro");
    QFile pro(path);
    if (!pro.open(QIODevice::WriteOnly))
        return QString();
    pro.write((program + QStringLiteral("\r\n")).toLatin1());
    QFile nas(folder + '/' + base + QStringLiteral(".nas"));
    if (!nas.open(QIODevice::WriteOnly))
        return QString();
    for (int line = 0; line < 50; ++line) {
        QByteArray cells(200, '0');
        for (char &cell : cells) {
            if (random.bounded(10) == 0)
                cell = pick(random, symbols).at(0).toLatin1();
        }
        nas.write(cells + "\r\n");
    }
    return path;
}

// Sometimes types into a cell box or the state box, as a user may between
// two actions.
void randomTyping(Form1 &f, QRandomGenerator &random)
{
    if (random.bounded(5) == 0)
        f.Text1[random.bounded(Form1::cellBoxes)] = pick(random, symbols);
    if (random.bounded(12) == 0)
        f.Text6 = QString::number(1 + random.bounded(4));
}

// One random action on the machine.
void randomAction(StartedForm &m, QRandomGenerator &random, const QStringList &pairs)
{
    Form1 &f = m.form;

    switch (random.bounded(13)) {
    case 0: case 1: case 2: case 3:
        f.HScroll2_Change(1 + int(random.bounded(10)));
        f.Command1_Click();
        break;
    case 4:
        // A press with a click on an arrow handled at one of its yields.
        m.ui.onDoEvents = [&f] { f.Image6_Click(); };
        f.Command1_Click();
        m.ui.onDoEvents = nullptr;
        break;
    case 5: {
        f.Check1 = int(random.bounded(2));
        QString line;
        for (int k = int(random.bounded(60)); k > 0; --k)
            line += pick(random, symbols);
        m.ui.inputAnswers << line;
        f.Command7_Click();
        break;
    }
    case 6:
        f.Text8 = pick(random, {"0", "1", ""});
        f.Command8_Click();
        break;
    case 7:
        m.ui.openAnswers << pick(random, pairs);
        f.Command4_Click();
        break;
    case 8:
        f.Command3_Click();
        break;
    case 9:
        f.Image7_Click();
        break;
    case 10:
        f.Image2_Click();
        break;
    case 11:
        f.Image5_Click();
        break;
    default:
        (random.bounded(2) ? f.Image6_Click() : f.Image1_Click());
        break;
    }
}

} // namespace

class TestHistory : public QObject {
    Q_OBJECT
private slots:
    void init() { clearScratchFile(); }

    // Random machines and random actions. Each undo brings back the machine
    // exactly as it was before the action it takes back, down to the start;
    // each redo the machine as it was after it, up to the end.
    void undoRedoRandom_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<int>("head");
        QTest::addColumn<int>("actions");

        QTest::newRow("middle of the tape, seed 1") << 1u << 5000 << 300;
        QTest::newRow("middle of the tape, seed 2") << 2u << 5000 << 300;
        QTest::newRow("middle of the tape, seed 3") << 3u << 5000 << 300;
        QTest::newRow("near the right end, seed 4") << 4u << 9982 << 300;
        QTest::newRow("near the right end, seed 5") << 5u << 9984 << 300;
        QTest::newRow("near the left end, seed 6") << 6u << 18 << 300;
        QTest::newRow("near the left end, seed 7") << 7u << 16 << 300;
    }
    void undoRedoRandom()
    {
        QFETCH(quint32, seed);
        QFETCH(int, head);
        QFETCH(int, actions);

        QRandomGenerator random(seed);
        QTemporaryDir files;
        QVERIFY(files.isValid());
        QStringList pairs;
        for (int k = 0; k < 3; ++k)
            pairs << writePair(files.path(), QStringLiteral("m%1").arg(k), randomTable(random), random);
        pairs << files.path() + QStringLiteral("/mancante.pro");

        StartedForm m;
        Form1 &f = m.form;
        f.Text2 = randomTable(random);
        placeHead(f, head);

        std::vector<Machine> before;  // the machine before each recorded action
        std::vector<Machine> after;   // and after it
        for (int action = 0; action < actions; ++action) {
            randomTyping(f, random);
            const Machine start = undoable(f);
            const std::size_t records = f.history.undoCount();
            randomAction(m, random, pairs);
            if (f.history.undoCount() == records) {
                const QString wrong = undoDiffers(f, start);
                QVERIFY2(wrong.isEmpty(), qPrintable("an action that left no record changed " + wrong));
                continue;
            }
            QCOMPARE(f.history.undoCount(), records + 1);
            QVERIFY(!f.history.canRedo());
            before.push_back(start);
            after.push_back(undoable(f));
        }
        QVERIFY(before.size() > std::size_t(actions / 2));

        for (std::size_t k = before.size(); k-- > 0;) {
            QVERIFY(f.history.canUndo());
            f.Annulla_Click();
            const QString wrong = undoDiffers(f, before[k]);
            QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("undo %1: %2").arg(k).arg(wrong)));
        }
        QVERIFY(!f.history.canUndo());
        for (std::size_t k = 0; k < after.size(); ++k) {
            QVERIFY(f.history.canRedo());
            f.Ripeti_Click();
            const QString wrong = undoDiffers(f, after[k]);
            QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("redo %1: %2").arg(k).arg(wrong)));
        }
        QVERIFY(!f.history.canRedo());
    }

    // A change after an undo forgets what could have been redone; an action
    // that changes nothing leaves the history alone.
    void newChangeClearsRedo_data()
    {
        QTest::addColumn<bool>("changes");
        QTest::newRow("a RUN press that moves the head") << true;
        QTest::newRow("EDIT cancelled") << false;
    }
    void newChangeClearsRedo()
    {
        QFETCH(bool, changes);
        StartedForm m;
        Form1 &f = m.form;
        f.Text2 = table({"1,0,1,d,1", "fine"});
        f.Command1_Click();
        f.Command1_Click();
        f.Annulla_Click();
        QVERIFY(f.history.canRedo());
        if (changes)
            f.Command1_Click();
        else
            f.Command7_Click();
        QCOMPARE(f.history.canRedo(), !changes);
        QCOMPARE(f.history.undoCount(), std::size_t(changes ? 2 : 1));
    }

    // Ten thousand RUN presses fit in the history's 64 MiB and all of them
    // can be taken back; so can ten thousand erasures of the whole tape.
    void tenThousandChanges_data()
    {
        QTest::addColumn<bool>("erase");
        QTest::newRow("RUN presses") << false;
        QTest::newRow("ERASE") << true;
    }
    void tenThousandChanges()
    {
        QFETCH(bool, erase);
        StartedForm m;
        Form1 &f = m.form;
        // Runs back and forth over cells 5000 and 5001 for ever.
        f.Text2 = table({"1,0,1,d,2", "1,1,0,d,2", "2,0,1,s,1", "2,1,0,s,1", "fine"});
        f.HScroll2_Change(3);
        const Machine start = undoable(f);
        for (int change = 0; change < 10'000; ++change) {
            if (erase) {
                f.Text8 = QString::number((change + 1) % 2);
                f.Command8_Click();
            } else {
                f.Command1_Click();
            }
        }
        QCOMPARE(f.history.undoCount(), std::size_t(10'000));
        QVERIFY(f.history.memoryUsed() <= MachineHistory::defaultMemoryLimit);
        while (f.history.canUndo())
            f.Annulla_Click();
        const QString wrong = undoDiffers(f, start);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }

    // Past the memory limit the oldest changes are forgotten: undoing all
    // that is left gives the machine after the forgotten presses.
    void oldestForgotten()
    {
        StartedForm m;
        Form1 &f = m.form;
        f.Text2 = table({"1,0,1,d,1", "1,1,0,d,1", "fine"});
        for (int press = 0; press < 100; ++press)
            f.Command1_Click();
        const std::size_t perPress = f.history.memoryUsed() / 100;
        f.history.setMemoryLimit(perPress * 30);
        const std::size_t kept = f.history.undoCount();
        QVERIFY(kept >= 20 && kept <= 31);
        QVERIFY(f.history.memoryUsed() <= perPress * 30);

        StartedForm fresh;
        fresh.form.Text2 = f.Text2;
        for (std::size_t press = 0; press < 100 - kept; ++press)
            fresh.form.Command1_Click();
        while (f.history.canUndo())
            f.Annulla_Click();
        const QString wrong = undoDiffers(f, undoable(fresh.form));
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }

    // LOAD is taken back whole: the table, the file name, the tape and the
    // state it set.
    void loadTakenBack()
    {
        QTemporaryDir files;
        QRandomGenerator random(11);
        const QString path = writePair(files.path(), QStringLiteral("carica"), randomTable(random), random);
        StartedForm m;
        Form1 &f = m.form;
        f.Text2 = table({"1,0,1,d,1", "fine"});
        f.Text6 = QStringLiteral("7");
        const Machine start = undoable(f);
        m.ui.openAnswers << path;
        f.Command4_Click();
        QCOMPARE(f.Text3, QStringLiteral("carica.pro"));
        QVERIFY(f.Text2 != start.table);
        f.Annulla_Click();
        const QString wrong = undoDiffers(f, start);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }

    // What the history finds changed after a change: cells and rule slots
    // written between two changes (SAVE stores the boxes, CALCOLA parses)
    // are no part of the next one, and a change that writes more cells than
    // the tape's write log keeps is still taken back whole. The tape
    // alternates two symbols, so that a change writing most of it is kept
    // as a list of cells rather than as two whole tapes.
    void writesBetweenAndBeyondTheLog_data()
    {
        QTest::addColumn<int>("between");
        QTest::newRow("the head box stored by SAVE, then a press") << 0;
        QTest::newRow("another table parsed by CALCOLA, then a press") << 1;
        QTest::newRow("a run to the end writing 9980 cells") << 2;
    }
    void writesBetweenAndBeyondTheLog()
    {
        QFETCH(int, between);
        QTemporaryDir files;
        QVERIFY(files.isValid());
        StartedForm m;
        Form1 &f = m.form;
        const QString rules = table({"1,0,1,d,1", "1,2,3,d,1", "1,s,1,d,1", "fine"});
        f.Text2 = rules;
        for (int cell = 1; cell <= Tape::lastCell; ++cell)
            f.tape.set(cell, cell % 2 ? QStringLiteral("0") : QStringLiteral("2"));
        placeHead(f, 20);
        f.Command1_Click();
        QCOMPARE(f.history.undoCount(), std::size_t(1));

        switch (between) {
        case 0:
            f.Text1[Form1::headBox] = QStringLiteral("s");
            m.ui.saveAnswers << files.filePath(QStringLiteral("salvata.pro"));
            f.Command5_Click();
            QCOMPARE(f.tape[f.head()], QStringLiteral("s"));
            break;
        case 1:
            f.Text2 = table({"q,0,0,s,q", "q,1,1,s,q", "fine"});
            f.Command6_Click();
            QCOMPARE(f.ruleTable.S1[1], QStringLiteral("q"));
            f.Text2 = rules;
            break;
        default:
            break;
        }
        const std::size_t records = f.history.undoCount();
        const Machine start = undoable(f);
        if (between == 2) {
            f.Esegui_Click();
            while (f.runToEndSlice(qint64(1) << 40)) {
            }
            QCOMPARE(f.tape[9001], QStringLiteral("1"));
            QCOMPARE(f.tape[9002], QStringLiteral("3"));
        } else {
            f.Command1_Click();
        }
        QCOMPARE(f.history.undoCount(), records + 1);
        const Machine end = undoable(f);

        f.Annulla_Click();
        QString wrong = undoDiffers(f, start);
        QVERIFY2(wrong.isEmpty(), qPrintable("undo: " + wrong));
        f.Ripeti_Click();
        wrong = undoDiffers(f, end);
        QVERIFY2(wrong.isEmpty(), qPrintable("redo: " + wrong));
    }

    // Undo waits while a change is under way: a press yielding to the
    // Annulla key leaves the press's own work alone.
    void noUndoInsideAChange()
    {
        StartedForm m;
        Form1 &f = m.form;
        f.Text2 = table({"1,0,1,d,1", "fine"});
        f.Command1_Click();
        const Machine first = undoable(f);
        m.ui.onDoEvents = [&f] { f.Annulla_Click(); };
        f.Command1_Click();
        QCOMPARE(f.history.undoCount(), std::size_t(2));
        QCOMPARE(f.Text4[1], QStringLiteral("5002"));
        f.Annulla_Click();
        const QString wrong = undoDiffers(f, first);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }

};

QTEST_GUILESS_MAIN(TestHistory)
#include "tst_history.moc"
