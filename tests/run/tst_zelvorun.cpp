// zelvo-run as its users start it: options, result lines and exit statuses.

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <memory>

#include <csignal>

namespace {

// The example machine: moves a block of cells holding 1 to the right until
// it touches the next block.
const QString example = QStringLiteral("1,0,0,d,1\r\n1,1,0,d,2\r\n2,0,1,d,3\r\n2,1,1,d,2\r\n"
                                       "3,0,0,s,4\r\n3,1,1,stop\r\n4,0,0,d,1\r\n4,1,1,s,4\r\n"
                                       "fine\r\nsposta un blocco\r\n");

using Cells = QMap<int, QString>;

// Writes name.pro (the table and one line break, as SAVE writes it) and,
// unless lines is 0, name.nas with that many lines of 200 cells, all "0"
// but the cells given.
void writeMachine(const QString &folder, const QString &name, const QString &table,
                  const Cells &cells = {}, int lines = 50)
{
    // Both files go into the folder the caller passes, the test's own temporary folder. A failing
    // QVERIFY here returns only from writeMachine: QtTest records the failure, and the calling
    // test function goes on running.
    QFile program(folder + u'/' + name + QStringLiteral(".pro"));
    QVERIFY(program.open(QIODevice::WriteOnly));
    // toLatin1 writes each character as one byte, so every table passed in must stay within
    // Latin-1. All the tables in this file are ASCII.
    program.write(table.toLatin1() + "\r\n");
    if (lines == 0)
        return;
    QFile tape(folder + u'/' + name + QStringLiteral(".nas"));
    QVERIFY(tape.open(QIODevice::WriteOnly));
    for (int line = 0; line < lines; ++line) {
        QByteArray text;
        for (int cell = line * 200 + 1; cell <= line * 200 + 200; ++cell)
            text += cells.value(cell, QStringLiteral("0")).toLatin1();
        // Each line ends in CRLF. Splitting a tape file on '\n' therefore leaves 201 bytes per
        // line: 200 cells and the CR, as saveWritesBothFiles checks on the saved tape.
        tape.write(text + "\r\n");
    }
}

// Holds what run collected from one zelvo-run process that ended normally.
struct Outcome {
    // Stays -1 when the process timed out or crashed, so any comparison with a real exit status
    // fails rather than passing on output that was never read.
    int status = -1;
    QStringList lines; // standard output
    QString errors;    // standard error
};

// Starts zelvo-run in folder with the given arguments and waits for it, so file names in arguments
// are relative to folder. The environment is passed whole, which lets a test change TMPDIR or
// QT_QPA_PLATFORM for one run only.
Outcome run(const QString &folder, const QStringList &arguments,
            const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(ZELVO_RUN_PATH), arguments);
    Outcome outcome;
    // On timeout or crash neither output stream is read, and the default Outcome (status -1, no
    // lines) comes back.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return outcome;
    outcome.status = process.exitCode();
    // Empty parts are dropped. The final newline therefore adds no element, and a run that prints
    // nothing gives an empty list, which badUsage and others check with isEmpty.
    outcome.lines = QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    outcome.errors = QString::fromUtf8(process.readAllStandardError());
    return outcome;
}

} // namespace

