// The stepper with and without the yield: random machines, tapes and start
// positions run once by pressing RUN over and over and once by
// Form1::runPresses, and every box, cell and box shown must agree.

#include "app/form1.h"
#include "base/numbers.h"
#include "fakeui.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <random>

using namespace zelvo;
using zelvo::test::FakeUi;

namespace {

// Everything a machine starts from, applied alike to every form it runs in.
struct Start {
    QString table;
    int stepsPerRun = 1;
    QString state;
    qint64 head = 5000;
    QList<QPair<int, QString>> cells;        // committed cells
    QList<QPair<int, QString>> typing;       // boxes typed into and not committed
    QString counter = QStringLiteral("0\r\n");
    QList<QStringList> oldSlots;             // slots left by an earlier, longer table
    bool distinctCells = false;              // every cell far from the head a text of its own
    int presses = 1;                         // RUN presses at most
};

class Generator {
public:
    explicit Generator(quint32 seed) : random_(seed) {}

    Start next()
    {
        Start s;
        pickPools();
        s.stepsPerRun = pick(1, 10);
        s.presses = pick(1, 15);
        s.table = table();
        if (chance(25)) {
            // Over a hundred states and thousands of symbols: too many pairs
            // for a table with one entry per pair.
            s.distinctCells = true;
            for (int k = 0; k < 110; ++k)
                s.table.prepend(QStringLiteral("w%1,0,1,d,1\r\n").arg(k));
        }
        s.state = chance(8) ? QStringLiteral("1\r\n") : state();
        s.head = head();
        static const QStringList oddCounters{"999999999999990", "2.5", "-7", "12b"};
        s.counter = chance(3) ? QStringLiteral("0\r\n")
                    : chance(10) ? any(oddCounters)
                                 : QString::number(pick(0, 100000));

        for (qint64 cell = s.head - 40; cell <= s.head + 40; ++cell) {
            if (Tape::isValid(cell) && chance(2))
                s.cells.append({int(cell), symbol()});
        }
        if (chance(4)) {
            for (int k = pick(1, 4); k > 0; --k)
                s.typing.append({pick(0, Form1::cellBoxes - 1), symbol()});
        }
        if (chance(4)) {
            for (int slot = 1; slot <= 30; ++slot)
                s.oldSlots.append({state(), symbol(), symbol(), QStringLiteral("d"), state()});
        }
        return s;
    }

private:
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    bool chance(int oneIn) { return pick(1, oneIn) == 1; }
    template <typename T> const T &any(const QList<T> &list) { return list.at(pick(0, int(list.size()) - 1)); }

    // A few states and symbols per machine, so that rules often match.
    void pickPools()
    {
        static const QStringList allStates{"1", "2", "3", "4", "a", "q0", "q 1", "", "12b", "Z"};
        static const QStringList allSymbols{"0", "1", "x", "ab", "", " ", "#", "0 "};
        states_.clear();
        symbols_.clear();
        for (int k = pick(1, 4); k > 0; --k)
            states_ << any(allStates);
        states_ << QStringLiteral("1");
        for (int k = pick(1, 3); k > 0; --k)
            symbols_ << any(allSymbols);
        symbols_ << QStringLiteral("0");
        // Now and then a machine that keeps walking one way, into a tape end.
        drift_ = chance(3) ? (chance(2) ? 1 : -1) : 0;
    }

    QString state() { return any(states_); }
    QString symbol() { return any(symbols_); }

    QString move()
    {
        if (drift_ != 0 && !chance(6))
            return drift_ > 0 ? QStringLiteral("d") : QStringLiteral("s");
        const int r = pick(1, 20);
        if (r <= 7)
            return QStringLiteral("d");
        if (r <= 14)
            return QStringLiteral("s");
        static const QStringList others{"o", "D", "", "S", " d", "stop "};
        return any(others);
    }

    QString rule(const QString &s1, const QString &legge)
    {
        const QString head = s1 + u',' + legge + u',' + symbol() + u',';
        const int r = pick(1, 100);
        if (r <= 88)
            return head + move() + u',' + state();
        if (r <= 91)
            return head + QStringLiteral("stop");
        if (r <= 93)
            return head + QStringLiteral("stop,") + state();
        return head + move() + u',' + state() + QStringLiteral(",x");  // S2 with a comma
    }

