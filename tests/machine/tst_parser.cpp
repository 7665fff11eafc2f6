#include "base/failure.h"
#include "machinefixture.h"

#include <QTest>

#include <memory>

using namespace zelvo;
using namespace zelvo::test;

namespace {

// What every slot holds before a parse, so that an untouched field shows.
const QString old = QStringLiteral("old");

void fillSlots(RuleTable &rules)
{
    for (auto *column : {&rules.S1, &rules.legge, &rules.scrive, &rules.va, &rules.S2})
        column->fill(old);
}

QStringList slotFields(const RuleTable &rules, int slot)
{
    const auto i = std::size_t(slot);
    return {rules.S1[i], rules.legge[i], rules.scrive[i], rules.va[i], rules.S2[i]};
}

const QStringList untouched{old, old, old, old, old};

// Parses, returning ruleTotal or -1 when the parse failed.
int parse(Form1 &form)
{
    try {
        return form.ParseRuleTable();
    } catch (const Failure &) {
        return -1;
    }
}

QByteArray scratchBytes()
{
    QFile file(QStringLiteral("stati"));
    if (!file.open(QIODevice::ReadOnly))
        return "(no scratch file)";
    return file.readAll();
}

} // namespace

class TestParser : public QObject {
    Q_OBJECT
private slots:
    void init() { clearScratchFile(); }

    // Each row: a table, the ruleTotal (-1: the parse fails) and what slots
    // 1, 2, ... hold afterwards; the slot after the listed ones is untouched.
    void lines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("total");
        QTest::addColumn<QList<QStringList>>("expected");

        const QStringList move{"1", "0", "0", "d", "1"};

        QTest::newRow("stop rule, empty next state") << "3,1,1,stop" << 1
            << QList<QStringList>{{"3", "1", "1", "stop", ""}};
        QTest::newRow("stop rule ignores a fifth field") << "3,1,1,stop,9" << 1
            << QList<QStringList>{{"3", "1", "1", "stop", ""}};
        QTest::newRow("next state keeps its comma") << "1,0,0,d,1,x" << 1
            << QList<QStringList>{{"1", "0", "0", "d", "1,x"}};
        QTest::newRow("next state keeps a trailing blank") << "1,0,0,d,1 " << 1
            << QList<QStringList>{{"1", "0", "0", "d", "1 "}};
        QTest::newRow("blanks and case kept") << " A, b ,C,s,  Q" << 1
            << QList<QStringList>{{" A", " b ", "C", "s", "  Q"}};
        QTest::newRow("all fields empty") << ",,,," << 1
            << QList<QStringList>{{"", "", "", "", ""}};
        QTest::newRow("empty move") << "1,0,0,,2" << 1
            << QList<QStringList>{{"1", "0", "0", "", "2"}};
        QTest::newRow("trailing comma, empty next state") << "a,b,c,d," << 1
            << QList<QStringList>{{"a", "b", "c", "d", ""}};

        QTest::newRow("four fields without stop fail, cut fields stay") << "1,0,0,d" << -1
            << QList<QStringList>{{"1", "0", "0", "d", old}};
        QTest::newRow("three fields fail at the symbol written") << "1,0,0" << -1
            << QList<QStringList>{{"1", "0", old, old, old}};
        QTest::newRow("two fields fail at the symbol read") << "1,0" << -1
            << QList<QStringList>{{"1", old, old, old, old}};
        QTest::newRow("stop followed by a blank fails") << "3,1,1,stop " << -1
            << QList<QStringList>{{"3", "1", "1", "stop ", old}};
        QTest::newRow("Stop with a capital fails") << "3,1,1,Stop" << -1
            << QList<QStringList>{{"3", "1", "1", "Stop", old}};
        QTest::newRow("empty line before fine fails") << table({"1,0,0,d,1", "", "fine"}) << -1
            << QList<QStringList>{move};
        QTest::newRow("blank line before fine fails") << table({"1,0,0,d,1", "   ", "fine"}) << -1
            << QList<QStringList>{move};
        QTest::newRow("line break at the end without fine fails") << "1,0,0,d,1\r\n" << -1
            << QList<QStringList>{move};
        QTest::newRow("Fine is a rule line and fails") << table({"1,0,0,d,1", "Fine"}) << -1
            << QList<QStringList>{move};
        QTest::newRow("FINE is a rule line and fails") << table({"1,0,0,d,1", "FINE"}) << -1
            << QList<QStringList>{move};

