#include "app/form1.h"
#include "fakeui.h"
#include "tablecheck/linecheck.h"

#include <QTest>

using namespace zelvo;

namespace {

QString joined(const QStringList &lines)
{
    return lines.join(QStringLiteral("\r\n"));
}

// A mark as "line E|W word": the line, error or warning, and a word its
// reason must hold.
QStringList described(const QList<TableMark> &marks, const QStringList &expected)
{
    QStringList out;
    for (qsizetype k = 0; k < marks.size(); ++k) {
        const TableMark &mark = marks.at(k);
        QString word = k < expected.size() ? expected.at(k).section(u' ', 2) : QString();
        if (!mark.reason.contains(word, Qt::CaseInsensitive))
            word = QStringLiteral("<") + mark.reason + QStringLiteral(">");
        out << QStringLiteral("%1 %2 %3")
                   .arg(mark.line)
                   .arg(QChar(mark.kind == TableMark::Kind::Error ? u'E' : u'W'))
                   .arg(word);
    }
    return out;
}

// The 255 rules of a table that the parse takes whole: state k moves to k+1.
QStringList longTable(int rules)
{
    QStringList lines;
    for (int k = 1; k <= rules; ++k)
        lines << QStringLiteral("%1,0,0,d,%2").arg(k).arg(k < rules ? k + 1 : 1);
    return lines;
}

} // namespace

