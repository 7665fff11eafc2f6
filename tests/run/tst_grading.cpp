// One grading for both front ends: the cases the Prove window runs
// (grading::CaseRunner) get the verdicts zelvo-run --cases gives for the
// same machine and the same cases file.

#include "app/caserun.h"
#include "grading/cases.h"
#include "fakeui.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace zelvo;
using grading::Case;

namespace {

const QString somma = QStringLiteral("1,1,1,d,1\r\n1,+,1,d,2\r\n2,1,1,d,2\r\n2,0,0,s,3\r\n3,1,0,stop\r\nfine\r\n");
// Writes 1s rightwards until the head leaves the tape: never stops, never
// repeats a configuration.
const QString runaway = QStringLiteral("1,0,1,d,1\r\nfine\r\n");

// zelvo-run --cases on the table saved as a pair and the cases saved by the
// window's writer: its standard output, a line each.
QStringList gradeByZelvoRun(const QString &folder, const QString &table, const QList<Case> &cases, qint64 maxSteps)
{
    QFile program(folder + QStringLiteral("/m.pro"));
    if (!program.open(QIODevice::WriteOnly))
        return {};
    program.write(table.toLatin1() + "\r\n");
    program.close();
    QFile tape(folder + QStringLiteral("/m.nas"));
    if (!tape.open(QIODevice::WriteOnly))
        return {};
    for (int line = 0; line < 50; ++line)
        tape.write(QByteArray(200, '0') + "\r\n");
    tape.close();
    QFile file(folder + QStringLiteral("/m.casi"));
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(grading::casesText(cases).toUtf8());
    file.close();

    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral(ZELVO_RUN_PATH),
                  {QStringLiteral("--cases"), QStringLiteral("m.casi"), QStringLiteral("--max-steps"),
                   QString::number(maxSteps), QStringLiteral("m.pro")});
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

class TestGrading : public QObject {
    Q_OBJECT
private slots:
    void sameVerdicts_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("outcome");   // as the cases file writes it
        QTest::addColumn<QString>("tape");
        QTest::addColumn<qint64>("maxSteps");
        QTest::addColumn<bool>("passed");
        QTest::addColumn<QString>("got");       // the outcome's word in the verdict
        QTest::addColumn<QString>("difference");

        QTest::newRow("pass") << somma << "11+1" << "FINITO" << "111" << qint64(1000) << true << "FINITO" << "";
        QTest::newRow("wrong tape") << somma << "11+1" << "FINITO" << "1111" << qint64(1000) << false << "FINITO"
                                    << "nastro diverso dal carattere 4: atteso 1111, ottenuto 111";
        QTest::newRow("wrong outcome") << somma << "11+1" << "STATO VUOTO" << "111" << qint64(1000) << false
                                       << "FINITO" << "esito FINITO invece di STATO VUOTO";
        QTest::newRow("step limit") << runaway << "" << "*" << "*" << qint64(1000) << false << "limite di passi"
                                    << "esito limite di passi invece di FINITO o STATO VUOTO";
        QTest::newRow("star outcome, run off the tape")
            << runaway << "" << "*" << "*" << qint64(100000) << false << "ERRORE"
            << "esito ERRORE invece di FINITO o STATO VUOTO";
        QTest::newRow("star outcome and tape") << somma << "a" << "*" << "*" << qint64(1000) << true
                                               << "STATO VUOTO" << "";
        QTest::newRow("blank tape expected") << somma << "+1" << "FINITO" << "\"\"" << qint64(1000) << false
                                             << "FINITO" << "nastro diverso dal carattere 1: atteso \"\", ottenuto 1";
        QTest::newRow("empty input") << somma << "" << "STATO VUOTO" << "\"\"" << qint64(1000) << true
                                     << "STATO VUOTO" << "";
        const QString bounce = QStringLiteral("1,0,0,d,2\r\n2,0,0,s,1\r\nfine\r\n");
        QTest::newRow("loop expected") << bounce << "" << "CICLO" << "*" << qint64(1000) << true << "CICLO" << "";
        QTest::newRow("loop where a stop is expected")
            << bounce << "" << "FINITO" << "*" << qint64(1000) << false << "CICLO" << "esito CICLO invece di FINITO";
        QTest::newRow("loop with any outcome") << bounce << "" << "*" << "*" << qint64(1000) << false << "CICLO"
                                               << "esito CICLO invece di FINITO o STATO VUOTO";
    }