    // Rules for most pairs of state and symbol, in random order, some pairs
    // twice; now and then a malformed line or a line holding "fine".
    QString table()
    {
        const int r = pick(1, 40);
        if (r == 1)
            return QStringLiteral("1,0,0,d");                       // 7 characters: "Tabella vuota"
        if (r == 2)
            return QStringLiteral("fine\r\n1,0,0,d,1");             // no rule at all
        QStringList lines;
        for (const QString &s1 : std::as_const(states_)) {
            for (const QString &legge : std::as_const(symbols_)) {
                if (!chance(8))
                    lines.insert(pick(0, int(lines.size())), rule(s1, legge));
            }
        }
        for (int k = pick(0, 3); k > 0; --k)
            lines.insert(pick(0, int(lines.size())), rule(state(), symbol()));
        if (chance(12)) {
            // Malformed: fewer than three commas, or three and no "stop".
            static const QStringList bad{"", "1,0,0", "1,0", "Fine", "1,0,0,d", "1,0,0,Stop", "1,0,0,stop "};
            lines.insert(pick(0, int(lines.size())), any(bad));
        }
        if (chance(15))
            lines.insert(pick(0, int(lines.size())), QStringLiteral("1,fine,0,d,1")); // ends the table there
        const int end = pick(1, 20);
        if (end <= 16)
            return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\nfine\r\nnote: a comment\r\n");
        if (end <= 19)
            return lines.join(QStringLiteral("\r\n"));              // no "fine", no last break
        return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"); // empty last line: fails
    }

    qint64 head()
    {
        const int r = pick(1, 20);
        if (r <= 9)
            return 5000;
        if (r <= 13)
            return pick(16, 40);
        if (r <= 17)
            return pick(9960, 9984);
        // A window left overhanging by an earlier failed press.
        static const QList<int> off{-1, 0, 5, 15, 9985, 9990, 10000, 10001};
        return any(off);
    }

    std::mt19937 random_;
    QStringList states_;
    QStringList symbols_;
    int drift_ = 0;
};

void prepare(Form1 &form, const Start &s)
{
    form.Form_Load();
    form.HScroll2_Change(s.stepsPerRun);
    form.Text2 = s.table;
    form.Text6 = s.state;
    form.Text7 = s.counter;
    if (s.distinctCells) {
        for (int cell = 1; cell <= Tape::lastCell; ++cell)
            form.tape.set(cell, QString::number(cell));
    }
    for (const auto &[cell, text] : s.cells)
        form.tape.set(cell, text);
    form.setHead(s.head);
    for (int box = 0; box < Form1::cellBoxes; ++box) {
        const qint64 cell = s.head - 16 + box;
        form.Text1[box] = Tape::isValid(cell) ? form.tape[cell] : QStringLiteral("?");
    }
    for (const auto &[box, text] : s.typing)
        form.Text1[box] = text;
    for (int slot = 0; slot < s.oldSlots.size(); ++slot) {
        const QStringList &rule = s.oldSlots[slot];
        form.ruleTable.setSlot(slot + 1, {rule[0], rule[1], rule[2], rule[3], rule[4]});
    }
}

// What a press reads at the start of a step.
struct StepStart {
    QString state;
    QString head;
    QString read; // the head cell, or "<off>" off the tape
};

// Records a snapshot in every yield of RUN, that is at the start of every step.
struct Recorder {
    FakeUi *ui;
    Form1 *form;
    QList<StepStart> *snapshots;
    void operator()() const
    {
        const qint64 head = roundHalfEven(parseNumber(form->Text4[1]));
        snapshots->append({form->Text6, form->Text4[1],
                           Tape::isValid(head) ? form->tape[head] : QStringLiteral("<off>")});
        ui->onDoEvents = *this;
    }
};

QString describe(const Start &s)
{
    return QStringLiteral("steps per press %1, presses %2, state %3, head %4, table:\n%5")
        .arg(s.stepsPerRun)
        .arg(s.presses)
        .arg(s.state, QString::number(s.head), s.table);
}

} // namespace