        QTest::newRow("without fine the text ends the table")
            << table({"1,0,0,d,1", "2,1,1,s,2"}) << 2
            << QList<QStringList>{move, {"2", "1", "1", "s", "2"}};
        QTest::newRow("lines below fine are not read")
            << table({"1,0,0,d,1", "fine", "commento senza virgole", ""}) << 1
            << QList<QStringList>{move};
        QTest::newRow("fine inside a state ends the table")
            << table({"1,0,0,d,1", "fine1,0,0,d,1", "2,0,0,d,1", "fine"}) << 1
            << QList<QStringList>{move};
        QTest::newRow("fine inside a symbol ends the table")
            << table({"1,0,0,d,1", "1,define,0,d,1", "fine"}) << 1
            << QList<QStringList>{move};
        QTest::newRow("fine on the first line") << table({"fine", "1,0,0,d,1"}) << 0
            << QList<QStringList>{};
        QTest::newRow("LF line ends") << "1,0,0,d,1\n2,1,1,s,2\nfine" << 2
            << QList<QStringList>{move, {"2", "1", "1", "s", "2"}};
        QTest::newRow("CR line ends") << "1,0,0,d,1\r2,1,1,s,2\rfine" << 2
            << QList<QStringList>{move, {"2", "1", "1", "s", "2"}};
        QTest::newRow("LF then CR are two line ends") << "1,0,0,d,1\n\rfine" << -1
            << QList<QStringList>{move};
        QTest::newRow("LF line break at the end fails") << "1,0,0,d,1\n" << -1
            << QList<QStringList>{move};