    // The window's runner and zelvo-run give the same verdict line, and it
    // is the verdict the row expects.
    void sameVerdicts()
    {
        QFETCH(QString, table);
        QFETCH(QString, input);
        QFETCH(QString, outcome);
        QFETCH(QString, tape);
        QFETCH(qint64, maxSteps);
        QFETCH(bool, passed);
        QFETCH(QString, got);
        QFETCH(QString, difference);

        Case c{0, input, grading::expectable(outcome), tape};
        QCOMPARE(grading::caseProblem(c), QString());

        grading::CaseSettings settings;
        settings.maxSteps = maxSteps;
        grading::CaseRunner runner(table, settings, Environment::system());
        QVERIFY(runner.isValid());
        const grading::CaseRun window = runner.run(c);
        QVERIFY(!window.interrupted);
        QCOMPARE(window.judged.passed, passed);
        QVERIFY(window.judged.outcome);
        QCOMPARE(grading::caseWord(*window.judged.outcome), got);
        QCOMPARE(grading::firstDifference(window.judged), difference);

        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QStringList lines = gradeByZelvoRun(folder.path(), table, {c}, maxSteps);
        QCOMPARE(lines.size(), 3);  // the machine, the case, the summary
        // The cases file holds a comment line first: the case is on line 2.
        grading::CaseResult judged = window.judged;
        judged.expected.line = 2;
        QCOMPARE(lines.at(1), grading::caseLine(judged));
    }

    // A run stopped from outside ends at the next slice and says so.
    void stopped()
    {
        grading::CaseSettings settings;
        settings.maxSteps = 100'000'000;
        grading::CaseRunner runner(QStringLiteral("1,0,0,d,2\r\n2,0,0,s,1\r\nfine\r\n"), settings,
                                   Environment::system());
        const std::atomic_bool stop{true};
        const grading::CaseRun run = runner.run({0, QString(), std::nullopt, grading::anything}, &stop);
        QVERIFY(run.interrupted);
        QVERIFY(run.result.steps < settings.maxSteps);
    }

    // Slices of presses end where the whole run ends: the same verdict, the
    // same steps.
    void slicesAsWhole()
    {
        grading::CaseSettings settings;
        settings.maxSteps = 300'001;
        const Case c{0, QString(), std::nullopt, grading::anything};
        grading::CaseRunner runner(runaway, settings, Environment::system());
        const std::atomic_bool go{false};
        const grading::CaseRun sliced = runner.run(c, &go);
        const grading::CaseRun whole = runner.run(c);
        QCOMPARE(sliced.result.end, whole.result.end);
        QCOMPARE(sliced.result.steps, whole.result.steps);
        QCOMPARE(sliced.judged.tape, whole.judged.tape);

        // A row of 1s that grows by one at each sweep from the x and back:
        // it never stops and never repeats itself.
        grading::CaseRunner limited(
            QStringLiteral("1,x,x,d,1\r\n1,1,1,d,1\r\n1,0,1,s,2\r\n2,1,1,s,2\r\n2,x,x,d,1\r\nfine\r\n"), settings,
            Environment::system());
        const Case grows{0, QStringLiteral("x"), std::nullopt, grading::anything};
        const grading::CaseRun slicedLimit = limited.run(grows, &go);
        const grading::CaseRun wholeLimit = limited.run(grows);
        QCOMPARE(slicedLimit.result.end, RunEnd::Stopped);
        QCOMPARE(slicedLimit.result.steps, wholeLimit.result.steps);
        QCOMPARE(slicedLimit.result.presses, wholeLimit.result.presses);
        QCOMPARE(slicedLimit.judged.tape, wholeLimit.judged.tape);
    }

