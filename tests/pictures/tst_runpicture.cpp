/*
 * Checks pictureRun, which runs a table on the machine's tape, head and state without touching the
 * form and returns a RunPicture of kept rows (cell symbols, head, state and step count) plus how
 * the run ended. Each test builds a started Form1 through the fixture and passes its table, tape,
 * head and state to pictureRun. It then replays the same steps on the form with runPress or
 * runPresses. Every kept row is compared cell by cell with the form's live tape over the picture's
 * columns. Further tests cover the stride on long runs, a form left untouched, tables that do not
 * run, the legend colours and the rows-kept text.
 */
#include "app/form1.h"
#include "machinefixture.h"
#include "pictures/runpicture.h"

#include <QTest>

using namespace zelvo;
using zelvo::test::StartedForm;
using zelvo::test::placeHead;
using zelvo::test::table;

namespace {

// A binary counter: counts up on the cells left of the head, for ever.
const QString counter = table({"1,0,0,s,2", "2,0,1,d,3", "2,1,0,s,2", "3,0,0,s,2", "3,1,1,d,3", "fine"});

// The row of the picture as texts, and what the machine shows after the
// same number of single RUN presses, over the same cells.
QStringList pictureRow(const RunPicture &p, int row)
{
    // Each picture cell holds an index into p.symbols, so the row is turned back into symbol texts
    // before it is compared with the tape.
    QStringList cells;
    for (int c = 0; c < p.columns; ++c)
        cells.append(p.symbols[p.symbolAt(row, c)]);
    return cells;
}

// Reads the same span from the form's live tape, starting at the picture's firstCell, so that both
// rows line up column for column.
QStringList tapeRow(const Form1 &form, qint64 first, int columns)
{
    QStringList cells;
    for (int c = 0; c < columns; ++c)
        cells.append(form.tape[first + c]);
    return cells;
}

} // namespace

class TestRunPicture : public QObject {
    Q_OBJECT

private slots:
    void rowsFollowThePresses_data();
    void rowsFollowThePresses();
    void longRunsKeepEveryKthRow();
    void rowsOfLongRuns_data();
    void rowsOfLongRuns();
    void theMachineStaysAsItWas();
    void tablesThatDoNotRun_data();
    void tablesThatDoNotRun();
    void legendColours();
    void runPictureRowsKept();
};

// One row for each way a short run can end: a table, the tape written rightwards from the head,
// the head's cell, the step limit and the RunEnd expected.
void TestRunPicture::rowsFollowThePresses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tape");   // written from the head on
    QTest::addColumn<int>("head");
    QTest::addColumn<qint64>("steps");
    QTest::addColumn<RunEnd>("end");

    // The counter has no stop rule, so all 40 steps are made and the run ends Stopped with 41
    // rows, row 0 being the start.
    QTest::newRow("counter, all the steps asked") << counter << "" << 5000 << qint64(40) << RunEnd::Stopped;
    QTest::newRow("vowels to the stop rule")
        << table({"1,a,A,d,1", "1,b,b,d,1", "1,0,0,s,2", "2,A,A,s,2", "2,b,b,s,2", "2,0,0,stop", "fine"}) << "abab"
        << 5000 << qint64(100) << RunEnd::Finished;
    // The x reached on the third cell has no rule in state 1, so the run ends EmptyState before
    // the limit.
    QTest::newRow("no rule for a symbol the table does not know")
        << table({"1,0,1,d,1", "fine"}) << "00x" << 5000 << qint64(100) << RunEnd::EmptyState;
    // The head starts at cell 20 and every step moves s again, so the run leaves the tape's left
    // end long before 100 steps.
    QTest::newRow("window off the tape on the left")
        << table({"1,0,1,s,1", "fine"}) << "" << 20 << qint64(100) << RunEnd::FailedLeft;
}

void TestRunPicture::rowsFollowThePresses()
{
    QFETCH(QString, text);
    QFETCH(QString, tape);
    QFETCH(int, head);
    QFETCH(qint64, steps);
    QFETCH(RunEnd, end);

    StartedForm m;
    Form1 &f = m.form;
    f.Text2 = text;
    for (int i = 0; i < tape.size(); ++i)
        f.tape.set(head + i, QString(tape[i]));
    placeHead(f, head);

    // pictureRun gets copies of the form's table, tape, head and state, so the form can afterwards
    // be stepped by hand to check each row.
    const RunPicture p = pictureRun(f.Text2, f.tape, f.head(), f.Text6, steps);
    QCOMPARE(p.status, RunPicture::Status::Drawn);
    QCOMPARE(p.end, end);
    // Short runs keep every row, so the stride is 1 and there is one row more than steps made.
    QCOMPARE(p.every, qint64(1));
    QCOMPARE(p.rows(), int(p.steps) + 1);

    // Row r is the machine after r single-step presses.
    for (int r = 0; r < p.rows(); ++r) {
        QCOMPARE(p.rowSteps[std::size_t(r)], qint64(r));
        QCOMPARE(pictureRow(p, r), tapeRow(f, p.firstCell, p.columns));
        // For EmptyState and FailedLeft the last row's head and state are not compared; only its
        // cells are.
        if (r + 1 < p.rows() || end == RunEnd::Stopped || end == RunEnd::Finished) {
            QCOMPARE(p.heads[std::size_t(r)], f.head());
            QCOMPARE(p.states[int(p.rowStates[std::size_t(r)])], f.Text6);
        }
        // No press after the last row, so the presses made equal the picture's steps.
        if (r + 1 < p.rows())
            f.runPress();
    }
    // The columns span the cells the head went over, and no more.
    QCOMPARE(*std::min_element(p.heads.begin(), p.heads.end()), p.firstCell);
    QCOMPARE(*std::max_element(p.heads.begin(), p.heads.end()), p.firstCell + p.columns - 1);
}

