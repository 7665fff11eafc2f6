#include "historyfixture.h"

#include <QTest>
#include <QTemporaryDir>

using namespace zelvo;
using namespace zelvo::test;

// Annulla and Ripeti on chosen changes: what they put back, when they wait.
class TestHistory : public QObject {
    Q_OBJECT
private slots:
    void init() { clearScratchFile(); }

    // Typing is taken back before the change it follows, and given back by
    // Ripeti: LOAD, a line typed at the top of the table (or a state, or a
    // cell), Annulla twice, Ripeti twice.
    void typingBeforeUndo_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("a line at the top of the table") << "table";
        QTest::newRow("the state box") << "state";
        QTest::newRow("a cell box") << "cell";
    }
    void typingBeforeUndo()
    {
        QFETCH(QString, where);
        QTemporaryDir files;
        QRandomGenerator random(21);
        const QString path = writePair(files.path(), QStringLiteral("somma"), randomTable(random), random);
        StartedForm m;
        Form1 &f = m.form;
        f.Text2 = table({"1,0,1,d,1", "fine"});
        const Machine beforeLoad = undoable(f);
        m.ui.openAnswers << path;
        f.Command4_Click();
        const Machine loaded = undoable(f);
        if (where == "table")
            f.Text2.prepend(QStringLiteral("2,1,1,s,2\r\n"));
        else if (where == "state")
            f.Text6 = QStringLiteral("17");
        else
            f.Text1[16] = f.Text1[16] == QStringLiteral("x") ? QStringLiteral("1") : QStringLiteral("x");
        const Machine typed = undoable(f);
        QVERIFY(!undoDiffers(f, loaded).isEmpty());

        f.Annulla_Click();
        QString wrong = undoDiffers(f, loaded);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        f.Annulla_Click();
        wrong = undoDiffers(f, beforeLoad);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        f.Ripeti_Click();
        wrong = undoDiffers(f, loaded);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        f.Ripeti_Click();
        wrong = undoDiffers(f, typed);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        QVERIFY(!f.history.canRedo());
    }

    // Typing after an undo is a new change: Ripeti then keeps it instead of
    // writing the undone change over it. Typing that goes back to what was
    // there, or a changed information line, is no typing.
    void typingAfterUndoIsKept()
    {
        StartedForm m;
        Form1 &f = m.form;
        f.Text2 = table({"1,0,1,d,1", "fine"});
        f.Command1_Click();
        f.Annulla_Click();
        QVERIFY(f.history.canRedo());
        f.Text2 += QStringLiteral("\r\ncommento");
        const Machine typed = undoable(f);
        QVERIFY(f.history.typingPending(f));
        f.Ripeti_Click();
        const QString wrong = undoDiffers(f, typed);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        QVERIFY(!f.history.canRedo());

        StartedForm other;
        Form1 &g = other.form;
        g.Text2 = table({"1,0,1,d,1", "fine"});
        g.Command1_Click();
        QVERIFY(!g.history.typingPending(g));
        g.Text6 = QStringLiteral("5");
        QVERIFY(g.history.typingPending(g));
        g.Text6 = QStringLiteral("1");
        g.Text5 = QStringLiteral("FINITO");
        QVERIFY(!g.history.typingPending(g));
        QCOMPARE(g.history.undoCount(), std::size_t(1));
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

    // zelvo-run's forms record nothing: presses run as ever and leave
    // nothing to take back.
    void notRecording()
    {
        StartedForm m;
        Form1 &f = m.form;
        f.history.setRecording(false);
        f.Text2 = table({"1,0,1,d,1", "fine"});
        f.Command1_Click();
        QCOMPARE(f.Text4[1], QStringLiteral("5001"));
        QVERIFY(!f.history.canUndo());
        QCOMPARE(f.history.memoryUsed(), std::size_t(0));
        f.history.setRecording(true);
        f.Command1_Click();
        f.Annulla_Click();
        QCOMPARE(f.Text4[1], QStringLiteral("5001"));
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
