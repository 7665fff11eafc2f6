#include "historyfixture.h"

#include <QTest>
#include <QTemporaryDir>

using namespace zelvo;
using namespace zelvo::test;

// The history's size: ten thousand changes within its memory, the oldest
// forgotten past the limit.
class TestHistoryLimits : public QObject {
    Q_OBJECT
private slots:
    void init() { clearScratchFile(); }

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
};

QTEST_GUILESS_MAIN(TestHistoryLimits)
#include "tst_history_limits.moc"
