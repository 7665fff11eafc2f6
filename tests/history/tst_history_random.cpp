#include "historyfixture.h"

#include <QTest>
#include <QTemporaryDir>

using namespace zelvo;
using namespace zelvo::test;

// Random machines and random actions, undone to the start and done again to
// the end.
class TestHistoryRandom : public QObject {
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
            if (!f.history.typingPending(f) && random.bounded(8) == 0) {
                // Typing, then Annulla and Ripeti: the typing is a change of
                // its own, taken back and given back whole.
                const Machine untyped = undoable(f);
                const std::size_t records = f.history.undoCount();
                typeEverywhere(f, random);
                const Machine typed = undoable(f);
                f.Annulla_Click();
                QString wrong = undoDiffers(f, untyped);
                QVERIFY2(wrong.isEmpty(), qPrintable("Annulla after typing: " + wrong));
                f.Ripeti_Click();
                wrong = undoDiffers(f, typed);
                QVERIFY2(wrong.isEmpty(), qPrintable("Ripeti after typing: " + wrong));
                QCOMPARE(f.history.undoCount(), records + 1);
                before.push_back(untyped);
                after.push_back(typed);
                continue;
            }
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
};

QTEST_GUILESS_MAIN(TestHistoryRandom)
#include "tst_history_random.moc"
