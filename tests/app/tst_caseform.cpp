// Case after case on one CaseForm, put back between cases from what each
// case wrote, runs exactly as each case on a fresh copy of the start: the
// same outcome, the same verdict and the same machine after it, whatever
// the previous case left (long texts, a tape left by the window, more cells
// written than the tape's write log keeps).
#include "app/caserun.h"
#include "machinefixture.h"

#include <QRandomGenerator>
#include <QTest>

using namespace zelvo;
using namespace zelvo::test;

namespace {

struct Prepared {
    QString table;
    QString blank;
    QStringList inputs;
};

} // namespace

Q_DECLARE_METATYPE(Prepared)

class TestCaseForm : public QObject {
    Q_OBJECT
private slots:
    void init() { clearScratchFile(); }

    void sameAsAFreshCopy_data()
    {
        QTest::addColumn<Prepared>("prepared");
        const QStringList blocks = {"11011", "", "1", "1111111111111011", "0", "x1", "11111011111"};
        QTest::newRow("block mover, short cases")
            << Prepared{table({"1,0,0,d,1", "1,1,0,d,2", "2,0,1,d,3", "2,1,1,d,2", "3,0,0,s,4", "3,1,1,stop",
                               "4,0,0,d,1", "4,1,1,s,4", "fine"}),
                        "0", blocks};
        QTest::newRow("a wide sweep that writes more cells than the write log keeps, then short ones")
            << Prepared{table({"1,0,1,d,1", "1,1,1,d,1", "1,x,x,stop", "fine"}), "0",
                        {"1", "11", "", "1x", "111", "x"}};
        QTest::newRow("cases that leave the tape on the left, then stop at once")
            << Prepared{table({"1,1,1,s,1", "1,0,7,s,1", "1,x,x,stop", "fine"}), "0", {"111", "x", "1", "x1"}};
        QTest::newRow("long texts until the tape is too long, then a short case")
            << Prepared{table({"1,0,0123456789012345678901234567890123456789,d,1",
                               "1,1,1,stop", "fine"}),
                        "0", {"0", "1", "01", "1"}};
        QTest::newRow("a loop, then a stop")
            << Prepared{table({"1,0,0,d,2", "2,0,0,s,1", "1,1,1,stop", "2,1,1,stop", "fine"}), "0",
                        {"", "1", "01", ""}};
        QTest::newRow("a blank of its own") << Prepared{table({"1,_,a,d,1", "1,a,_,stop", "fine"}), "_",
                                                        {"", "a", "_a", "aa"}};
    }
    void sameAsAFreshCopy()
    {
        QFETCH(Prepared, prepared);
        StartedForm start;
        start.form.history.setRecording(false);
        start.form.Text2 = prepared.table;
        start.form.HScroll2_Change(3);
        grading::CaseForm cases(start.form, prepared.blank);
        RunOptions options;
        options.findLoops = true;
        for (int round = 0; round < 2; ++round) {
            for (const QString &input : prepared.inputs) {
                const grading::Case c{0, input, RunEnd::Finished, grading::anything};
                Form1 fresh = start.form;
                grading::writeInput(fresh, prepared.blank, input);
                const grading::CaseRun expected = grading::runCase(fresh, c, 1'000'000, options, prepared.blank);
                Form1 &reused = cases.with(input);
                const grading::CaseRun got = grading::runCase(reused, c, 1'000'000, options, prepared.blank);
                const QByteArray where = "input \"" + input.toUtf8() + "\", round " + QByteArray::number(round);
                QVERIFY2(got.result.end == expected.result.end, where);
                QVERIFY2(got.result.steps == expected.result.steps, where);
                QVERIFY2(got.result.presses == expected.result.presses, where);
                QVERIFY2(got.judged.tape == expected.judged.tape, where);
                QVERIFY2(got.judged.passed == expected.judged.passed, where);
                const QString difference = describeDifference(reused.machine(), fresh.machine());
                QVERIFY2(difference.isEmpty(), where + ": " + difference.toUtf8());
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestCaseForm)
#include "tst_caseform.moc"
