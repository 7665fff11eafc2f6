// The tape as symbol numbers: looked up by code unit for one-unit texts,
// kept from one batch of presses to the next while neither the tape nor the
// table changed, and taken again when either did.

#include "machinefixture.h"

#include <QTest>

using namespace zelvo;
using namespace zelvo::test;

namespace {

// Walks right, turning 0 into 1, 1 into 0 and x into y; stops on y.
const QString walker = table({"1,0,1,d,1", "1,1,0,d,1", "1,x,y,d,1", "1,y,y,stop", "fine"});

enum class Between { Nothing, CellAhead, UnknownAhead, Erase, TableChanged, HeadMoved };

void doBetween(StartedForm &m, Between between)
{
    Form1 &f = m.form;
    switch (between) {
    case Between::Nothing:
        break;
    case Between::CellAhead:
        f.tape.set(f.head() + 2, QStringLiteral("x"));
        break;
    case Between::UnknownAhead:
        f.tape.set(f.head() + 1, QStringLiteral("\u03a9"));
        f.tape.set(f.head() + 2, QStringLiteral("y"));
        break;
    case Between::Erase:
        f.Text8 = QStringLiteral("1");
        f.Command8_Click();
        break;
    case Between::TableChanged:
        f.Text2 = table({"1,0,x,d,1", "1,1,x,d,1", "1,x,y,s,1", "1,y,y,stop", "fine"});
        break;
    case Between::HeadMoved:
        f.Image1_Click();
        break;
    }
}

} // namespace

class TestTapeNumbers : public QObject {
    Q_OBJECT
private slots:
    void init() { clearScratchFile(); }

    // Two batches with something done between them leave the machine as
    // the same presses made one by one, which read the tape afresh at
    // every step.
    void batchesFollowTheTape_data()
    {
        QTest::addColumn<int>("between");
        QTest::newRow("nothing between") << int(Between::Nothing);
        QTest::newRow("a cell ahead of the head written") << int(Between::CellAhead);
        QTest::newRow("a text the table does not know written") << int(Between::UnknownAhead);
        QTest::newRow("ERASE") << int(Between::Erase);
        QTest::newRow("another table") << int(Between::TableChanged);
        QTest::newRow("the window moved 10 cells right") << int(Between::HeadMoved);
    }
    void batchesFollowTheTape()
    {
        QFETCH(int, between);
        StartedForm batch;
        StartedForm pressed;
        for (StartedForm *m : {&batch, &pressed}) {
            m->form.Text2 = walker;
            m->form.tape.set(5003, QStringLiteral("\u00e9"));  // one unit below 256, unknown to the table
            m->form.tape.set(5006, QStringLiteral("y"));
            m->form.RefreshTapeWindow();
        }
        QCOMPARE(batch.form.runPresses(2).presses, 2);
        for (int press = 0; press < 2; ++press)
            pressed.form.runPress();
        doBetween(batch, Between(between));
        doBetween(pressed, Between(between));
        batch.form.runPresses(6);
        for (int press = 0; press < 6 && pressed.form.Text5.isEmpty() && pressed.ui.messages.isEmpty(); ++press)
            pressed.form.runPress();
        const QString wrong = differs(batch.form, pressed.form.machine());
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        QCOMPARE(batch.ui.messages.size(), pressed.ui.messages.size());
    }

    // A one-unit symbol has the number its text has, whatever its unit;
    // a text the table does not know has none of the table's numbers.
    void symbolNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("known");
        QTest::newRow("0") << QStringLiteral("0") << true;
        QTest::newRow("e acute, below 256") << QStringLiteral("\u00e9") << true;
        QTest::newRow("omega, above 255") << QStringLiteral("\u03a9") << true;
        QTest::newRow("two characters") << QStringLiteral("ab") << true;
        QTest::newRow("empty") << QString() << true;
        QTest::newRow("x, unknown") << QStringLiteral("x") << false;
        QTest::newRow("y-umlaut, unknown below 256") << QStringLiteral("\u00ff") << false;
        QTest::newRow("ab, an unknown start of a known text") << QStringLiteral("a") << false;
    }
    void symbolNumbers()
    {
        QFETCH(QString, text);
        QFETCH(bool, known);
        RuleTable rules;
        const QStringList symbols = {"0", "\u00e9", "\u03a9", "ab", ""};
        for (int k = 0; k < symbols.size(); ++k)
            rules.setSlot(k + 1, {"1", symbols[k], symbols[(k + 1) % symbols.size()], "d", "1"});
        CompiledTable compiled;
        compiled.update(rules, int(symbols.size()));
        const quint32 id = compiled.symbolId(text);
        QCOMPARE(id < compiled.symbolCount(), known);
        if (known)
            QCOMPARE(compiled.symbolText(id), text);
    }

    // The tape's revision: kept by a copy, changed by any change of a cell,
    // never shared by two tapes that were changed apart.
    void tapeRevision()
    {
        Tape a;
        a.fill(QStringLiteral("0"));
        const quint64 first = a.revision();
        QCOMPARE(a.revision(), first);
        a.set(7, QStringLiteral("0"));
        QCOMPARE(a.revision(), first);  // the same text: no change
        Tape b = a;
        QCOMPARE(b.revision(), first);
        a.set(7, QStringLiteral("1"));
        b.set(7, QStringLiteral("1"));
        QVERIFY(a.revision() != first);
        QVERIFY(b.revision() != first);
        QVERIFY(a.revision() != b.revision());
    }
};

QTEST_GUILESS_MAIN(TestTapeNumbers)
#include "tst_tapenumbers.moc"
