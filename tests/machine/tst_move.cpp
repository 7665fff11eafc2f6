// A rule's move, read once from its text: what the text stands for, and the
// same reading wherever a table is read (the parse, the compiled table the
// engine runs, the table check, the writers' cut of the table).

#include "base/failure.h"
#include "formats/tablerules.h"
#include "machine/move.h"
#include "machine/ruletable.h"
#include "machine/stepper.h"
#include "tablecheck/linecheck.h"

#include <QTest>

#include <algorithm>

using namespace zelvo;

Q_DECLARE_METATYPE(zelvo::Move)

namespace {

bool parses(const QString &text)
{
    RuleTable rules;
    try {
        readRules(text, rules);
        return true;
    } catch (const Failure &) {
        return false;
    }
}

bool hasMark(const QList<TableMark> &marks, TableMark::Kind kind, const QString &part)
{
    return std::any_of(marks.begin(), marks.end(),
                       [&](const TableMark &m) { return m.kind == kind && m.reason.contains(part); });
}

} // namespace

class TestMove : public QObject {
    Q_OBJECT
private slots:
    // Each row: a move's text, the move it stands for, the cells the head
    // moves and whether the text names "stop" anywhere (the ring diagram's
    // stop spoke). Only the exact texts "d", "s" and "stop" are moves of
    // their own; case, blanks and extra characters make another move.
    void moveOf_data()
    {
        QTest::addColumn<QString>("va");
        QTest::addColumn<Move>("move");
        QTest::addColumn<int>("cells");
        QTest::addColumn<bool>("namesStop");

        QTest::newRow("d: right") << "d" << Move::Right << 1 << false;
        QTest::newRow("s: left") << "s" << Move::Left << -1 << false;
        QTest::newRow("stop: halt") << "stop" << Move::Stop << 0 << true;
        QTest::newRow("capital D") << "D" << Move::Other << 0 << false;
        QTest::newRow("capital S") << "S" << Move::Other << 0 << false;
        QTest::newRow("blank before d") << " d" << Move::Other << 0 << false;
        QTest::newRow("blank after s") << "s " << Move::Other << 0 << false;
        QTest::newRow("tab after d") << "d\t" << Move::Other << 0 << false;
        QTest::newRow("no-break space after d") << QStringLiteral("d\u00a0") << Move::Other << 0 << false;
        QTest::newRow("empty") << "" << Move::Other << 0 << false;
        QTest::newRow("dx") << "dx" << Move::Other << 0 << false;
        QTest::newRow("ds") << "ds" << Move::Other << 0 << false;
        QTest::newRow("dash") << "-" << Move::Other << 0 << false;
        QTest::newRow("Stop with a capital") << "Stop" << Move::Other << 0 << false;
        QTest::newRow("STOP") << "STOP" << Move::Other << 0 << false;
        // The texts that name stop without being it: the parse and the
        // engine read another move, the ring diagram draws a stop spoke.
        QTest::newRow("stop and a blank") << "stop " << Move::Other << 0 << true;
        QTest::newRow("blank and stop") << " stop" << Move::Other << 0 << true;
        QTest::newRow("nostop") << "nostop" << Move::Other << 0 << true;
    }

    void moveOf()
    {
        QFETCH(QString, va);
        QFETCH(Move, move);
        QFETCH(int, cells);
        QFETCH(bool, namesStop);

        QCOMPARE(zelvo::moveOf(va), move);
        QCOMPARE(delta(move), cells);
        QCOMPARE(zelvo::namesStop(va), namesStop);
        // The table's own text of a move reads back as that move; a Right,
        // Left or Stop move has only that text, another move keeps its own.
        QCOMPARE(zelvo::moveOf(moveText(move)), move);
        if (move != Move::Other)
            QCOMPARE(moveText(move), va);
    }

    void everyReaderAgrees_data() { moveOf_data(); }

    void everyReaderAgrees()
    {
        QFETCH(QString, va);
        QFETCH(Move, move);
        QFETCH(int, cells);

        const QString rule = QStringLiteral("1,0,0,%1,1").arg(va);
        const QString text = rule + QStringLiteral("\r\nfine");

        // The parse: a stop rule loses its next state.
        RuleTable rules;
        QCOMPARE(readRules(text, rules), 1);
        QCOMPARE(rules.va[1], va);
        QCOMPARE(rules.moves[1], move);
        QCOMPARE(rules.S2[1], move == Move::Stop ? QString() : QStringLiteral("1"));

        // The engine's compiled action.
        CompiledTable compiled;
        compiled.update(rules, 1);
        const CompiledTable::Action &action =
            compiled.action(compiled.entry(compiled.stateId(QStringLiteral("1")), compiled.symbolId(QStringLiteral("0"))));
        QCOMPARE(action.kind, move == Move::Stop ? CompiledTable::Stop : CompiledTable::Go);
        QCOMPARE(int(action.delta), cells);

        // The writers' cut of the table.
        const formats::TableRules cut = formats::cutTable(text);
        QVERIFY(!cut.error);
        QCOMPARE(cut.rules.size(), std::size_t(1));
        QCOMPARE(cut.rules[0].va, va);
        QCOMPARE(cut.rules[0].move, move);
        QCOMPARE(cut.rules[0].stop(), move == Move::Stop);

        // The check warns of another move, and of nothing else here.
        const QList<TableMark> marks = checkTable(text);
        QCOMPARE(hasMark(marks, TableMark::Kind::Warning, QStringLiteral("Il campo va")), move == Move::Other);
        QVERIFY(!hasMark(marks, TableMark::Kind::Error, QString()));

        // With three commas only the Stop move parses, and the check agrees.
        const QString short3 = QStringLiteral("1,0,0,%1\r\nfine").arg(va);
        QCOMPARE(parses(short3), move == Move::Stop);
        QCOMPARE(hasMark(checkTable(short3), TableMark::Kind::Error, QString()), move != Move::Stop);
    }

    // A slot written whole takes the move of its text, as a parse does.
    void setSlotReadsTheMove()
    {
        RuleTable rules;
        QCOMPARE(rules.moves[7], Move::Other);
        rules.setSlot(7, {"1", "0", "0", "s", "1"});
        QCOMPARE(rules.moves[7], Move::Left);
        rules.setSlot(7, {"1", "0", "0", "stop", ""});
        QCOMPARE(rules.moves[7], Move::Stop);
        rules.setSlot(7, {"1", "0", "0", "Stop", ""});
        QCOMPARE(rules.moves[7], Move::Other);
    }
};

QTEST_GUILESS_MAIN(TestMove)
#include "tst_move.moc"