// The same 1000-step run is drawn with a row limit of 5000 and of 100. The first keeps all 1001
// rows; the second keeps a stride, and each of its rows must equal the full picture's row for the
// same step.
void TestRunPicture::longRunsKeepEveryKthRow()
{
    StartedForm m;
    m.form.Text2 = counter;
    const RunPicture all = pictureRun(m.form.Text2, m.form.tape, m.form.head(), m.form.Text6, 1000, 5000);
    const RunPicture some = pictureRun(m.form.Text2, m.form.tape, m.form.head(), m.form.Text6, 1000, 100);
    QCOMPARE(all.every, qint64(1));
    QCOMPARE(all.rows(), 1001);
    QVERIFY(some.every > 1);
    QVERIFY(some.rows() <= 100);
    QCOMPARE(some.firstCell, all.firstCell);
    QCOMPARE(some.columns, all.columns);
    // Rows 0, k, 2k, ... and the last, each the same as in the full picture.
    for (int r = 0; r < some.rows(); ++r) {
        const qint64 step = some.rowSteps[std::size_t(r)];
        // Kept steps are multiples of the stride, except the last row, which is always step 1000
        // whether or not 1000 is a multiple.
        QVERIFY(step % some.every == 0 || r == some.rows() - 1);
        QCOMPARE(pictureRow(some, r), pictureRow(all, int(step)));
        QCOMPARE(some.heads[std::size_t(r)], all.heads[std::size_t(step)]);
    }
    QCOMPARE(some.rowSteps.back(), qint64(1000));
    // Row 0 is step 0, so row 1 falls on the stride itself.
    QCOMPARE(some.rowSteps[1], some.every);
}