class TestDifferential : public QObject {
    Q_OBJECT
private slots:
    void batchMatchesPresses_data()
    {
        QTest::addColumn<quint32>("firstSeed");
        for (quint32 block = 0; block < 10; ++block)
            QTest::addRow("seeds %u..%u", block * 100, block * 100 + 99) << block * 100;
    }

    void batchMatchesPresses()
    {
        QFETCH(quint32, firstSeed);
        for (quint32 seed = firstSeed; seed < firstSeed + 100; ++seed) {
            Generator generator(seed);
            const Start start = generator.next();

            // Pressing RUN.
            FakeUi pressUi;
            Form1 pressed(pressUi);
            prepare(pressed, start);
            QList<StepStart> snapshots;
            pressUi.onDoEvents = Recorder{&pressUi, &pressed, &snapshots};
            RunOutcome lastPress;
            for (int press = 0; press < start.presses; ++press) {
                lastPress = pressed.runPress();
                if (lastPress.end != RunEnd::Stopped)
                    break;
            }

            // The presses back to back, fast and traced.
            FakeUi fastUi;
            Form1 fast(fastUi);
            prepare(fast, start);
            RunOptions options;
            const RunOutcome fastResult = fast.runPresses(start.presses, options);

            FakeUi tracedUi;
            Form1 traced(tracedUi);
            prepare(traced, start);
            QList<RunStep> trace;
            options.trace = [&trace](const RunStep &step) { trace.append(step); };
            const RunOutcome tracedResult = traced.runPresses(start.presses, options);

            const QByteArray what = QStringLiteral("seed %1: %2").arg(seed).arg(describe(start)).toUtf8();
            for (const auto &[form, ui, result] :
                 {std::tuple{&fast, &fastUi, fastResult}, std::tuple{&traced, &tracedUi, tracedResult}}) {
                QVERIFY2(result.end == lastPress.end, what);
                QVERIFY2(result.headOffTape == lastPress.headOffTape, what);
                const QString differs = describeDifference(form->machine(), pressed.machine());
                QVERIFY2(differs.isEmpty(), what + '\n' + differs.toUtf8());
                QCOMPARE(ui->messages.size(), pressUi.messages.size());
                for (qsizetype k = 0; k < ui->messages.size(); ++k) {
                    QCOMPARE(ui->messages[k].prompt, pressUi.messages[k].prompt);
                    QCOMPARE(ui->messages[k].title, pressUi.messages[k].title);
                    QCOMPARE(ui->messages[k].buttons, pressUi.messages[k].buttons);
                }
                // RUN yields once at the start of every step it begins; the
                // batch counts the steps that applied a rule.
                const bool lastStepFound = result.end != RunEnd::EmptyState && !result.headOffTape;
                QVERIFY2(pressUi.doEventsCount == result.steps + (lastStepFound ? 0 : 1), what);
                // Presses that ran to their end, as the counter tells them
                // while it stays well below the range where it rounds.
                if (parseNumber(start.counter) < 1e12) {
                    const double counted = parseNumber(pressed.Text7) - parseNumber(start.counter);
                    QVERIFY2(double(result.presses * start.stepsPerRun) == counted, what);
                }
            }
            QCOMPARE(tracedResult.steps, fastResult.steps);
            QCOMPARE(tracedResult.end, fastResult.end);
            QCOMPARE(tracedResult.headOffTape, fastResult.headOffTape);

            // The trace tells the steps as RUN met them.
            QVERIFY2(trace.size() == fastResult.steps, what);
            for (qsizetype k = 0; k < trace.size(); ++k) {
                QCOMPARE(trace[k].number, k + 1);
                QCOMPARE(trace[k].state, snapshots[k].state);
                QCOMPARE(plainNumber(double(trace[k].head)), snapshots[k].head);
                QCOMPARE(trace[k].read, snapshots[k].read);
                QCOMPARE(trace[k].move, pressed.ruleTable.va[trace[k].slot]);
                if (k + 1 < snapshots.size())
                    QCOMPARE(trace[k].next, snapshots[k + 1].state);
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestDifferential)
#include "tst_differential.moc"
