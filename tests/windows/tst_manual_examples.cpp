#include "app/form1.h"
#include "fakeui.h"
#include "files/ansitext.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace zelvo;
using zelvo::test::FakeUi;

namespace {

QString examplePath(const QString &file)
{
    return QDir(qEnvironmentVariable("ZELVO_SOURCE_DIR")).filePath(QStringLiteral("examples/") + file);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The three programs of the manual, loaded from examples/ with LOAD and run
// with RUN at 10 steps a press until "FINITO", end as the manual says.
class TestManualExamples : public QObject {
    Q_OBJECT
private slots:
    void files_data() { examples(); }
    void files()
    {
        QFETCH(QString, name);
        const QByteArray program = readFile(examplePath(name + QStringLiteral(".pro")));
        QVERIFY(!program.isEmpty());
        QVERIFY(program.endsWith("\r\n"));
        QCOMPARE(program.count('\r'), program.count('\n'));
        QCOMPARE(program.count("\r\n"), program.count('\n'));
        QCOMPARE(encodeAnsi(decodeAnsi(program)), std::optional<QByteArray>(program));

        const QByteArray tape = readFile(examplePath(name + QStringLiteral(".nas")));
        QCOMPARE(tape.size(), 10100);
        const QList<QByteArray> lines = tape.split('\n');
        QCOMPARE(lines.size(), 51);   // 50 lines and nothing after the last line end
        QVERIFY(lines.last().isEmpty());
        for (qsizetype i = 0; i < 50; ++i) {
            QCOMPARE(lines.at(i).size(), 201);
            QVERIFY(lines.at(i).endsWith('\r'));
            QVERIFY(!lines.at(i).contains(','));
        }
    }

    void run_data() { examples(); }
    void run()
    {
        QFETCH(QString, name);
        QFETCH(QString, startState);
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QString, head);

        FakeUi ui;
        Form1 form(ui);
        form.Form_Load();
        ui.openAnswers.append(examplePath(name + QStringLiteral(".pro")));
        form.Command4_Click();
        QCOMPARE(form.Text5, QString());
        QCOMPARE(form.Text3, name + QStringLiteral(".pro"));
        QCOMPARE(form.Text6, QStringLiteral("1"));
        QCOMPARE(cells(form, 4999, before.size()), before);

        form.Text6 = startState;
        form.HScroll2_Change(10);
        for (int press = 0; press < 20 && form.Text5 != QStringLiteral("FINITO"); ++press) {
            form.Command1_Click();
            QVERIFY2(form.Text5.isEmpty() || form.Text5 == QStringLiteral("FINITO"), qPrintable(form.Text5));
            QVERIFY(ui.messages.isEmpty());
        }
        QCOMPARE(form.Text5, QStringLiteral("FINITO"));
        QCOMPARE(cells(form, 4999, after.size()), after);
        QCOMPARE(form.Text4[1], head);
        QCOMPARE(form.Text6, QString());
    }

private:
    static void examples()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("startState");
        QTest::addColumn<QString>("before");   // cells from 4999 on
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("head");
        QTest::newRow("somma: 3 + 2 = 5") << "somma" << "1" << "0111+110" << "01111100" << "5005";
        QTest::newRow("somma_lettere: 4 + 3 = 7")
            << "somma_lettere" << "a" << "01111+1110" << "0111111100" << "5007";
        QTest::newRow("vocali: educazione") << "vocali" << "1" << "0educazione0" << "0EdUcAzIOnE0" << "4999";
    }

    static QString cells(const Form1 &form, int first, qsizetype count)
    {
        QString text;
        for (int cell = first; cell < first + count; ++cell)
            text += form.tape[cell];
        return text;
    }
};

QTEST_GUILESS_MAIN(TestManualExamples)
#include "tst_manual_examples.moc"