        QTest::newRow("euro sign is in the code page") << table({"1,\u20AC,\u00E0,d,1", "fine"}) << 1
            << QList<QStringList>{{"1", "\u20AC", "\u00E0", "d", "1"}};
        QTest::newRow("character outside the code page fails, nothing stored")
            << table({"1,0,0,d,1", "1,\u4E2D,0,d,1", "fine"}) << -1
            << QList<QStringList>{untouched};
        QTest::newRow("character outside the code page on the fine line fails")
            << table({"1,0,0,d,1", "fine \u4E2D"}) << -1 << QList<QStringList>{untouched};
        QTest::newRow("characters outside the code page below fine are not read")
            << table({"1,0,0,d,1", "fine", "nota: \u4E2D \U0001F600"}) << 1
            << QList<QStringList>{{"1", "0", "0", "d", "1"}};
    }
    void lines()
    {
        QFETCH(QString, text);
        QFETCH(int, total);
        QFETCH(QList<QStringList>, expected);

        StartedForm m;
        fillSlots(m.form.ruleTable);
        m.form.Text2 = text;
        m.form.ruleTotal = 99;

        QCOMPARE(parse(m.form), total);
        QCOMPARE(m.form.ruleTotal, total < 0 ? 99 : total);
        QCOMPARE(slotFields(m.form.ruleTable, 0), untouched);
        for (int slot = 1; slot <= expected.size(); ++slot)
            QCOMPARE(slotFields(m.form.ruleTable, slot), expected.at(slot - 1));
        QCOMPARE(slotFields(m.form.ruleTable, int(expected.size()) + 1), untouched);
    }

    void ruleCount_data()
    {
        QTest::addColumn<int>("rules");
        QTest::addColumn<int>("total");
        QTest::newRow("255 rules") << 255 << 255;
        QTest::newRow("256 rules fail") << 256 << -1;
    }
    void ruleCount()
    {
        QFETCH(int, rules);
        QFETCH(int, total);

        QStringList lines;
        for (int i = 1; i <= rules; ++i)
            lines << QStringLiteral("q%1,0,0,d,q%1").arg(i);
        lines << "fine";
        StartedForm m;
        fillSlots(m.form.ruleTable);
        m.form.Text2 = table(lines);

        QCOMPARE(parse(m.form), total);
        QCOMPARE(slotFields(m.form.ruleTable, 0), untouched);
        QCOMPARE(slotFields(m.form.ruleTable, 1), QStringList({"q1", "0", "0", "d", "q1"}));
        QCOMPARE(slotFields(m.form.ruleTable, 255), QStringList({"q255", "0", "0", "d", "q255"}));
    }

    // A shorter table overwrites only its own slots; ruleTotal tells how
    // many belong to it.
    void shorterTableKeepsLaterSlots()
    {
        StartedForm m;
        m.form.Text2 = table({"1,0,0,d,1", "1,1,1,s,2", "2,0,1,stop", "fine"});
        QCOMPARE(parse(m.form), 3);
        m.form.Text2 = table({"7,x,y,s,8", "fine"});
        QCOMPARE(parse(m.form), 1);

        QCOMPARE(slotFields(m.form.ruleTable, 1), QStringList({"7", "x", "y", "s", "8"}));
        QCOMPARE(slotFields(m.form.ruleTable, 2), QStringList({"1", "1", "1", "s", "2"}));
        QCOMPARE(slotFields(m.form.ruleTable, 3), QStringList({"2", "0", "1", "stop", ""}));
    }

    // The scratch file holds the box's text as typed plus CR LF, one byte a
    // character in Windows-1252, replacing whatever it held before, also
    // when the table then fails.
    void scratchFile_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("CR LF table") << table({"1,0,0,d,1", "fine"})
                                     << QByteArray("1,0,0,d,1\r\nfine\r\n");
        QTest::newRow("LF and CR kept as typed") << "1,0,0,d,1\nfine\rx"
                                                 << QByteArray("1,0,0,d,1\nfine\rx\r\n");
        QTest::newRow("text ending with CR LF gets another") << "1,0,0,d,1\r\n"
                                                             << QByteArray("1,0,0,d,1\r\n\r\n");
        QTest::newRow("Windows-1252 bytes") << table({"1,\u20AC,\u00E0,d,\u00FF", "fine"})
                                            << QByteArray("1,\x80,\xE0,d,\xFF\r\nfine\r\n");
        QTest::newRow("below fine, characters outside the code page as ?")
            << table({"1,0,0,d,\u00E0", "fine", "\u4E2D\U0001F600\u20AC"})
            << QByteArray("1,0,0,d,\xE0\r\nfine\r\n??\x80\r\n");
    }
    void scratchFile()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);

        QFile previous(QStringLiteral("stati"));
        QVERIFY(previous.open(QIODevice::WriteOnly));
        previous.write(QByteArray(100, 'z'));
        previous.close();

        StartedForm m;
        m.form.Text2 = text;
        parse(m.form);
        QCOMPARE(scratchBytes(), bytes);
    }

    // A character the code page lacks fails before the file is touched;
    // nothing is substituted.
    void unencodableTableLeavesScratchFile()
    {
        StartedForm m;
        m.form.Text2 = table({"1,0,0,d,1", "fine"});
        QCOMPARE(parse(m.form), 1);
        m.form.Text2 = table({"1,\u4E2D,0,d,1", "fine"});
        QCOMPARE(parse(m.form), -1);
        QCOMPARE(scratchBytes(), QByteArray("1,0,0,d,1\r\nfine\r\n"));
    }

    void scratchFileCannotBeWritten()
    {
        QVERIFY(QDir().mkdir(QStringLiteral("stati")));
        StartedForm m;
        fillSlots(m.form.ruleTable);
        m.form.Text2 = table({"1,0,0,d,1", "fine"});
        QCOMPARE(parse(m.form), -1);
        QCOMPARE(slotFields(m.form.ruleTable, 1), untouched);
    }

};

QTEST_GUILESS_MAIN(TestParser)
#include "tst_parser.moc"