// Long runs that sweep, stop, leave the tape or loop: every kept row is the
// machine after that many plain steps, and the end is the run's.
void TestRunPicture::rowsOfLongRuns_data()
{
    // made is the number of steps the run really takes. It is less than the limit only for the
    // Finished busy beaver.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("state");
    QTest::addColumn<qint64>("steps");
    QTest::addColumn<RunEnd>("end");
    QTest::addColumn<qint64>("made");

    QTest::newRow("busy beaver of 2 states and 4 symbols, to its stop")
        << table({"A,0,1,d,B", "A,1,2,s,A", "A,2,1,d,A", "A,3,1,d,A", "B,0,1,s,B", "B,1,1,s,A", "B,2,3,d,B",
                  "B,3,1,stop", "fine"})
        << "A" << qint64(5'000'000) << RunEnd::Finished << qint64(3932964);
    QTest::newRow("to and fro between walls it moves out, cut short")
        << table({"1,0,1,s,2", "1,1,1,d,1", "2,0,1,d,1", "2,1,1,s,2", "fine"}) << "1" << qint64(300'000)
        << RunEnd::Stopped << qint64(300'000);
    // The loop is detected but the picture is still drawn for all 123457 steps asked.
    QTest::newRow("to and fro between fixed walls: a loop, drawn for every step asked")
        << table({"1,0,0,d,1", "1,#,#,s,2", "2,0,0,s,2", "2,#,#,d,1", "fine"}) << "1" << qint64(123'457)
        << RunEnd::Loop << qint64(123'457);
}

void TestRunPicture::rowsOfLongRuns()
{
    QFETCH(QString, text);
    QFETCH(QString, state);
    QFETCH(qint64, steps);
    QFETCH(RunEnd, end);
    QFETCH(qint64, made);

    StartedForm m;
    Form1 &f = m.form;
    f.Text2 = text;
    f.Text6 = state;
    // The fixed-wall table needs # cells on both sides of the head, which starts at 5000.
    if (text.contains(u'#')) {
        f.tape.set(4000, QStringLiteral("#"));
        f.tape.set(5600, QStringLiteral("#"));
    }
    // A row limit of 300 forces a stride on these long runs, so rowSteps are far apart.
    const RunPicture p = pictureRun(f.Text2, f.tape, f.head(), f.Text6, steps, 300);
    QCOMPARE(p.status, RunPicture::Status::Drawn);
    QCOMPARE(p.end, end);
    QCOMPARE(p.steps, made);
    QVERIFY(p.rows() <= 300);
    QCOMPARE(p.rowSteps.back(), made);
    if (end == RunEnd::Loop) {
        // loopStep is where the repetition begins, before the limit, and runEndText reports it.
        QVERIFY(p.loopPeriod > 0 && p.loopStep < steps);
        QVERIFY(runEndText(p).startsWith(QStringLiteral("CICLO: dal passo %1 ").arg(p.loopStep)));
    }

    // With sweeps off, only the steps between consecutive kept rows are pressed, so the form walks
    // to each kept step in turn.
    RunOptions stepByStep;
    stepByStep.sweeps = false;
    qint64 done = 0;
    for (int r = 0; r < p.rows(); ++r) {
        const qint64 step = p.rowSteps[std::size_t(r)];
        if (step > done)
            f.runPresses(step - done, stepByStep);
        done = step;
        QCOMPARE(pictureRow(p, r), tapeRow(f, p.firstCell, p.columns));
        // After a Finished run the last row's state is not compared; the head is compared on every
        // row.
        if (r + 1 < p.rows() || end != RunEnd::Finished)
            QCOMPARE(p.states[int(p.rowStates[std::size_t(r)])], f.Text6);
        QCOMPARE(p.heads[std::size_t(r)], f.head());
    }
}

// pictureRun must leave the form exactly as a fresh StartedForm: the same tape and Text1, state 1,
// head at 5000, Text7 and no rules counted.
void TestRunPicture::theMachineStaysAsItWas()
{
    StartedForm m;
    Form1 &f = m.form;
    f.Text2 = counter;
    const Tape before = f.tape;
    const auto boxes = f.Text1;
    pictureRun(f.Text2, f.tape, f.head(), f.Text6, 500);
    QVERIFY(f.tape == before);
    QCOMPARE(f.Text1, boxes);
    QCOMPARE(f.Text6, QStringLiteral("1"));
    QCOMPARE(f.head(), qint64(5000));
    QCOMPARE(f.Text7, QStringLiteral("0\r\n"));
    QCOMPARE(f.ruleTotal, 0);
}

void TestRunPicture::tablesThatDoNotRun_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<RunPicture::Status>("status");
    // Row name says eight characters; this short text gives EmptyTable, while a line that fails to
    // parse gives BadTable.
    QTest::newRow("eight characters") << "1,0,0,d," << RunPicture::Status::EmptyTable;
    QTest::newRow("a line that does not parse") << table({"1,0,0,x", "fine"}) << RunPicture::Status::BadTable;
}

void TestRunPicture::tablesThatDoNotRun()
{
    QFETCH(QString, text);
    QFETCH(RunPicture::Status, status);
    StartedForm m;
    m.form.Text2 = text;
    const RunPicture p = pictureRun(m.form.Text2, m.form.tape, m.form.head(), m.form.Text6, 10);
    QCOMPARE(p.status, status);
    // Neither status yields any rows.
    QCOMPARE(p.rows(), 0);
}

void TestRunPicture::legendColours()
{
    StartedForm m;
    // Writes 1, 2 and 3 over blanks, so the legend has the blank 0 and three more symbols, each
    // with one colour.
    m.form.Text2 = table({"1,0,1,d,1", "1,1,2,d,1", "1,2,3,d,1", "fine"});
    const RunPicture p = pictureRun(m.form.Text2, m.form.tape, m.form.head(), m.form.Text6, 3);
    QCOMPARE(p.symbols.size(), p.symbolColours.size());
    // The blank "0" is white; the others differ from it, from each other and
    // from the head's mark.
    const int blank = int(p.symbols.indexOf(QStringLiteral("0")));
    QCOMPARE(p.symbolColours[blank], colours::white);
    for (int i = 0; i < p.symbolColours.size(); ++i) {
        QVERIFY(p.symbolColours[i] != headColour);
        for (int j = i + 1; j < p.symbolColours.size(); ++j)
            QVERIFY(p.symbolColours[i] != p.symbolColours[j]);
    }
}

void TestRunPicture::runPictureRowsKept()
{
    StartedForm m;
    m.form.Text2 = table({"1,0,1,d,1", "1,1,0,d,1", "fine"});
    const RunPicture all = pictureRun(m.form.Text2, m.form.tape, m.form.head(), m.form.Text6, 10);
    // With a stride of 1 the text says one row per step, followed by the step count.
    QCOMPARE(rowsKeptText(all), QStringLiteral("Una riga per passo, 10 passi"));
    const RunPicture some = pictureRun(m.form.Text2, m.form.tape, m.form.head(), m.form.Text6, 1000, 100);
    // With a stride above 1 it names the stride and that the last row is kept too.
    QCOMPARE(rowsKeptText(some), QStringLiteral("Una riga ogni %1 passi (e l'ultima), 1000 passi").arg(some.every));
}

QTEST_GUILESS_MAIN(TestRunPicture)
#include "tst_runpicture.moc"
