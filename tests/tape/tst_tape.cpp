#include "tape/tape.h"

#include <QTest>

#include <functional>
#include <set>

using namespace zelvo;

namespace {

// What a row does to a tape whose log was just cleared.
using Writes = std::function<void(Tape &)>;

} // namespace

Q_DECLARE_METATYPE(Writes)

// The tape's write log must name every cell that changed since it was
// cleared (or say it no longer knows), since the undo history looks at
// those cells only.
class TestTape : public QObject {
    Q_OBJECT
private slots:
    void writeLog_data()
    {
        QTest::addColumn<Writes>("writes");
        QTest::addColumn<bool>("all");
        QTest::addColumn<QList<int>>("logged");

        QTest::newRow("one write") << Writes([](Tape &t) { t.set(7, QStringLiteral("x")); }) << false
                                   << QList<int>{7};
        QTest::newRow("the text the cell holds") << Writes([](Tape &t) { t.set(7, QStringLiteral("0")); })
                                                 << false << QList<int>{};
        QTest::newRow("no text to an empty text") << Writes([](Tape &t) { t.set(0, QStringLiteral("")); })
                                                  << false << QList<int>{0};
        QTest::newRow("both ends, one cell twice") << Writes([](Tape &t) {
            t.set(Tape::lastCell, QStringLiteral("a"));
            t.set(0, QStringLiteral("b"));
            t.set(Tape::lastCell, QStringLiteral("c"));
        }) << false << QList<int>{Tape::lastCell, 0, Tape::lastCell};
        QTest::newRow("more writes than the log keeps") << Writes([](Tape &t) {
            for (int k = 0; k < 5000; ++k)
                t.set(1 + k % 9000, QString::number(k % 3 + 1));
        }) << true << QList<int>{};
        QTest::newRow("fill") << Writes([](Tape &t) { t.fill(QStringLiteral("1")); }) << true << QList<int>{};
        QTest::newRow("another tape copied in") << Writes([](Tape &t) {
            Tape other = t;
            other.set(9, QStringLiteral("z"));
            t = other;
        }) << true << QList<int>{};
    }
    void writeLog()
    {
        QFETCH(Writes, writes);
        QFETCH(bool, all);
        QFETCH(QList<int>, logged);

        Tape tape;
        tape.fill(QStringLiteral("0"));
        tape.clearWriteLog();
        const std::vector<QString> before = tape.cells();
        writes(tape);

        QCOMPARE(tape.writtenAll(), all);
        if (all)
            return;
        QCOMPARE(QList<int>(tape.writeLog().begin(), tape.writeLog().end()), logged);
        const std::set<int> named(logged.begin(), logged.end());
        for (int cell = Tape::firstCell; cell <= Tape::lastCell; ++cell) {
            const QString &was = before[std::size_t(cell)];
            const QString &now = tape[cell];
            if (was.isNull() != now.isNull() || was != now)
                QVERIFY2(named.count(cell), qPrintable(QStringLiteral("cell %1 changed unlogged").arg(cell)));
        }
    }

    // A tape reads the same cell by cell as read whole, before and after
    // its cells are given their places: a fresh tape, a filled one (the
    // start-up's), cell 0 apart, copies, writes and fills after writes.
    void readsAlike_data()
    {
        QTest::addColumn<Writes>("writes");
        QTest::addColumn<QStringList>("probes");  // cells 0, 1, 7 and 10000; "-" for no text
        QTest::addColumn<qsizetype>("length");

        QTest::newRow("fresh") << Writes([](Tape &) {}) << QStringList{"-", "-", "-", "-"} << qsizetype(0);
        QTest::newRow("filled") << Writes([](Tape &t) { t.fill(QStringLiteral("0")); })
                                << QStringList{"-", "0", "0", "0"} << qsizetype(10000);
        QTest::newRow("filled, then cell 0") << Writes([](Tape &t) {
            t.fill(QStringLiteral("ab"));
            t.set(0, QStringLiteral("x"));
        }) << QStringList{"x", "ab", "ab", "ab"} << qsizetype(20001);
        QTest::newRow("cell 0, then filled") << Writes([](Tape &t) {
            t.set(0, QStringLiteral("x"));
            t.fill(QStringLiteral("1"));
        }) << QStringList{"x", "1", "1", "1"} << qsizetype(10001);
        QTest::newRow("an empty text to cell 0") << Writes([](Tape &t) { t.set(0, QStringLiteral("")); })
                                                 << QStringList{"", "-", "-", "-"} << qsizetype(0);
        QTest::newRow("the filled text written again") << Writes([](Tape &t) {
            t.fill(QStringLiteral("0"));
            t.set(7, QStringLiteral("0"));
        }) << QStringList{"-", "0", "0", "0"} << qsizetype(10000);
        QTest::newRow("written, then filled") << Writes([](Tape &t) {
            t.fill(QStringLiteral("0"));
            t.set(7, QStringLiteral("q"));
            t.fill(QStringLiteral("b"));
        }) << QStringList{"-", "b", "b", "b"} << qsizetype(10000);
        QTest::newRow("a filled tape copied in, written") << Writes([](Tape &t) {
            Tape other;
            other.fill(QStringLiteral("0"));
            t = other;
            t.set(Tape::lastCell, QStringLiteral("zz"));
            QCOMPARE(other[Tape::lastCell], QStringLiteral("0"));
        }) << QStringList{"-", "0", "0", "zz"} << qsizetype(10001);
        QTest::newRow("a copy of a filled tape, written") << Writes([](Tape &t) {
            t.fill(QStringLiteral("0"));
            Tape copy(t);
            copy.set(1, QStringLiteral("c"));
            t = copy;
        }) << QStringList{"-", "c", "0", "0"} << qsizetype(10000);
    }
    void readsAlike()
    {
        QFETCH(Writes, writes);
        QFETCH(QStringList, probes);
        QFETCH(qsizetype, length);

        Tape tape;
        writes(tape);
        const auto text = [](const QString &cell) { return cell.isNull() ? QStringLiteral("-") : cell; };
        const int probed[] = {0, 1, 7, Tape::lastCell};
        for (std::size_t k = 0; k < std::size(probed); ++k)
            QCOMPARE(text(tape[probed[k]]), probes.at(qsizetype(k)));
        QCOMPARE(tape.textLength(), length);

        const Tape unread = tape;
        const std::vector<QString> &whole = tape.cells();
        QCOMPARE(whole.size(), std::size_t(Tape::cellCount));
        for (int cell = Tape::firstCell; cell <= Tape::lastCell; ++cell) {
            if (text(whole[std::size_t(cell)]) != text(unread[cell]) || text(tape[cell]) != text(unread[cell]))
                QFAIL(qPrintable(QStringLiteral("cell %1 reads differently").arg(cell)));
        }
        QCOMPARE(tape.textLength(), length);
        QVERIFY(tape == unread);
        QVERIFY(unread == tape);
    }

    // Two tapes are equal by their cells, whatever their logs say.
    void equalityIgnoresTheLog()
    {
        Tape a;
        a.fill(QStringLiteral("0"));
        Tape b = a;
        a.clearWriteLog();
        a.set(3, QStringLiteral("1"));
        a.set(3, QStringLiteral("0"));
        QVERIFY(a == b);
        b.set(4, QStringLiteral("1"));
        QVERIFY(!(a == b));
    }
};

QTEST_GUILESS_MAIN(TestTape)
#include "tst_tape.moc"