class TestLineCheck : public QObject {
    Q_OBJECT
private slots:
    void marks_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("sound table: no mark")
            << joined({"1,0,0,d,1", "1,1,1,d,2", "2,0,0,stop", "fine"}) << QStringList{};
        QTest::newRow("text below fine is not read")
            << joined({"1,0,0,d,1", "fine", "1,0", "", "Stop"}) << QStringList{};
        QTest::newRow("shorter than 9 characters: not parsed, no mark") << QStringLiteral("1,0,0") << QStringList{};
        QTest::newRow("two commas")
            << joined({"1,0,0,d,1", "1,1,1", "fine"}) << QStringList{"2 E virgole"};
        QTest::newRow("no comma at all, Fine in capitals")
            << joined({"1,0,0,d,1", "Fine"}) << QStringList{"2 E virgole", "2 W fine"};
        QTest::newRow("three commas and a move")
            << joined({"1,0,0,d,1", "1,1,1,d", "fine"}) << QStringList{"2 E tre virgole"};
        QTest::newRow("Stop in capitals")
            << joined({"1,0,0,d,1", "1,1,1,Stop", "fine"}) << QStringList{"2 E minuscolo"};
        QTest::newRow("stop with a blank after it")
            << joined({"1,0,0,d,1", "1,1,1,stop ", "fine"}) << QStringList{"2 E minuscolo"};
        QTest::newRow("stop and a fifth field parse")
            << joined({"1,0,0,d,1", "1,1,1,stop,9", "fine"}) << QStringList{};
        QTest::newRow("empty line before fine")
            << joined({"1,0,0,d,1", "", "1,1,1,stop", "fine"}) << QStringList{"2 E vuota prima"};
        QTest::newRow("no fine, text ending with a line break")
            << joined({"1,0,0,d,1", "1,1,1,stop", ""})
            << QStringList{"3 E senza la riga", "3 W manca"};
        QTest::newRow("no fine: the last line warned")
            << joined({"1,0,0,d,1", "1,1,1,stop"}) << QStringList{"2 W manca"};
        QTest::newRow("a character the code page lacks")
            << joined({"1,0,0,d,1", QString::fromUtf8("1,\u03b1,0,d,1"), "fine"}) << QStringList{"2 E \u03b1"};
        QTest::newRow("the same character below fine does not count")
            << joined({"1,0,0,d,1", "fine", QString::fromUtf8("\u03b1")}) << QStringList{};
        QTest::newRow("blank at the end of S2")
            << joined({"1,0,0,d,1 ", "1,1,1,stop", "fine"}) << QStringList{"1 W S2", "1 W «1 »"};
        QTest::newRow("blank at the start of S1 and in legge")
            << joined({" 1,0 ,0,d,1", "1,0,0,d,1", "1,1,1,stop", "fine"})
            << QStringList{"1 W S1, legge"};
        QTest::newRow("tab at the end of va: a move that stays")
            << joined({"1,0,0,d\t,1", "1,1,1,stop", "fine"}) << QStringList{"1 W va"};
        QTest::newRow("blank inside a field is no mark")
            << joined({"1,0,0,d,uno due", "uno due,0,0,stop", "fine"}) << QStringList{};
        QTest::newRow("next state no rule starts from")
            << joined({"1,0,0,d,2", "1,1,1,stop", "fine"}) << QStringList{"1 W «2»"};
        QTest::newRow("second rule for the same state and symbol")
            << joined({"1,0,0,d,1", "1,1,1,stop", "1,0,1,s,1", "fine"}) << QStringList{"3 W riga 1"};
        QTest::newRow("a state named fine_riga ends the table at its rule")
            << joined({"1,0,0,d,2", "2,0,0,d,fine_riga", "fine_riga,0,0,stop", "fine"})
            << QStringList{"1 W «2»", "2 W non è letta"};
        QTest::newRow("a comment holding fine ends the table")
            << joined({"1,0,0,d,1", "1,1,1,stop", "# define", "2,0,0,stop", "fine"})
            << QStringList{"3 W finisce qui"};
        QTest::newRow("fine alone after the rules: no mark, comments below")
            << joined({"1,0,0,d,1", "1,1,1,stop", "fine", "fine_riga e altro"}) << QStringList{};
        QTest::newRow("move D in capitals: the head stays")
            << joined({"1,0,0,D,1", "1,1,1,stop", "fine"}) << QStringList{"1 W «D»"};
        QTest::newRow("move sx: the head stays")
            << joined({"1,0,0,sx,1", "1,1,1,stop", "fine"}) << QStringList{"1 W «sx»"};
        QTest::newRow("move dx: the head stays")
            << joined({"1,0,0,dx,1", "1,1,1,stop", "fine"}) << QStringList{"1 W resterà"};
        QTest::newRow("empty move: the head stays")
            << joined({"1,0,0,,1", "1,1,1,stop", "fine"}) << QStringList{"1 W vuoto"};
        QTest::newRow("move with a blank before it, named once")
            << joined({"1,0,0, d,1", "1,1,1,stop", "fine"}) << QStringList{"1 W minuscolo e senza spazi"};
        QTest::newRow("blank quoted as in the field")
            << joined({"1,0 ,0,d,1", "1,1,1,stop", "fine"}) << QStringList{"1 W «0 » non è «0»"};
        QTest::newRow("two blanks at the end, quoted whole")
            << joined({"1,0,0,d,1,1  ", "1,1,1,stop", "fine"}) << QStringList{"1 W «1,1  »", "1 W «1,1  »"};
        QTest::newRow("no-break space at the line's end is named")
            << joined({QStringLiteral("1,0,0,d,1\u00a0"), "1,1,1,stop", "fine"})
            << QStringList{"1 W non separabile", QStringLiteral("1 W «1\u00a0»")};
        QTest::newRow("255 rules parse")
            << joined(longTable(255) << "fine") << QStringList{};
        QTest::newRow("a 256th rule")
            << joined(longTable(256) << "fine") << QStringList{"255 W «256»", "256 E 255"};
    }

    // Each row: the marks and the words their reasons hold; and RUN's parse
    // refuses the table exactly when the check marks an error.
    void marks()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, expected);
        const QList<TableMark> marks = checkTable(table);
        QCOMPARE(described(marks, expected), expected);

        test::FakeUi ui;
        Form1 form(ui);
        form.Form_Load();
        const QString before = table;
        form.Text2 = table;
        form.Text6 = QStringLiteral("none");   // no step runs: only the parse matters
        const RunOutcome outcome = form.runPress();
        const bool refused = outcome.end == RunEnd::BadTable;
        const bool anyError = std::any_of(marks.begin(), marks.end(),
                                          [](const TableMark &m) { return m.kind == TableMark::Kind::Error; });
        QCOMPARE(anyError, refused);
        QCOMPARE(form.Text2, before);
    }

    // The lines below an early end are not read; a "fine" alone leaves
    // what stands below it as comments, unmarked.
    void unread_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("from");
        QTest::newRow("rule naming fine_riga on line 2")
            << joined({"1,0,0,d,2", "2,0,0,d,fine_riga", "fine_riga,0,0,stop", "fine"}) << 3;
        QTest::newRow("fine alone") << joined({"1,0,0,d,1", "fine", "commento"}) << 0;
        QTest::newRow("early end on the last line: nothing below") << joined({"1,0,0,d,1", "1,1,1,stop,fine"})
                                                                 << 0;
        QTest::newRow("no fine at all") << joined({"1,0,0,d,1", "1,1,1,stop"}) << 0;
        QTest::newRow("Fine in capitals does not end the table") << joined({"1,0,0,d,1", "Fine!", "fine"}) << 0;
        QTest::newRow("too short to be parsed") << QStringLiteral("fine1\r\nx") << 0;
    }
    void unread()
    {
        QFETCH(QString, table);
        QFETCH(int, from);
        QCOMPARE(unreadFrom(table), from);
    }

    // RUN on a refused table: the error box as always, then the first line
    // the check refuses, with its reason, for the window to show; a table
    // that runs leaves the last fault as it was.
    void faultAfterRun()
    {
        test::FakeUi ui;
        Form1 form(ui);
        form.Form_Load();
        form.Text2 = joined({"1,0,0,D,1", "", "1,1", "fine"});
        QCOMPARE(form.runPress().end, RunEnd::BadTable);
        QCOMPARE(ui.messages.size(), 1);
        QCOMPARE(ui.messages.constFirst().prompt, errorPrompt);
        QCOMPARE(form.Text5, QString());
        QCOMPARE(form.tableFault.serial, quint64(1));
        QCOMPARE(form.tableFault.mark.line, 2);
        QVERIFY(form.tableFault.mark.reason.contains(QStringLiteral("vuota")));

        form.Text2 = joined({"1,0,0,d,1", "fine"});
        form.runPress();
        QCOMPARE(form.tableFault.serial, quint64(1));
    }

    void blankInTheLongestTable()
    {
        QStringList lines = longTable(255);
        lines[100] += QStringLiteral(" ");
        const QString table = joined(lines << "fine");
        const QList<TableMark> marks = checkTable(table);
        QCOMPARE(marks.size(), 2);   // the blank, and the next state "102 " no rule starts from
    }
};

QTEST_GUILESS_MAIN(TestLineCheck)
#include "tst_linecheck.moc"
