#include "files/ansitext.h"
#include "windows/manual.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace zelvo;

namespace {

const QString hyphenRow = QStringLiteral("----------------------------------------");

// The lines of a program file up to and including its "fine" line.
QStringList ruleLines(const QString &name)
{
    QFile file(QDir(qEnvironmentVariable("ZELVO_SOURCE_DIR")).filePath(QStringLiteral("examples/%1.pro").arg(name)));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines;
    for (const QString &line : splitLines(decodeAnsi(file.readAll()))) {
        lines.append(line);
        if (line.contains(QStringLiteral("fine")))
            break;
    }
    return lines;
}

} // namespace

class TestManual : public QObject {
    Q_OBJECT
private slots:
    // Each section after the title opens, right after a row of hyphens,
    // with its heading; the closing box comes last.
    void sectionsInOrder()
    {
        const QStringList lines = manualText().split(QStringLiteral("\r\n"));
        QStringList headings{lines.first()};
        for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
            if (lines.at(i) == hyphenRow)
                headings.append(lines.at(i + 1));
        }
        const QStringList expected{
            QStringLiteral("ZELVO PRO"),
            QStringLiteral("frame -Stati-"),
            QStringLiteral("Stato attuale"),
            QStringLiteral("Diagramma degli stati"),
            QStringLiteral("NASTRO"),
            QStringLiteral("TESTINA DI LETTURA/SCRITTURA"),
            QStringLiteral("RUN"),
            QStringLiteral("MENU MACCHINA"),
            QStringLiteral("LOAD SAVE"),
            QStringLiteral("RESET"),
            QStringLiteral("ERASE"),
            QStringLiteral("VIEW"),
            QStringLiteral("EDIT"),
            QStringLiteral("VERIF"),
            QStringLiteral("Diciture sottostanti i menu."),
            QStringLiteral("Come scrivere i programmi nella tabella delle regole:"),
            QStringLiteral("Comportamenti da sapere"),
            QStringLiteral("ESEMPI"),
            QStringLiteral("========================================"),
        };
        QCOMPARE(headings, expected);
    }

    void closingBox()
    {
        const QString text = manualText();
        const qsizetype box = text.lastIndexOf(hyphenRow);
        const QString closing = text.mid(box);
        QVERIFY(closing.contains(QStringLiteral("\r\nKertho\r\n")));
        QVERIFY(closing.contains(QStringLiteral("\r\n") + contactAddress() + QStringLiteral("\r\n")));
        QVERIFY(!text.contains(u'%'));
    }

    void lengthAndLineEnds()
    {
        const QString text = manualText();
        // Some 14 000 characters of guide, room for the sections of the menu
        // Macchina and of what a learner should know, and a short paragraph
        // on each item of the menu Macchina added since.
        QVERIFY2(text.size() >= 12000 && text.size() <= 18000, qPrintable(QString::number(text.size())));
        QVERIFY(text.endsWith(QStringLiteral("\r\n")));
        QCOMPARE(text.count(u'\r'), text.count(u'\n'));
        QCOMPARE(text.count(QStringLiteral("\r\n")), text.count(u'\n'));
    }

    // The programs the manual prints are the example files, line by line.
    void examplesAsShipped_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("rules");
        QTest::newRow("somma") << "somma" << 5;
        QTest::newRow("somma_lettere") << "somma_lettere" << 5;
        QTest::newRow("vocali") << "vocali" << 20;
    }
    void examplesAsShipped()
    {
        QFETCH(QString, name);
        QFETCH(int, rules);
        const QStringList lines = ruleLines(name);
        QCOMPARE(lines.size(), rules + 1);
        QCOMPARE(lines.last(), QStringLiteral("fine"));
        const QString block = QStringLiteral("\r\n") + lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
        QVERIFY2(manualText().contains(block), qPrintable(name));
        QVERIFY(manualText().contains(name + QStringLiteral(".pro")));
    }
};

QTEST_GUILESS_MAIN(TestManual)
#include "tst_manual.moc"