// Each slot runs zelvo-run as a separate process. It judges the run only by exit status, standard
// output, standard error and the files left in the test folder.
class TestZelvoRun : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls init before every test function and before every data row. Each row therefore
    // writes its machine into a new folder, and the QTemporaryDir that is replaced removes the
    // previous folder.
    void init()
    {
        // A fresh folder for every test row.
        folder_ = std::make_unique<QTemporaryDir>();
        // If the folder cannot be made, no machine can be written, so the row stops here.
        QVERIFY(folder_->isValid());
    }

    // Each row supplies a table, the tape cells, the extra arguments, the expected exit status and
    // the single result line expected on standard output. results appends m.pro as the program.
    void results_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<Cells>("cells");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("line");

        // Two 1s with two 0 cells between them. The example moves the first 1 right until it
        // touches the second, ending with 1s in cells 5002 and 5003 (inizio=5002 fine=5003
        // nastro=11).
        const Cells blocks{{5000, "1"}, {5003, "1"}};
        // The run takes 8 steps. With 3 steps a press, steps 1-6 make two whole presses and the
        // third press stops at step 8. contatore counts only whole presses: 2 x 3 = 6.
        QTest::newRow("example, 3 steps a press: FINITO, counter of the two whole presses")
            << example << blocks << QStringList{"--steps", "3"} << 0
            << "esito=FINITO info=FINITO stato=\"\" testina=5003 passi=8 contatore=6 inizio=5002 fine=5003 nastro=11";
        // Without --steps a press is 10 steps. The whole 8-step run ends inside the first press,
        // which never completes, so contatore stays 0.
        QTest::newRow("example, 10 steps a press: the one press ends, counter stays 0")
            << example << blocks << QStringList{} << 0
            << "esito=FINITO info=FINITO stato=\"\" testina=5003 passi=8 contatore=0 inizio=5002 fine=5003 nastro=11";
        // The limit of 5 falls in the second press (steps 4-6). That press still runs to its end,
        // so passi=6 exceeds --max-steps. contatore=6 counts both presses, and the status is 3.
        QTest::newRow("step limit reached inside a press: the press runs to its end")
            << example << blocks << QStringList{"--steps", "3", "--max-steps", "5"} << 3
            << "esito=LIMITE info=\"\" stato=2 testina=5002 passi=6 contatore=6 inizio=5003 fine=5003 nastro=1";
        // State 9 has no rule, so no step is taken. passi=0, the head stays at 5000 and the status
        // is 1. The tape summary still spans the saved cells 5000 to 5003.
        QTest::newRow("no rule for the start state")
            << example << blocks << QStringList{"--state", "9"} << 1
            << "esito=\"STATO VUOTO\" info=\"STATO VUOTO\" stato=9 testina=5000 passi=0 contatore=0 inizio=5000 fine=5003 nastro=1001";
        // From head 9980 every step moves right, and the fifth step would reach 9985. That counts
        // as leaving the tape: the status is 2, and the summary is empty (inizio=- fine=-) because
        // the machine writes only 0s onto an all-0 tape.
        QTest::newRow("moving right off the tape fails at the fifth step")
            << "1,0,0,d,1\r\nfine" << Cells{} << QStringList{"--head", "9980"} << 2
            << "esito=ERRORE info=\"\" stato=1 testina=9985 passi=5 contatore=0 inizio=- fine=- nastro=\"\"";
        // This is the mirror case. Moving left from 20, the fifth step would reach 15. With 2
        // steps a press, steps 1-4 make two whole presses (contatore=4), and the fifth fails
        // inside the third press.
        QTest::newRow("moving left off the tape: the two whole presses count")
            << "1,0,0,s,1\r\nfine" << Cells{} << QStringList{"--head", "20", "--steps", "2"} << 2
            << "esito=ERRORE info=\"\" stato=1 testina=15 passi=5 contatore=4 inizio=- fine=- nastro=\"\"";
        // A rule with only four fields is refused before the first step. Head, step count and tape
        // summary are those of the start, and the status is 2.
        QTest::newRow("malformed line: nothing runs")
            << "1,0,0,d\r\nfine" << blocks << QStringList{} << 2
            << "esito=ERRORE info=\"\" stato=1 testina=5000 passi=0 contatore=0 inizio=5000 fine=5003 nastro=1001";
        // writeMachine appends CRLF, so the file holds 6 + 2 = 8 bytes. A table that short is
        // reported as TABELLA VUOTA with status 2, not as a malformed line.
        QTest::newRow("table of 8 characters: one line of 6 and its line break")
            << "1,0,0," << blocks << QStringList{} << 2
            << "esito=\"TABELLA VUOTA\" info=\"Tabella vuota\" stato=1 testina=5000 passi=0 contatore=0 inizio=5000 fine=5003 nastro=1001";
        // Rule o leaves head and state unchanged forever. With --passo-passo the run is not
        // reported as CICLO the way the next row is: it reaches the limit, stops at step 1001 with
        // status 3, and here the counter equals the step count.
        QTest::newRow("a machine that never stops, step by step: the limit")
            << "1,0,0,o,1\r\nfine" << Cells{} << QStringList{"--max-steps", "1000", "--steps", "7", "--passo-passo"} << 3
            << "esito=LIMITE info=\"\" stato=1 testina=5000 passi=1001 contatore=1001 inizio=- fine=- nastro=\"\"";
        // Without --passo-passo the repeat is found after step 1, whose state equals the state
        // after step 0. The period is 1 - 0 = 1, the status is 4, and no whole press of 7
        // completed, so contatore is 0.
        QTest::newRow("a machine that never stops: CICLO after its first step")
            << "1,0,0,o,1\r\nfine" << Cells{} << QStringList{"--max-steps", "1000", "--steps", "7"} << 4
            << "esito=CICLO info=\"CICLO: dal passo 1 la macchina ripete il passo 0 (periodo 1): non si fermera' mai\" "
               "stato=1 testina=5000 passi=1 contatore=0 inizio=- fine=- nastro=\"\" ciclo_passo=1 ciclo_ripete=0 "
               "ciclo_periodo=1";
        // The head sweeps between the x walls at 4990 and 5010. The state after step 103 matches
        // the one after step 63, so the period is 103 - 63 = 40. The 34 whole presses of 3 before
        // that give contatore=102.
        QTest::newRow("a sweep between two walls: CICLO, the presses before it counted")
            << "1,0,0,d,1\r\n1,x,x,s,2\r\n2,0,0,s,2\r\n2,x,x,d,1\r\nfine" << Cells{{4990, "x"}, {5010, "x"}}
            << QStringList{"--steps", "3"} << 4
            << "esito=CICLO info=\"CICLO: dal passo 103 la macchina ripete il passo 63 (periodo 40): non si fermera' mai\" "
               "stato=2 testina=4997 passi=103 contatore=102 inizio=4990 fine=5010 nastro=x0000000000000000000x "
               "ciclo_passo=103 ciclo_ripete=63 ciclo_periodo=40";
        // State names may be empty and symbols may be several characters, such as ab. Everything
        // after the fourth comma is the next state, so ,x,0,d,a,b goes to state a,b. --state
        // followed by an empty word starts in the empty state.
        QTest::newRow("empty state, several-character symbol, comma in S2")
            << ",0,1,d,\r\n,1,ab,stop\r\n,x,0,d,a,b\r\nfine" << Cells{{5003, "1"}, {5006, "x"}}
            << QStringList{"--state", ""} << 0
            << "esito=FINITO info=FINITO stato=\"\" testina=5003 passi=4 contatore=0 inizio=5000 fine=5006 nastro=111ab00x";
        // Starting in state 3 on cell 6000, which holds 1, the example's rule 3,1,1,stop ends the
        // run after one step without moving the head.
        QTest::newRow("head and state given")
            << example << Cells{{6000, "1"}, {6002, "1"}} << QStringList{"--head", "6000", "--state", "3"} << 0
            << "esito=FINITO info=FINITO stato=\"\" testina=6000 passi=1 contatore=0 inizio=6000 fine=6002 nastro=101";
    }

    // The output must be exactly the expected line. Standard error must begin with the program's
    // prefix exactly when the status is not 0. No file named stati may appear in the folder the
    // run started in.
    void results()
    {
        QFETCH(QString, table);
        QFETCH(Cells, cells);
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, line);
        writeMachine(folder_->path(), QStringLiteral("m"), table, cells);
        // arguments is a copy fetched for this row, so appending m.pro as its last word leaves the
        // data table untouched.
        const Outcome outcome = run(folder_->path(), arguments << QStringLiteral("m.pro"));
        QCOMPARE(outcome.status, status);
        QCOMPARE(outcome.lines, QStringList{line});
        // Every end but FINITO is explained on standard error.
        QCOMPARE(outcome.errors.startsWith(QLatin1String("zelvo-run: ")), status != 0);
        // privateFolderGoesOnSignal finds stati inside the run's own folder under TMPDIR. Here it
        // must not show up in the working folder.
        QVERIFY(!QFile::exists(folder_->filePath(QStringLiteral("stati"))));
    }

    // Each row lists phrases that must all appear on standard error. They name the step, cell or
    // state where the run ended.
    void failureMessagesTellWhy_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("malformed table") << "1,0,0\r\nfine" << QStringList{}
                                         << QStringList{"ERRORE", "Si e' verificato un errore, controllare la tabella degli stati", "virgole"};
        // From head 9984 the first step reaches 9985, which counts as off the tape, so the message
        // names step 1 and that cell.
        QTest::newRow("tape end") << "1,0,0,d,1\r\nfine" << QStringList{"--head", "9984"}
                                  << QStringList{"ERRORE", "passo 1", "9985", "esce dal nastro"};
        // In state 1, reading 0 sends the machine to state 2, which has no rules. The second step
        // therefore finds no rule for state 2 reading 0.
        QTest::newRow("no rule") << "1,0,0,d,2\r\nfine" << QStringList{}
                                 << QStringList{"STATO VUOTO", "stato 2", "simbolo 0", "passo 2"};
        // --step-by-step is the English spelling next to --passo-passo. This never-stopping rule
        // runs into the limit of 50 instead of being reported as a loop.
        QTest::newRow("limit") << "1,0,0,o,1\r\nfine" << QStringList{"--max-steps", "50", "--step-by-step"}
                               << QStringList{"limite di 50 passi"};
        // The loop message counts back: the state after step 7 equals the state after step 3, so
        // the same 7 - 3 = 4 steps repeat.
        QTest::newRow("loop") << "1,0,1,d,2\r\n2,0,0,s,1\r\n1,1,0,d,2\r\nfine" << QStringList{}
                              << QStringList{"CICLO", "dopo il passo 7", "com'era dopo il passo 3", "stato 2",
                                             "cella 5001", "ripete gli stessi 4 passi", "non si fermera' mai"};
    }

    void failureMessagesTellWhy()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, words);
        writeMachine(folder_->path(), QStringLiteral("m"), table);
        const Outcome outcome = run(folder_->path(), arguments << QStringLiteral("m.pro"));
        // Even a failed run prints its one result line; only the error text is searched for the
        // phrases.
        QCOMPARE(outcome.lines.size(), 1);
        for (const QString &word : words)
            QVERIFY2(outcome.errors.contains(word), qPrintable(outcome.errors));
    }

    void inputsGiveOneLineEach()
    {
        writeMachine(folder_->path(), QStringLiteral("m"), example, {}, 0); // no tape file needed
        // Each --input is a separate run of the same table, in the order given, and each prints
        // one line that starts with ingresso=. An empty word counts as an input and runs on a
        // blank tape.
        const Outcome outcome =
            run(folder_->path(), {"--input", "1001", "--input", "x1", "--input", "", "--max-steps", "100", "m.pro"});
        // Input 1001 fills cells 5000-5003 and matches the saved-tape result. For x1, state 1 has
        // no rule for x. The empty input walks right for 100 steps, from 5000 to 5100, into the
        // limit.
        QCOMPARE(outcome.lines,
                 (QStringList{
                     "ingresso=1001 esito=FINITO info=FINITO stato=\"\" testina=5003 passi=8 contatore=0 inizio=5002 fine=5003 nastro=11",
                     "ingresso=x1 esito=\"STATO VUOTO\" info=\"STATO VUOTO\" stato=1 testina=5000 passi=0 contatore=0 inizio=5000 fine=5001 nastro=x1",
                     "ingresso=\"\" esito=LIMITE info=\"\" stato=1 testina=5100 passi=100 contatore=100 inizio=- fine=- nastro=\"\"",
                 }));
        QCOMPARE(outcome.status, 3); // the highest of 0, 1 and 3
        // Only the failing input is explained on standard error, and its message names that input.
        QVERIFY(outcome.errors.contains(QLatin1String("ingresso x1: STATO VUOTO")));
    }

    void inputReplacesSavedTape()
    {
        // The saved tape holds 1s at 5000, 5001 and 7000. If any of them survived, the summary
        // would differ from the ending expected below, which shows that --input replaced the whole
        // tape.
        writeMachine(folder_->path(), QStringLiteral("m"), example, {{5000, "1"}, {5001, "1"}, {7000, "1"}});
        const Outcome outcome = run(folder_->path(), {"--input", "1001", "m.pro"});
        QCOMPARE(outcome.status, 0);
        QVERIFY2(outcome.lines.value(0).endsWith(QLatin1String("inizio=5002 fine=5003 nastro=11")),
                 qPrintable(outcome.lines.value(0)));
    }

    void inputPastTapeEndIsCut()
    {
        writeMachine(folder_->path(), QStringLiteral("m"), QStringLiteral("1,0,0,d,1\r\nfine"));
        // Forty 1s written from head 9980 would run up to cell 10019, past the last cell, 10000.
        const QString longInput(40, u'1');
        // --max-steps 0 stops before any step, so the tape summary shows the input exactly as it
        // was placed, with status 3 for the limit.
        const Outcome outcome =
            run(folder_->path(), {"--head", "9980", "--input", longInput, "--max-steps", "0", "--json", "m.pro"});
        QCOMPARE(outcome.status, 3);
        const QJsonObject result = QJsonDocument::fromJson(outcome.lines.value(0).toUtf8()).object();
        QCOMPARE(result.value("inizio").toInt(), 9980);
        QCOMPARE(result.value("fine").toInt(), 10000);
        // Only cells 9980 to 10000 keep the input: 21 characters. The other 19 are dropped without
        // error.
        QCOMPARE(result.value("nastro").toString(), QString(21, u'1'));
    }

    void blankCharacter()
    {
        writeMachine(folder_->path(), QStringLiteral("m"), example);
        // With x as the blank, the x in 1x0 sits between cells that are not blank, so it stays
        // inside the span. The 0 is now an ordinary symbol, so the span ends at 5002.
        const Outcome outcome =
            run(folder_->path(), {"--blank", "x", "--input", "1x0", "--max-steps", "0", "--json", "m.pro"});
        QCOMPARE(outcome.status, 3);
        const QJsonObject result = QJsonDocument::fromJson(outcome.lines.value(0).toUtf8()).object();
        QCOMPARE(result.value("inizio").toInt(), 5000);
        QCOMPARE(result.value("fine").toInt(), 5002);
        // celle lists one string per cell, so a blank cell inside the span appears as the blank
        // character itself.
        QCOMPARE(result.value("celle").toArray(), (QJsonArray{"1", "x", "0"}));
        QCOMPARE(result.value("passi").toInt(), 0);
    }

    // The blank is one character as EDIT writes it into a cell, also one
    // outside the Basic Multilingual Plane.
    void blankOutsideBasicPlane()
    {
        writeMachine(folder_->path(), QStringLiteral("m"), example);
        // This character takes two UTF-16 units in a QString, yet it must count as one blank and
        // one cell, keeping the span at three cells, 5000 to 5002.
        const QString turtle = QStringLiteral("\U0001F422");
        const Outcome outcome = run(folder_->path(), {"--blank", turtle, "--input", "1" + turtle + "0",
                                                      "--max-steps", "0", "--json", "m.pro"});
        QCOMPARE(outcome.status, 3);
        const QJsonObject result = QJsonDocument::fromJson(outcome.lines.value(0).toUtf8()).object();
        QCOMPARE(result.value("inizio").toInt(), 5000);
        QCOMPARE(result.value("fine").toInt(), 5002);
        QCOMPARE(result.value("celle").toArray(), (QJsonArray{"1", turtle, "0"}));
    }

    // The step limit's range is what the help says.
    void maxStepsRange_data()
    {
        QTest::addColumn<QString>("limit");
        QTest::addColumn<int>("status");
        // The example stops after 8 steps, so even the largest limit accepted ends the run at once
        // with status 0.
        QTest::newRow("10^15: taken") << "1000000000000000" << 0;
        // One past the largest limit is a usage error with status 64, and the message gives the
        // accepted range.
        QTest::newRow("10^15 + 1: refused") << "1000000000000001" << 64;
    }

    void maxStepsRange()
    {
        QFETCH(QString, limit);
        QFETCH(int, status);
        writeMachine(folder_->path(), QStringLiteral("m"), example, {{5000, "1"}, {5003, "1"}});
        const Outcome outcome = run(folder_->path(), {"--max-steps", limit, "m.pro"});
        QCOMPARE(outcome.status, status);
        if (status == 64)
            QVERIFY2(outcome.errors.contains(QLatin1String("da 0 a 1000000000000000")), qPrintable(outcome.errors));
        // The help text must state the same range as the refusal, checked for both rows.
        const Outcome help = run(folder_->path(), {"--help"});
        QVERIFY(help.lines.join(u'\n').contains(QLatin1String("da 0 a 1000000000000000")));
    }

    // Bytes 81, 8D, 8F, 90 and 9D of a tape file are the C1 control
    // characters U+0081..U+009D: escaped like every control character.
    void controlCharactersEscaped()
    {
        // Five C1 characters go in cells 5000 to 5004, and BEL (U+0007), a C0 control, in 5005, so
        // both control ranges are covered.
        const QString c1 = QStringLiteral("\u0081\u008d\u008f\u0090\u009d");
        Cells cells;
        // mid(i, 1) takes one UTF-16 unit. Here that is a whole character, because every character
        // lies in the Basic Multilingual Plane.
        for (int i = 0; i < c1.size(); ++i)
            cells.insert(5000 + i, c1.mid(i, 1));
        cells.insert(5005, QStringLiteral("\u0007"));
        writeMachine(folder_->path(), QStringLiteral("m"), example, cells);

        // In the text line each control character is escaped as \x with two lowercase hex digits,
        // inside quotes.
        const Outcome text = run(folder_->path(), {"--max-steps", "0", "m.pro"});
        QVERIFY2(text.lines.value(0).endsWith(QLatin1String("nastro=\"\\x81\\x8d\\x8f\\x90\\x9d\\x07\"")),
                 qPrintable(text.lines.value(0)));
        const Outcome json = run(folder_->path(), {"--max-steps", "0", "--json", "m.pro"});
        QVERIFY2(json.lines.value(0).contains(QLatin1String("\"nastro\":\"\\u0081\\u008d\\u008f\\u0090\\u009d\\u0007\"")),
                 qPrintable(json.lines.value(0)));
        // Parsed back, the JSON must return exactly the characters that were written to the tape.
        const QJsonObject result = QJsonDocument::fromJson(json.lines.value(0).toUtf8()).object();
        QCOMPARE(result.value("nastro").toString(), c1 + QStringLiteral("\u0007"));
    }

    // A result that cannot be written is not a success.
    void standardOutputFull_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("result line") << QStringList{"m.pro"};
        QTest::newRow("JSON and trace") << QStringList{"--json", "--trace", "m.pro"};
        QTest::newRow("help") << QStringList{"--help"};
    }

    void standardOutputFull()
    {
        QFETCH(QStringList, arguments);
        writeMachine(folder_->path(), QStringLiteral("m"), example, {{5000, "1"}, {5003, "1"}});
        // QProcess is used directly because standard output goes to a file here, not to a pipe
        // that run could read.
        QProcess process;
        process.setWorkingDirectory(folder_->path());
        // /dev/full opens normally but makes every write fail. The run must notice that its result
        // line, JSON and trace lines, or help text was not written.
        process.setStandardOutputFile(QStringLiteral("/dev/full"));
        process.start(QStringLiteral(ZELVO_RUN_PATH), arguments);
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        // A failed write to standard output must end with 74, not 0, for the result line, the
        // trace and the help alike.
        QCOMPARE(process.exitCode(), 74);
        const QString errors = QString::fromUtf8(process.readAllStandardError());
        QVERIFY2(errors.contains(QLatin1String("impossibile scrivere sullo standard output: ")), qPrintable(errors));
    }

    void traceLines()
    {
        writeMachine(folder_->path(), QStringLiteral("m"), example, {{5000, "1"}, {5003, "1"}});
        const Outcome outcome = run(folder_->path(), {"--trace", "m.pro"});
        QCOMPARE(outcome.status, 0);
        // The 8 steps give 8 trace lines, and the result line comes last.
        QCOMPARE(outcome.lines.size(), 9);
        // riga is the number of the table line holding the rule used: state 1 reading 1 is the
        // example's second line, 1,1,0,d,2.
        QCOMPARE(outcome.lines[0], "passo=1 testina=5000 S1=1 legge=1 riga=2 scrive=0 va=d S2=2");
        QCOMPARE(outcome.lines[2], "passo=3 testina=5002 S1=3 legge=0 riga=5 scrive=0 va=s S2=4");
        // A stop rule has no next state, so S2 is printed as an empty quoted word.
        QCOMPARE(outcome.lines[7], "passo=8 testina=5003 S1=3 legge=1 riga=6 scrive=1 va=stop S2=\"\"");
        QVERIFY(outcome.lines[8].startsWith(QLatin1String("esito=FINITO")));
    }

    void jsonLines()
    {
        writeMachine(folder_->path(), QStringLiteral("m"), example, {{5000, "1"}, {5003, "1"}});
        const Outcome outcome = run(folder_->path(), {"--json", "--trace", "--steps", "3", "m.pro"});
        QCOMPARE(outcome.status, 0);
        // Every line, trace and result alike, must parse on its own as one JSON object.
        QCOMPARE(outcome.lines.size(), 9);
        QList<QJsonObject> objects;
        for (const QString &line : outcome.lines) {
            QJsonParseError error;
            objects << QJsonDocument::fromJson(line.toUtf8(), &error).object();
            QCOMPARE(error.error, QJsonParseError::NoError);
        }
        // Index 3 holds step 4, taken in state 4 with the rule on the eighth table line,
        // 4,1,1,s,4.
        QCOMPARE(objects[3].value("passo").toInt(), 4);
        QCOMPARE(objects[3].value("S1").toString(), "4");
        QCOMPARE(objects[3].value("riga").toInt(), 8);
        QCOMPARE(objects[3].value("va").toString(), "s");
        const QJsonObject result = objects[8];
        QCOMPARE(result.value("esito").toString(), "FINITO");
        QCOMPARE(result.value("codice").toInt(), 0);
        QCOMPARE(result.value("informazione").toString(), "FINITO");
        QCOMPARE(result.value("stato").toString(), "");
        QCOMPARE(result.value("testina").toInt(), 5003);
        QCOMPARE(result.value("passi").toInt(), 8);
        // These are the same counts as the first results row: 8 steps, two whole presses of 3.
        QCOMPARE(result.value("contatore").toInt(), 6);
        QCOMPARE(result.value("nastro").toString(), "11");
        QCOMPARE(result.value("celle").toArray(), (QJsonArray{"1", "1"}));
    }

    void saveWritesBothFiles()
    {
        writeMachine(folder_->path(), QStringLiteral("m"), example, {{5000, "1"}, {5003, "1"}});
        QVERIFY(QDir(folder_->path()).mkdir(QStringLiteral("out")));
        // --save names the program file, and the tape goes beside it under the same name with
        // .nas. The out folder must already exist.
        const Outcome outcome = run(folder_->path(), {"--save", "out/end.pro", "m.pro"});
        QCOMPARE(outcome.status, 0);

        QFile program(folder_->filePath(QStringLiteral("out/end.pro")));
        QVERIFY(program.open(QIODevice::ReadOnly));
        QCOMPARE(program.readAll(), (example + QStringLiteral("\r\n\r\n")).toLatin1()); // LOAD adds a break, SAVE one more
        QFile tape(folder_->filePath(QStringLiteral("out/end.nas")));
        QVERIFY(tape.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = tape.readAll().split('\n');
        // The 50 tape lines each end in a line break, so split gives the 50 lines plus one empty
        // piece after the last.
        QCOMPARE(lines.size(), 51);
        QCOMPARE(lines[24].mid(199, 1), "0");     // cell 5000
        QCOMPARE(lines[25].left(4), "0110");      // cells 5001..5004
        QCOMPARE(lines[25].size(), 201);          // 200 cells and the CR

        // The saved machine loads back with its tape.
        const Outcome again = run(folder_->path(), {"--max-steps", "0", "out/end.pro"});
        // Loading end.pro must find end.nas beside it. The moved block, 1s at 5002 and 5003, comes
        // back with no step taken.
        QVERIFY2(again.lines.value(0).endsWith(QLatin1String("inizio=5002 fine=5003 nastro=11")),
                 qPrintable(again.lines.value(0)));
    }

    // A failed save says which file could not be written, and why, the
    // system's reason in Italian too.
    void saveThatFails_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("blocking");  // a folder made beforehand, or none
        QTest::addColumn<QString>("said");
        // The message gives the file that could not be written and the system's reason in Italian.
        QTest::newRow("missing folder") << "no/such/folder/end.pro" << ""
                                        << "non riuscito: no/such/folder/end.pro: file o cartella inesistente";
        // The folder made beforehand holds the tape file's name, so the message names end.nas
        // while the target given was end.pro.
        QTest::newRow("the tape's name taken by a folder") << "end.pro" << "end.nas"
                                                           << "non riuscito: end.nas: e' una cartella";
    }

    void saveThatFails()
    {
        QFETCH(QString, target);
        QFETCH(QString, blocking);
        QFETCH(QString, said);
        writeMachine(folder_->path(), QStringLiteral("m"), example, {{5000, "1"}, {5003, "1"}});
        // Only the second row needs a folder in the way.
        if (!blocking.isEmpty())
            QVERIFY(QDir(folder_->path()).mkdir(blocking));
        const Outcome outcome = run(folder_->path(), {"--save", target, "m.pro"});
        // Saving fails after the run itself, so status 73 comes together with the result line.
        QCOMPARE(outcome.status, 73);
        QCOMPARE(outcome.lines.size(), 1); // the result still comes
        // The message names the --save target as given; said then adds the file that failed and
        // why.
        QVERIFY2(outcome.errors.contains(QLatin1String("salvataggio in ") + target), qPrintable(outcome.errors));
        QVERIFY2(outcome.errors.contains(said), qPrintable(outcome.errors));
    }

    // Every row must end with status 64, no standard output, the prefix on standard error and no
    // x.pro created.
    void badUsage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("steps 0") << QStringList{"--steps", "0", "m.pro"};
        QTest::newRow("steps 11") << QStringList{"--steps", "11", "m.pro"};
        QTest::newRow("steps not a number") << QStringList{"--steps", "tre", "m.pro"};
        QTest::newRow("steps without value") << QStringList{"m.pro", "--steps"};
        QTest::newRow("negative max-steps") << QStringList{"--max-steps", "-1", "m.pro"};
        // The results rows accept heads 20 and 9984, while 15 and 9985 are refused here as usage
        // errors.
        QTest::newRow("head 15: window off the tape") << QStringList{"--head", "15", "m.pro"};
        QTest::newRow("head 9985: window off the tape") << QStringList{"--head", "9985", "m.pro"};
        // Numbers no cell or step count can hold are refused, never wrapped.
        QTest::newRow("head 2e222") << QStringList{"--head", "2e222", "m.pro"};
        QTest::newRow("head -1e300") << QStringList{"--head", "-1e300", "m.pro"};
        QTest::newRow("head nan") << QStringList{"--head", "nan", "m.pro"};
        // This is just above 2^64 (18446744073709551616), so it fits no 64-bit integer.
        QTest::newRow("head beyond 64 bits") << QStringList{"--head", "18446744073709556000", "m.pro"};
        QTest::newRow("max-steps 2e222") << QStringList{"--max-steps", "2e222", "m.pro"};
        QTest::newRow("max-steps beyond 64 bits")
            << QStringList{"--max-steps", "99999999999999999999", "m.pro"};
        QTest::newRow("steps nan") << QStringList{"--steps", "nan", "m.pro"};
        // --blank takes exactly one character, counted as a character and not as a UTF-16 unit, as
        // the two-emoji row shows.
        QTest::newRow("blank of two characters") << QStringList{"--blank", "ab", "m.pro"};
        QTest::newRow("blank of two characters outside the basic plane")
            << QStringList{"--blank", QStringLiteral("\U0001F422\U0001F422"), "m.pro"};
        QTest::newRow("unknown option") << QStringList{"--veloce", "m.pro"};
        // A switch such as --json takes no value, even one attached with =.
        QTest::newRow("value for a switch") << QStringList{"--json=si", "m.pro"};
        QTest::newRow("no program") << QStringList{"--steps", "3"};
        QTest::newRow("two programs") << QStringList{"m.pro", "m.pro"};
        // --save writes a single machine and tape, so it cannot follow two inputs.
        QTest::newRow("save with two inputs") << QStringList{"--save", "x.pro", "--input", "1", "--input", "0", "m.pro"};
        // Only known formats are accepted after --da, and --blank and --state are refused with
        // some of them.
        QTest::newRow("from an unknown format") << QStringList{"--da", "xml", "m.pro"};
        QTest::newRow("from another format with a blank") << QStringList{"--da", "yaml", "--blank", "_", "m.pro"};
        QTest::newRow("from yaml with a state") << QStringList{"--da", "yaml", "--state", "q0", "m.pro"};
        // --esporta takes a format and a file name. Here the format is the last word, so its file
        // name is missing.
        QTest::newRow("export without its file") << QStringList{"m.pro", "--esporta", "yaml"};
        QTest::newRow("export to jff") << QStringList{"--esporta", "jff", "x.pro", "m.pro"};
        QTest::newRow("export to jff, English name") << QStringList{"--export", "jff", "x.pro", "m.pro"};
        // With --from bb the program is the notation itself, and --state is refused with it.
        QTest::newRow("from bb with a state") << QStringList{"--from", "bb", "--state", "A", "1RB1LB_1LA1RZ"};
        QTest::newRow("history-steps without history") << QStringList{"--history-steps", "10", "m.pro"};
        QTest::newRow("export with cases") << QStringList{"--cases", "c.txt", "--esporta", "yaml", "x.pro", "m.pro"};
        QTest::newRow("passi without storia") << QStringList{"--passi", "10", "m.pro"};
        // --passi and --cella only go with --storia. 0 is refused, and so are 1000000001 for
        // --passi and 65 for --cella.
        QTest::newRow("passi 0") << QStringList{"--storia", "s.png", "--passi", "0", "m.pro"};
        QTest::newRow("passi beyond the limit") << QStringList{"--storia", "s.png", "--passi", "1000000001", "m.pro"};
        QTest::newRow("storia without a name") << QStringList{"--storia=", "m.pro"};
        QTest::newRow("cella without storia") << QStringList{"--cella", "8", "m.pro"};
        QTest::newRow("cella 0") << QStringList{"--storia", "s.png", "--cella", "0", "m.pro"};
        QTest::newRow("cella beyond the largest") << QStringList{"--storia", "s.png", "--cella", "65", "m.pro"};
        QTest::newRow("diagramma without a name") << QStringList{"--diagramma=", "m.pro"};
    }

    // --da: another simulator's file runs as its import in the window
    // would; the result line says what was renamed; --max-steps 0 --save
    // makes it a pair that runs alike; --esporta writes it out again.
    void importedMachines()
    {
        const QString folder = folder_->path();
        QFile morphett(folder + QStringLiteral("/inc.txt"));
        QVERIFY(morphett.open(QIODevice::WriteOnly));
        // The comment line sets the starting tape to 1011. The file's states 0 and 1 are renamed
        // when it is imported.
        morphett.write("; $INITIAL_TAPE: 1011\n0 * * r 0\n0 _ _ l 1\n1 0 1 * halt\n1 1 0 l 1\n1 _ 1 * halt\n");
        morphett.close();

        Outcome outcome = run(folder, {"--da", "morphett", "inc.txt"});
        QCOMPARE(outcome.status, 0);
        // State 0 becomes 1, the start state, so the file's own state 1 is renamed 1'. rinominati
        // lists both renamings.
        QCOMPARE(outcome.lines, QStringList{"esito=FINITO info=FINITO stato=\"\" testina=5001 passi=8 contatore=0 inizio=5000 "
                                            "fine=5003 nastro=1100 rinominati=\"stato '0' -> '1' (stato iniziale); stato '1' "
                                            "-> '1'' (il nome 1 spetta allo stato iniziale)\""});
        // In JSON the renamings come as an array at the end of the object, and --input 111
        // replaces the file's starting tape, ending as 1000.
        outcome = run(folder, {"--da", "morphett", "--json", "--input", "111", "inc.txt"});
        QCOMPARE(outcome.status, 0);
        QVERIFY2(outcome.lines.value(0).contains(QStringLiteral("\"nastro\":\"1000\"")), qPrintable(outcome.lines.value(0)));
        QVERIFY(outcome.lines.value(0).endsWith(QStringLiteral(",\"rinominati\":[\"stato '0' -> '1' (stato iniziale)\","
                                                                "\"stato '1' -> '1'' (il nome 1 spetta allo stato iniziale)\"]}")));

        // Converted to a pair, and written out as YAML: the same run.
        outcome = run(folder, {"--da", "morphett", "--max-steps", "0", "--save", "inc.pro", "--esporta", "yaml", "inc.yaml", "inc.txt"});
        // With --max-steps 0, --save and --esporta only convert, so standard error must not report
        // that the machine did not stop.
        QCOMPARE(outcome.status, 0);
        QVERIFY2(!outcome.errors.contains(QStringLiteral("non si e' fermata")), qPrintable(outcome.errors));
        // Run with _ as the blank, the saved pair must give the same 8 steps and final tape as the
        // imported file.
        outcome = run(folder, {"inc.pro", "--blank", "_"});
        QCOMPARE(outcome.status, 0);
        QVERIFY2(outcome.lines.value(0).contains(QStringLiteral(" passi=8 ")) && outcome.lines.value(0).contains(QStringLiteral(" nastro=1100")),
                 qPrintable(outcome.lines.value(0)));
        // The YAML written by --esporta imports back to the same final tape.
        outcome = run(folder, {"--da", "yaml", "inc.yaml"});
        QCOMPARE(outcome.status, 0);
        QVERIFY2(outcome.lines.value(0).contains(QStringLiteral(" nastro=1100 ")), qPrintable(outcome.lines.value(0)));

        // Graded with cases, each input imported afresh.
        QFile cases(folder + QStringLiteral("/casi.txt"));
        QVERIFY(cases.open(QIODevice::WriteOnly));
        // Each case is an input, an outcome and a tape, separated by tabs. The third expects 11
        // for input 1 where the first expects 10, so exactly one fails and the status is 1.
        cases.write("1\tFINITO\t10\n111\tFINITO\t1000\n1\tFINITO\t11\n");
        cases.close();
        // Each case imports the program again, so --input replaces the file's own starting tape.
        outcome = run(folder, {"--da", "morphett", "--cases", "casi.txt", "inc.txt"});
        QCOMPARE(outcome.status, 1);
        QVERIFY2(outcome.lines.contains(QStringLiteral("2 di 3 casi corretti")), qPrintable(outcome.lines.join(u'\n')));

        // A file that cannot be translated is unreadable, and says where.
        outcome = run(folder, {"--da", "yaml", "inc.txt"});
        // A file read in the wrong format ends with 66, and the message names the file that failed
        // to import.
        QCOMPARE(outcome.status, 66);
        QVERIFY2(outcome.errors.contains(QStringLiteral("impossibile importare il programma inc.txt: ")), qPrintable(outcome.errors));
    }

    // --max-steps 0 converts with --save or --esporta (status 0, the line
    // still says LIMITE and JSON's codice follows the status); alone it is
    // the step limit it always was.
    void conversionWithNoSteps_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("codice");
        // codice in the JSON follows the exit status: 0 when the zero-step run converts, 3 when
        // nothing else is asked.
        QTest::newRow("save") << QStringList{"--max-steps", "0", "--json", "--save", "out.pro", "m.pro"} << 0 << "\"codice\":0";
        QTest::newRow("export") << QStringList{"--max-steps", "0", "--json", "--esporta", "bb", "out.bb", "m.pro"} << 0 << "\"codice\":0";
        QTest::newRow("neither") << QStringList{"--max-steps", "0", "--json", "m.pro"} << 3 << "\"codice\":3";
    }
    void conversionWithNoSteps()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, codice);
        // No step is allowed, so whatever the table does, every row ends with the outcome LIMITE.
        writeMachine(folder_->path(), QStringLiteral("m"), QStringLiteral("1,0,1,d,2\r\n2,0,1,s,1\r\nfine"));
        const Outcome outcome = run(folder_->path(), arguments);
        QCOMPARE(outcome.status, status);
        QVERIFY2(outcome.lines.value(0).startsWith(QStringLiteral("{\"esito\":\"LIMITE\",") + codice), qPrintable(outcome.lines.value(0)));
        // The warning that the machine did not stop appears only when the status is not 0.
        QCOMPARE(outcome.errors.contains(QStringLiteral("non si e' fermata")), status != 0);
        // Saving writes the tape file next to out.pro.
        if (arguments.contains(QStringLiteral("out.pro")))
            QVERIFY(QFile::exists(folder_->filePath(QStringLiteral("out.nas"))));
    }

    // The value of an option, written as the next word, is no program file:
    // the options after it are not told apart as coming after a file.
    void optionValuesAreNoFiles_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("warned");
        QTest::newRow("--da and its format") << QStringList{"--da", "morphett", "--input", "1", "inc.txt"} << false;
        QTest::newRow("--from and its format") << QStringList{"--from", "morphett", "--input", "1", "inc.txt"} << false;
        // The one-dash form -da also takes the following word as its value.
        QTest::newRow("-da with one dash") << QStringList{"-da", "morphett", "--json", "inc.txt"} << false;
        QTest::newRow("--history-steps and its number")
            << QStringList{"--history", "s.png", "--history-steps", "5", "--da", "morphett", "inc.txt"} << false;
        // Only an option after the program file draws the warning, and the status stays 0.
        QTest::newRow("an option after the file") << QStringList{"--da", "morphett", "inc.txt", "--json"} << true;
    }
    void optionValuesAreNoFiles()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, warned);
        QFile file(folder_->filePath(QStringLiteral("inc.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The program stops after one step, so every row should end with status 0.
        file.write("; $INITIAL_TAPE: 1\n0 1 1 r halt\n");
        file.close();
        const Outcome outcome = run(folder_->path(), arguments);
        QCOMPARE(outcome.status, 0);
        // The warning names the first program file as the point after which options were seen.
        QCOMPARE(outcome.errors.contains(QStringLiteral("dopo il primo file di programma")), warned);
    }

    // The busy-beaver notation, on the command line or in a file, and
    // written back with --export.
    void busyBeaverNotation()
    {
        const QString folder = folder_->path();
        // A and B become 1 and 2. The run ends after 7 steps with four 1s across cells 4998 to
        // 5001.
        const QString line = QStringLiteral("esito=FINITO info=FINITO stato=\"\" testina=5000 passi=7 contatore=0 inizio=4998 "
                                            "fine=5001 nastro=1111 rinominati=\"stato 'A' -> '1'; stato 'B' -> '2'\"");
        Outcome outcome = run(folder, {"--from", "bb", "1RB1LB_1LA1RZ", "--export", "bb", "out.bb"});
        QCOMPARE(outcome.status, 0);
        QCOMPARE(outcome.lines, QStringList{line});
        QFile written(folder + QStringLiteral("/out.bb"));
        QVERIFY(written.open(QIODevice::ReadOnly));
        // The export is the notation followed by a newline. Reading that file back with --da bb
        // gives the identical result line.
        QCOMPARE(written.readAll(), QByteArray("1RB1LB_1LA1RZ\n"));
        outcome = run(folder, {"--da", "bb", "out.bb"});
        QCOMPARE(outcome.status, 0);
        QCOMPARE(outcome.lines, QStringList{line});

        // A mistake in the notation says where; a missing file is missing.
        outcome = run(folder, {"--da", "bb", "1RB1LB_1LA1RH"});
        // Z is accepted, but H is reported as a state that is not there, and the run ends with 66.
        QCOMPARE(outcome.status, 66);
        QVERIFY2(outcome.errors.contains(QStringLiteral("va nello stato 'H', che non c'e'")), qPrintable(outcome.errors));
        // nessuno.bb is neither valid notation nor an existing file, and the error reports the
        // missing file.
        outcome = run(folder, {"--da", "bb", "nessuno.bb"});
        QCOMPARE(outcome.status, 66);
        QVERIFY2(outcome.errors.contains(QStringLiteral("il file non esiste")), qPrintable(outcome.errors));
    }

    // A Morphett file without rules for state 0 stops at once; the message
    // names the file's states and --state, and --state runs it.
    void morphettStartStateTold()
    {
        QFile file(folder_->filePath(QStringLiteral("a.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file has states scan and back but none named 0. The run stops with status 1, and the
        // message lists the states in file order and suggests the first.
        file.write("; $INITIAL_TAPE: 11\nscan 1 1 r scan\nscan _ _ * halt\nback 1 1 l back\n");
        file.close();
        Outcome outcome = run(folder_->path(), {"--da", "morphett", "a.txt"});
        QCOMPARE(outcome.status, 1);
        QVERIFY2(outcome.errors.contains(QStringLiteral("non ha regole per lo stato 0, da cui il simulatore di Morphett comincia "
                                                        "(stati del file: scan, back): scegliere lo stato iniziale con --state, "
                                                        "per esempio --state scan")),
                 qPrintable(outcome.errors));
        // Once --state picks scan, the run finishes with status 0 and the hint about --state no
        // longer appears.
        outcome = run(folder_->path(), {"--da", "morphett", "--state", "scan", "a.txt"});
        QCOMPARE(outcome.status, 0);
        QVERIFY(!outcome.errors.contains(QStringLiteral("--state")));
    }

    // --storia and --diagramma draw before the run, which goes on as
    // without them; a picture that cannot be written ends with 73 and a
    // message, and nothing runs.
    void pictureOptions_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("file");     // the picture made, or empty
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("said");     // on standard error
        // On success the picture named in the row must exist. With both options, only the history
        // is checked.
        QTest::newRow("storia") << QStringList{"--storia", "s.png", "--passi", "20", "m.pro"} << "s.png" << 0 << "";
        QTest::newRow("storia, cells of 3") << QStringList{"--storia", "s.png", "--cella", "3", "m.pro"} << "s.png" << 0
                                            << "";
        QTest::newRow("storia as svg") << QStringList{"--storia", "s.svg", "--cella=5", "m.pro"} << "s.svg" << 0 << "";
        QTest::newRow("diagramma svg") << QStringList{"--diagramma", "d.svg", "m.pro"} << "d.svg" << 0 << "";
        QTest::newRow("diagramma png") << QStringList{"--diagramma=d.png", "m.pro"} << "d.png" << 0 << "";
        QTest::newRow("both") << QStringList{"--diagramma", "d.svg", "--storia", "s.png", "m.pro"} << "s.png" << 0
                              << "";
        // %1 is replaced with the test folder's path, so the message gives the absolute path of
        // the picture.
        QTest::newRow("storia in a missing folder") << QStringList{"--storia", "no/s.png", "m.pro"} << "" << 73
                                                    << "zelvo-run: --storia: Impossibile scrivere il file %1/no/s.png\n";
        QTest::newRow("diagramma in a missing folder")
            << QStringList{"--diagramma", "no/d.svg", "m.pro"} << "" << 73
            << "zelvo-run: --diagramma: Impossibile scrivere il file %1/no/d.svg\n";
    }

    void pictureOptions()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, file);
        QFETCH(int, status);
        QFETCH(QString, said);
        writeMachine(folder_->path(), QStringLiteral("m"), example, {{5000, "1"}, {5003, "1"}});
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));   // zelvo-run draws offscreen by itself
        // The changed environment goes only to this run, through the third parameter of run.
        const Outcome outcome = run(folder_->path(), arguments, environment);
        QCOMPARE(outcome.status, status);
        // On success standard error must be empty; on failure it must hold exactly the one
        // message.
        QCOMPARE(outcome.errors, said.isEmpty() ? QString() : said.arg(folder_->path()));
        // A picture that cannot be written stops the run before any result line.
        QCOMPARE(outcome.lines.size(), status == 0 ? 1 : 0);
        if (file.isEmpty())
            return;
        const QString path = folder_->filePath(file);
        // An SVG is checked only for its root element; any other file must load as an image.
        if (file.endsWith(QLatin1String(".svg"))) {
            QFile svg(path);
            QVERIFY(svg.open(QIODevice::ReadOnly));
            QVERIFY(svg.readAll().contains("<svg"));
        } else {
            const QImage image(path);
            QVERIFY(!image.isNull());
            if (file == QLatin1String("s.png")) {
                // The machine moves the block in 8 steps to FINITO: a row for
                // the start and each step, a column for each of the cells
                // 5000 to 5003 the head went over, each cell a square of the
                // side asked (8 unless --cella says), with the line above
                // and the legend below.
                const int cell = arguments.contains(QStringLiteral("--cella")) ? 3 : 8;
                // The image must be at least four cells wide and taller than nine cell rows plus
                // 20 pixels: with cell 8 that is at least 32 wide and over 92 high.
                QVERIFY(image.width() >= 4 * cell && image.height() > 9 * cell + 20);
                int headRows = 0;   // the head's red, one cell in each of the 9 rows (and the legend's swatch)
                // Counts pixel rows that contain the head's red at least once. The inner break
                // stops at the first red pixel, so each row counts once.
                for (int y = 0; y < image.height(); ++y) {
                    for (int x = 0; x < image.width(); ++x) {
                        if (image.pixelColor(x, y) == QColor(220, 0, 0)) {
                            ++headRows;
                            break;
                        }
                    }
                }
                // Nine cell rows of side 8 give at least 72 red rows. The legend's swatch adds a
                // few, kept under ten cells plus 20, which is 100 for side 8.
                QVERIFY2(headRows >= 9 * cell && headRows < 10 * cell + 20, qPrintable(QString::number(headRows)));
                // The PNG's Description text gives the outcome and the number of steps.
                QCOMPARE(image.text(QStringLiteral("Description")),
                         QStringLiteral("FINITO. Una riga per passo, 8 passi"));
            }
        }
    }

    void badUsage()
    {
        QFETCH(QStringList, arguments);
        // A valid machine is written first, so only the arguments can be at fault.
        writeMachine(folder_->path(), QStringLiteral("m"), example);
        const Outcome outcome = run(folder_->path(), arguments);
        QCOMPARE(outcome.status, 64);
        QVERIFY(outcome.lines.isEmpty());
        QVERIFY(outcome.errors.startsWith(QLatin1String("zelvo-run: ")));
        // x.pro is the target named in the save and export rows; a refused call must not create
        // it.
        QVERIFY(!QFile::exists(folder_->filePath(QStringLiteral("x.pro"))));
    }

    void unreadableFiles_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<int>("tapeLines");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::newRow("no program file") << "altro.pro" << 50 << QStringList{} << 66;
        // The working folder itself, given as the program, cannot be read as a table.
        QTest::newRow("a folder, not a file") << "." << 50 << QStringList{} << 66;
        QTest::newRow("no tape file") << "m.pro" << 0 << QStringList{} << 66;
        // A tape file of 10 lines, fewer than the 50 writeMachine usually writes, is refused as
        // unreadable.
        QTest::newRow("tape file of 10 lines") << "m.pro" << 10 << QStringList{} << 66;
        // With --input no tape file is read, so a missing one does not matter.
        QTest::newRow("no tape file, but an input") << "m.pro" << 0 << QStringList{"--input", "1001"} << 0;
    }

    void unreadableFiles()
    {
        QFETCH(QString, program);
        QFETCH(int, tapeLines);
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        writeMachine(folder_->path(), QStringLiteral("m"), example, {}, tapeLines);
        const Outcome outcome = run(folder_->path(), arguments << program);
        QCOMPARE(outcome.status, status);
        // Unreadable files stop the run before any result line; the row with an input prints one.
        QCOMPARE(outcome.lines.size(), status == 66 ? 0 : 1);
        if (status == 66)
            QVERIFY(outcome.errors.contains(QLatin1String("impossibile leggere")));
    }

    // Without a folder of its own the run would put its scratch file where
    // another run reads it: it stops before loading or running anything.
    void unusablePrivateFolder_data()
    {
        QTest::addColumn<QString>("tmpdir");
        QTest::newRow("missing folder") << "manca/qui";
        // m.nas is the regular file writeMachine just wrote, so TMPDIR names something that exists
        // but is not a folder.
        QTest::newRow("a file, not a folder") << "m.nas";
    }

    void unusablePrivateFolder()
    {
        QFETCH(QString, tmpdir);
        writeMachine(folder_->path(), QStringLiteral("m"), example, {{5000, "1"}, {5003, "1"}});
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // This is the path TMPDIR is set to. The error must name it, followed by the template of
        // the private folder.
        const QString wanted = folder_->filePath(tmpdir);
        environment.insert(QStringLiteral("TMPDIR"), wanted);
        // The folder's entries before the run: a refused run must create nothing, not even the
        // missing folder.
        const QStringList before = QDir(folder_->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

        const Outcome outcome = run(folder_->path(), {"m.pro"}, environment);
        QCOMPARE(outcome.status, 73);
        QVERIFY(outcome.lines.isEmpty());
        // The message shows the template as given, with its six X characters.
        QVERIFY2(outcome.errors.contains(wanted + QStringLiteral("/zelvo-run-XXXXXX: ")), qPrintable(outcome.errors));
        QCOMPARE(QDir(folder_->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    }

    // A run ended by a signal takes its private folder with it.
    void privateFolderGoesOnSignal_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGHUP") << int(SIGHUP);
        QTest::newRow("SIGQUIT") << int(SIGQUIT);
        QTest::newRow("SIGALRM") << int(SIGALRM);
        QTest::newRow("SIGUSR1") << int(SIGUSR1);
        QTest::newRow("SIGXCPU") << int(SIGXCPU);
        // SIGSEGV is sent with kill from outside, just like the other signals.
        QTest::newRow("SIGSEGV, as a crash") << int(SIGSEGV);
    }

    void privateFolderGoesOnSignal()
    {
        QFETCH(int, signal);
        // A one-rule machine that keeps head and state forever. With --passo-passo and the largest
        // limit it runs until killed.
        writeMachine(folder_->path(), QStringLiteral("m"), QStringLiteral("1,0,0,o,1\r\nfine"));
        // A TMPDIR inside the test folder lets the test watch the private folder and find it empty
        // afterwards.
        QVERIFY(QDir(folder_->path()).mkdir(QStringLiteral("tmp")));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TMPDIR"), folder_->filePath(QStringLiteral("tmp")));

        QProcess process;
        process.setWorkingDirectory(folder_->path());
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(ZELVO_RUN_PATH), {"--max-steps", "1000000000000000", "--passo-passo", "m.pro"});
        QVERIFY(process.waitForStarted());
        // The machine never stops; once its table has been parsed the run is
        // inside its steps.
        const QDir tmp(folder_->filePath(QStringLiteral("tmp")));
        // Waits up to 60 seconds until exactly one folder exists in tmp and that folder holds
        // stati.
        QTRY_VERIFY_WITH_TIMEOUT(tmp.entryList(QDir::Dirs | QDir::NoDotAndDotDot).size() == 1
                                     && QFile::exists(tmp.filePath(tmp.entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                                                                       .value(0) + QStringLiteral("/stati"))),
                                 60000);
        // POSIX kill sends the signal to the id QProcess reports, and 0 means it was sent.
        QCOMPARE(::kill(pid_t(process.processId()), signal), 0);
        QVERIFY(process.waitForFinished(60000));
        // CrashExit, with the signal number as exit code, shows the run ended by that signal
        // rather than by exiting.
        QCOMPARE(process.exitStatus(), QProcess::CrashExit);
        QCOMPARE(process.exitCode(), signal);
        // Hidden entries count too: the private folder and everything in it must be gone.
        QCOMPARE(tmp.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{});
    }

    // Grading: the same cases against a right and a wrong machine, one call.
    void gradingRightAndWrongMachine()
    {
        // giusta is the example unchanged, with no tape file because each case supplies its own.
        writeMachine(folder_->path(), QStringLiteral("giusta"), example, {}, 0);
        // Stops one cell too early: the block never touches the next one.
        QString wrong = example;
        wrong.replace(QStringLiteral("2,0,1,d,3"), QStringLiteral("2,0,1,stop"));
        writeMachine(folder_->path(), QStringLiteral("sbagliata"), wrong, {}, 0);
        writeCases(QStringLiteral("casi.txt"), "# sposta il blocco\n"
                                              "1001\tFINITO\t11\n"
                                              "\n"
                                              "10001\tFINITO\t11\r\n"
                                              "1x\tSTATO VUOTO\tx\n"
                                              "101\t*\t*\n");

        const Outcome right = run(folder_->path(), {"--cases", "casi.txt", "giusta.pro"});
        QCOMPARE(right.status, 0);
        // All four cases pass, giving status 0. They are listed in file order between a header
        // naming the machine and the score.
        QCOMPARE(right.lines, (QStringList{
                                  "macchina giusta.pro",
                                  "ok riga 2: ingresso=1001 esito=FINITO nastro=11",
                                  "ok riga 4: ingresso=10001 esito=FINITO nastro=11",
                                  "ok riga 5: ingresso=1x esito=\"STATO VUOTO\" nastro=x",
                                  "ok riga 6: ingresso=101 esito=FINITO nastro=11",
                                  "4 di 4 casi corretti",
                              }));

        const Outcome wrongRun = run(folder_->path(), {"--cases", "casi.txt", "sbagliata.pro"});
        QCOMPARE(wrongRun.status, 1);
        // With the early stop, input 1001 ends as 101 instead of 11. The expected and obtained
        // outcome and tape appear side by side.
        QCOMPARE(wrongRun.lines.value(1),
                 "ERRATO riga 2: ingresso=1001 atteso esito=FINITO nastro=11, ottenuto esito=FINITO nastro=101");
        // Row 6 accepts any outcome and tape, so it passes even for the wrong machine.
        QVERIFY2(wrongRun.lines.value(4).startsWith(QLatin1String("ok riga 6: ")), qPrintable(wrongRun.lines.value(4)));
        QCOMPARE(wrongRun.lines.value(5), "2 di 4 casi corretti");

        // Both in one call: each machine's lines, then the table of scores.
        const Outcome both = run(folder_->path(), {"--cases", "casi.txt", "giusta.pro", "sbagliata.pro"});
        // One failing machine makes the status 1.
        QCOMPARE(both.status, 1);
        QCOMPARE(both.lines.mid(0, 6), right.lines);
        QCOMPARE(both.lines.mid(6, 6), wrongRun.lines);
        // Each machine's six lines match its separate call, and the summary aligns the names in a
        // column.
        QCOMPARE(both.lines.mid(12), (QStringList{"Riepilogo:", "  giusta.pro     4 di 4", "  sbagliata.pro  2 di 4"}));
    }

    // --max-steps holds for each case; a case that reaches it is wrong.
    void gradingStepLimit()
    {
        writeMachine(folder_->path(), QStringLiteral("m"), example, {}, 0);
        // The second case has an empty input and accepts anything, yet reaching the limit of 100
        // still counts as wrong.
        writeCases(QStringLiteral("casi.txt"), "1001\tFINITO\t11\n\t*\t*\n");
        const Outcome outcome = run(folder_->path(), {"--cases", "casi.txt", "--max-steps", "100", "m.pro"});
        QCOMPARE(outcome.status, 1);
        QCOMPARE(outcome.lines.value(2),
                 "ERRATO riga 2: ingresso=\"\" atteso esito=* nastro=*, ottenuto esito=\"limite di passi\" nastro=\"\"");
        QCOMPARE(outcome.lines.value(3), "1 di 2 casi corretti");
    }

    // A machine that comes back to where it was is graded CICLO at once, not
    // after the whole step limit: a case may expect it; any other case
    // fails with it, in the lines and in JUnit.
    void gradingLoop()
    {
        // On 1 it stops; on 0 it bounces between the cell and its right
        // neighbour for ever.
        writeMachine(folder_->path(), QStringLiteral("m"), "1,1,1,stop\r\n1,0,0,d,2\r\n2,0,0,s,1\r\nfine", {}, 0);
        // Input 1 stops at once and input 0 loops. Only the case expecting CICLO passes; a star
        // does not accept CICLO.
        writeCases(QStringLiteral("casi.txt"), "1\tFINITO\t1\n0\tCICLO\t*\n0\tFINITO\t*\n0\t*\t*\n");
        const Outcome outcome = run(folder_->path(), {"--cases", "casi.txt", "--junit", "j.xml", "m.pro"});
        QCOMPARE(outcome.status, 1);
        QCOMPARE(outcome.lines, (QStringList{
                                    "macchina m.pro",
                                    "ok riga 1: ingresso=1 esito=FINITO nastro=1",
                                    "ok riga 2: ingresso=0 esito=CICLO nastro=\"\"",
                                    "ERRATO riga 3: ingresso=0 atteso esito=FINITO nastro=*, ottenuto esito=CICLO nastro=\"\"",
                                    "ERRATO riga 4: ingresso=0 atteso esito=* nastro=*, ottenuto esito=CICLO nastro=\"\"",
                                    "2 di 4 casi corretti",
                                }));
        QFile junit(folder_->filePath(QStringLiteral("j.xml")));
        QVERIFY(junit.open(QIODevice::ReadOnly));
        const QByteArray xml = junit.readAll();
        // The JUnit file records the two failing cases, with the obtained CICLO in their text.
        QVERIFY(xml.contains("failures=\"2\""));
        QVERIFY(xml.contains("ottenuto esito=CICLO"));
    }

    // A machine that cannot be read fails all its cases and the call says
    // so with the status of an unreadable file; the others are graded.
    void gradingUnreadableMachine()
    {
        writeMachine(folder_->path(), QStringLiteral("m"), example, {}, 0);
        writeCases(QStringLiteral("casi.txt"), "1001\tFINITO\t11\n");
        const Outcome outcome = run(folder_->path(), {"--cases", "casi.txt", "manca.pro", "m.pro"});
        // The missing program scores 0 of 1 and makes the overall status 66, while m.pro is still
        // graded and passes.
        QCOMPARE(outcome.status, 66);
        // The summary notes that the first program could not be read.
        QCOMPARE(outcome.lines, (QStringList{"macchina manca.pro", "0 di 1 casi corretti", "macchina m.pro",
                                             "ok riga 1: ingresso=1001 esito=FINITO nastro=11",
                                             "1 di 1 casi corretti", "Riepilogo:",
                                             "  manca.pro  0 di 1 (programma non leggibile)", "  m.pro      1 di 1"}));
        QVERIFY(outcome.errors.contains(QLatin1String("impossibile leggere il programma manca.pro")));
    }

    void gradingBadCases_data()
    {
        QTest::addColumn<QByteArray>("cases");
        QTest::addColumn<QString>("said");
        // Line numbers in the messages count comments and blank lines, as this row and the blanks
        // row show.
        QTest::newRow("two fields") << QByteArray("# casi\n1001\tFINITO\t11\n1001\tFINITO\n")
                                    << "casi.txt, riga 3: servono tre campi";
        QTest::newRow("four fields") << QByteArray("1001\tFINITO\t11\tx\n") << "casi.txt, riga 1: servono tre campi";
        // Fields are split on tabs only, so spaces leave one field.
        QTest::newRow("blanks instead of tabs") << QByteArray("\n\n1001 FINITO 11\n")
                                                << "casi.txt, riga 3: servono tre campi";
        // Outcomes must match exactly, so lowercase finito is refused, and the message lists the
        // accepted words.
        QTest::newRow("unknown outcome") << QByteArray("1001\tfinito\t11\n")
                                         << "casi.txt, riga 1: l'esito atteso e' FINITO, STATO VUOTO, CICLO o *, non finito";
        QTest::newRow("no expected tape") << QByteArray("1001\tFINITO\t\n") << "casi.txt, riga 1: manca il nastro atteso";
        // A file holding only comments and blank lines has no case and is refused.
        QTest::newRow("only comments") << QByteArray("# niente\n\n") << "nessun caso";
    }

    void gradingBadCases()
    {
        QFETCH(QByteArray, cases);
        QFETCH(QString, said);
        writeMachine(folder_->path(), QStringLiteral("m"), example, {}, 0);
        writeCases(QStringLiteral("casi.txt"), cases);
        // The cases file is checked before any machine runs.
        const Outcome outcome = run(folder_->path(), {"--cases", "casi.txt", "--junit", "out.xml", "m.pro"});
        QCOMPARE(outcome.status, 64);
        QVERIFY(outcome.lines.isEmpty());
        QVERIFY2(outcome.errors.contains(said), qPrintable(outcome.errors));
        // Because the cases file was refused, the JUnit file asked for is never written.
        QVERIFY(!QFile::exists(folder_->filePath(QStringLiteral("out.xml"))));
    }

    // The JUnit file, read back: a suite per machine, a test case per case.
    void gradingJUnit()
    {
        writeMachine(folder_->path(), QStringLiteral("giusta"), example, {}, 0);
        QString wrong = example;
        wrong.replace(QStringLiteral("2,0,1,d,3"), QStringLiteral("2,0,1,stop"));
        writeMachine(folder_->path(), QStringLiteral("sbagliata"), wrong, {}, 0);
        // Three cases for each of two machines; the wrong machine fails two of its three.
        writeCases(QStringLiteral("casi.txt"), "1001\tFINITO\t11\n10001\tFINITO\t11\n1x\tSTATO VUOTO\tx\n");
        const Outcome outcome =
            run(folder_->path(), {"--cases", "casi.txt", "--junit", "voti.xml", "giusta.pro", "sbagliata.pro"});
        QCOMPARE(outcome.status, 1);

        QFile file(folder_->filePath(QStringLiteral("voti.xml")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&file);
        QMap<QString, QString> totals;                    // attributes of <testsuites>
        QList<QMap<QString, QString>> suites;             // attributes of each <testsuite>
        QList<int> casesSeen, failuresSeen;               // <testcase> and <failure> counted
        // Only start elements count; their attributes are copied into a map so they can be
        // compared as strings.
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            QMap<QString, QString> attributes;
            for (const QXmlStreamAttribute &a : xml.attributes())
                attributes.insert(a.name().toString(), a.value().toString());
            if (xml.name() == QLatin1String("testsuites")) {
                totals = attributes;
            } else if (xml.name() == QLatin1String("testsuite")) {
                suites << attributes;
                // Each testsuite starts new counters, and every later testcase or failure is
                // counted under the latest suite.
                casesSeen << 0;
                failuresSeen << 0;
            } else if (xml.name() == QLatin1String("testcase")) {
                ++casesSeen.last();
            } else if (xml.name() == QLatin1String("failure")) {
                ++failuresSeen.last();
            }
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        // Totals over both suites: 3 + 3 tests and 0 + 2 failures.
        QCOMPARE(totals.value("tests"), "6");
        QCOMPARE(totals.value("failures"), "2");
        QCOMPARE(totals.value("errors"), "0");
        QCOMPARE(suites.size(), 2);
        QCOMPARE(suites[0].value("name"), "giusta.pro");
        QCOMPARE(suites[0].value("tests"), "3");
        QCOMPARE(suites[0].value("failures"), "0");
        QCOMPARE(suites[1].value("name"), "sbagliata.pro");
        QCOMPARE(suites[1].value("tests"), "3");
        QCOMPARE(suites[1].value("failures"), "2");
        // Counting the elements themselves checks that the tests and failures attributes match the
        // file's content.
        QCOMPARE(casesSeen, (QList<int>{3, 3}));
        QCOMPARE(failuresSeen, (QList<int>{0, 2}));
    }

    // Options that make no sense together are mistakes of use.
    void gradingUsage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // Each combination is refused with 64 and no output.
        QTest::newRow("--junit without --cases") << QStringList{"--junit", "o.xml", "m.pro"};
        // --cases brings its own inputs, so it excludes --input, --save and --trace.
        QTest::newRow("--cases with --input") << QStringList{"--cases", "casi.txt", "--input", "1", "m.pro"};
        QTest::newRow("--cases with --save") << QStringList{"--cases", "casi.txt", "--save", "x.pro", "m.pro"};
        QTest::newRow("--cases with --trace") << QStringList{"--cases", "casi.txt", "--trace", "m.pro"};
        QTest::newRow("--cases without a program") << QStringList{"--cases", "casi.txt"};
    }

    void gradingUsage()
    {
        QFETCH(QStringList, arguments);
        writeMachine(folder_->path(), QStringLiteral("m"), example, {}, 0);
        writeCases(QStringLiteral("casi.txt"), "1001\tFINITO\t11\n");
        const Outcome outcome = run(folder_->path(), arguments);
        QCOMPARE(outcome.status, 64);
        QVERIFY(outcome.lines.isEmpty());
    }

    void help()
    {
        const Outcome outcome = run(folder_->path(), {"--help"});
        QCOMPARE(outcome.status, 0);
        // The help begins with its usage line.
        QVERIFY(outcome.lines.value(0).startsWith(QLatin1String("Uso: zelvo-run")));
    }

private:
    // Writes the bytes unchanged, so CRLF endings and tab-separated fields reach the run exactly
    // as given.
    void writeCases(const QString &name, const QByteArray &text)
    {
        QFile file(folder_->filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Comparing the count written with the size catches a short write.
        QCOMPARE(file.write(text), text.size());
    }

    // Owned by the fixture and replaced in init; the last folder is removed when the test object
    // is destroyed.
    std::unique_ptr<QTemporaryDir> folder_;
};

// Builds main around the fixture without a GUI application; the pictures are drawn by zelvo-run
// itself.
QTEST_GUILESS_MAIN(TestZelvoRun)
#include "tst_zelvorun.moc"