    // A cases file written by the window reads back as the same cases;
    // what a file cannot hold is refused with a reason.
    void writeAndRead_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("tape");
        QTest::addColumn<bool>("writable");
        QTest::newRow("plain") << "11+1" << "111" << true;
        QTest::newRow("empty input, blank tape") << "" << "\"\"" << true;
        QTest::newRow("blanks in the input") << "  a b" << "\"a b\"" << true;
        QTest::newRow("input starting with #") << "#10" << "*" << false;
        QTest::newRow("tab in the input") << "1\t0" << "*" << false;
        QTest::newRow("no tape") << "1" << "" << false;
        // A file with CR LF ends, read by zelvo-run, can leave a carriage
        // return at a tape's end; it is written back so that it stays.
        QTest::newRow("tape ending in a carriage return") << "1" << "1\r" << true;
        QTest::newRow("tape of carriage returns") << "1" << "\r\r" << true;
    }
    void writeAndRead()
    {
        QFETCH(QString, input);
        QFETCH(QString, tape);
        QFETCH(bool, writable);
        const QList<Case> cases{{0, QStringLiteral("1"), RunEnd::Finished, QStringLiteral("1")},
                                {0, input, RunEnd::EmptyState, tape}};
        QString why;
        const QString text = grading::casesText(cases, &why);
        QCOMPARE(text.isEmpty(), !writable);
        QCOMPARE(why.isEmpty(), writable);
        if (!writable)
            return;
        const grading::CasesFile read = grading::parseCases(text);
        QCOMPARE(read.badLine, 0);
        QCOMPARE(read.cases.size(), 2);
        for (int i = 0; i < 2; ++i) {
            Case back = read.cases[i];
            back.line = 0;
            QCOMPARE(back, cases[i]);
        }
    }

    // "Salva casi…" proposes the machine's cases file and adds ".casi";
    // "Apri casi…" reads back the same cases; a case the file cannot hold
    // is refused with its reason and the file is left alone.
    void saveAndOpen()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        test::FakeUi ui;
        Form1 form(ui);
        form.Form_Load();
        form.dlgFileName = folder.filePath(QStringLiteral("somma.pro"));
        QVERIFY(form.addCase({0, QStringLiteral("11+1"), RunEnd::Finished, QStringLiteral("111")}));
        QVERIFY(form.addCase({0, QStringLiteral("a b"), std::nullopt, grading::anything}));
        ui.saveAnswers << folder.filePath(QStringLiteral("somma"));
        form.SalvaCasi_Click();
        QCOMPARE(ui.proposedNames, QStringList{folder.filePath(QStringLiteral("somma.casi"))});
        const QString path = folder.filePath(QStringLiteral("somma.casi"));
        QCOMPARE(form.prove.path, path);

        Form1 other(ui);
        other.Form_Load();
        ui.openAnswers << path;
        other.ApriCasi_Click();
        QCOMPARE(other.prove.rows.size(), 2);
        for (int i = 0; i < 2; ++i) {
            grading::Case read = other.prove.rows[i].expected;
            read.line = 0;
            QCOMPARE(read, form.prove.rows[i].expected);
        }

        QVERIFY(form.addCase({0, QStringLiteral("#1"), RunEnd::Finished, QStringLiteral("1")}));
        const CasesOutcome refused = form.saveCases(path);
        QVERIFY(!refused.ok);
        QVERIFY(refused.message.contains(QStringLiteral("caso 3")));
        other.openCases(path);
        QCOMPARE(other.prove.rows.size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestGrading)
#include "tst_grading.moc"
