// zelvo-run --cases over a class's folder that holds one bad file among good
// ones: every good machine is graded, and the bad file gets its own reason.

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Moves right over the 1s and writes one more: input "11" gives "111".
const QByteArray goodTable = "1,1,1,d,1\r\n1,0,1,stop\r\nfine\r\n";
const QByteArray cases = "11\tFINITO\t111\n1\tFINITO\t11\n";

struct Outcome {
    int status = -1;
    QStringList lines;  // standard output
    QString errors;     // standard error
    bool crashed = false;
};

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return file.readAll();
}

// A shell starts zelvo-run, so that arguments may hold any bytes (a name
// that is no UTF-8); each argument is given as printf's %b takes it
// ("C\0340rlo.pro").
Outcome runInShell(const QString &folder, const QStringList &printfArguments, const QString &tmpdir)
{
    QString script = QStringLiteral("set --");
    for (const QString &argument : printfArguments)
        script += QStringLiteral(" \"$(printf '%b' '") + argument + QStringLiteral("')\"");
    script += QStringLiteral("; exec \"$ZELVO_RUN\" \"$@\"");
    QProcess process;
    process.setWorkingDirectory(folder);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ZELVO_RUN"), QStringLiteral(ZELVO_RUN_PATH));
    environment.insert(QStringLiteral("TMPDIR"), tmpdir);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script});
    Outcome outcome;
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        outcome.crashed = true;
        return outcome;
    }
    outcome.crashed = process.exitStatus() != QProcess::NormalExit;
    outcome.status = process.exitCode();
    outcome.lines = QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    outcome.errors = QString::fromUtf8(process.readAllStandardError());
    return outcome;
}

QByteArray sha256(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// The lines of a machine that gets both cases right.
QByteArray rightGrade(const char *name)
{
    return QByteArray("macchina ") + name
           + "\nok riga 1: ingresso=11 esito=FINITO nastro=111\nok riga 2: ingresso=1 esito=FINITO nastro=11\n"
             "2 di 2 casi corretti";
}

QByteArray tapeOfZeros()
{
    QByteArray bytes;
    for (int line = 0; line < 50; ++line)
        bytes += QByteArray(200, '0') + "\r\n";
    return bytes;
}

} // namespace

class TestHostileClass : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        folder_ = std::make_unique<QTemporaryDir>();
        QVERIFY(folder_->isValid());
        QVERIFY(QDir(folder_->path()).mkdir(QStringLiteral("tmp")));
    }

    // One bad file among good ones. The arguments are given to printf: the
    // bad machine's name may hold any byte. good: the lines of the good
    // machines' grades, which must all be there; said: what standard error
    // says of the bad file; status: the exit status.
    void oneBadFileAmongGoodOnes_data()
    {
        QTest::addColumn<QString>("bad");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("printed");
        QTest::addColumn<QString>("said");
        QTest::addColumn<int>("status");

        const QStringList before{"--cases", "casi.txt", "--", "a.pro"};
        QTest::newRow("huge symbol")
            << "huge" << (before + QStringList{"b.pro", "c.pro"})
            << QStringList{"macchina b.pro", "0 di 2 casi corretti", "ottenuto esito=ERRORE", "nastro_tagliato="}
            << "il nastro supera 16777216 caratteri" << 1;
        QTest::newRow("named pipe as a journal")
            << "fifo journal" << (before + QStringList{"b.pro", "c.pro"})
            << QStringList{"macchina b.pro", "0 di 2 casi corretti", "b.pro  0 di 2 (programma non leggibile)"}
            << "b.pro.giornale: e' una pipe con nome (FIFO)" << 66;
        QTest::newRow("named pipe as an undo journal")
            << "fifo undo" << (before + QStringList{"b.pro", "c.pro"})
            << QStringList{"macchina b.pro", "0 di 2 casi corretti"} << "b.pro.annulla: e' una pipe con nome (FIFO)"
            << 66;
        QTest::newRow("made-up journal")
            << "forged" << (before + QStringList{"b.pro", "c.pro"})
            << QStringList{"macchina b.pro", "0 di 2 casi corretti"}
            << "b.pro.annulla: il giornale non corrisponde ai file che ha accanto" << 66;
        QTest::newRow("name like an option, after --")
            << "option name" << (before + QStringList{"--state=X.pro", "c.pro"})
            << QStringList{"macchina --state=X.pro", "2 di 2 casi corretti"} << "" << 0;
        QTest::newRow("name that is no UTF-8")
            << "latin1 name" << (before + QStringList{"C\\0340rlo.pro", "c.pro"})
            << QStringList{"macchina \"C\\xe0rlo.pro\"", "2 di 2 casi corretti"} << "" << 0;
        QTest::newRow("device as --junit")
            << "junit device" << QStringList{"--cases", "casi.txt", "--junit", "/dev/stdout", "--", "a.pro", "c.pro"}
            << QStringList{"<testsuites name=\"zelvo-run\" tests=\"4\" failures=\"0\" errors=\"0\">"} << "" << 0;
        QTest::newRow("folder as --junit")
            << "junit folder" << QStringList{"--cases", "casi.txt", "--junit", "rapporto", "--", "a.pro", "c.pro"}
            << QStringList{} << "impossibile scrivere il file JUnit rapporto: e' una cartella" << 73;
        // In a shared folder, a link under the report's name would choose
        // the file written (a student's link to the teacher's files).
        QTest::newRow("link to a file as --junit")
            << "junit link" << QStringList{"--cases", "casi.txt", "--junit", "voti.xml", "--", "a.pro", "c.pro"}
            << QStringList{} << "impossibile scrivere il file JUnit voti.xml: e' un collegamento simbolico, non un file normale"
            << 73;
        QTest::newRow("link that leads nowhere as --junit")
            << "junit dangling" << QStringList{"--cases", "casi.txt", "--junit", "voti.xml", "--", "a.pro", "c.pro"}
            << QStringList{} << "impossibile scrivere il file JUnit voti.xml: e' un collegamento simbolico, non un file normale"
            << 73;
        // Nobody will ever take the file: refused at once, not waited on.
        QTest::newRow("named pipe nobody reads as --junit")
            << "junit fifo" << QStringList{"--cases", "casi.txt", "--junit", "voti.xml", "--", "a.pro", "c.pro"}
            << QStringList{} << "impossibile scrivere il file JUnit voti.xml: e' una pipe con nome (FIFO) che nessuno legge"
            << 73;
    }
    void oneBadFileAmongGoodOnes()
    {
        QFETCH(QString, bad);
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, printed);
        QFETCH(QString, said);
        QFETCH(int, status);
        const QString dir = folder_->path();
        writeBytes(dir + "/casi.txt", cases);
        for (const char *name : {"a", "b", "c"}) {
            writeBytes(dir + '/' + name + ".pro", goodTable);
            writeBytes(dir + '/' + name + ".nas", tapeOfZeros());
        }
        if (bad == "huge") {
            // Under the 1 MiB limit, one rule writes a symbol of about 1 MB.
            writeBytes(dir + "/b.pro", "1,1,1,d,1\r\n1,0," + QByteArray(1000000, 'x') + ",d,1\r\nfine\r\n");
        } else if (bad == "fifo journal") {
            QCOMPARE(::mkfifo(QFile::encodeName(dir + "/b.pro.giornale").constData(), 0600), 0);
        } else if (bad == "fifo undo") {
            QCOMPARE(::mkfifo(QFile::encodeName(dir + "/b.pro.annulla").constData(), 0600), 0);
        } else if (bad == "forged") {
            writeBytes(dir + "/b.pro.annulla", "Zelvo Pro: salvataggio in corso\nprogramma b.pro assente "
                                                   + sha256("x") + "\nnastro b.nas assente " + sha256("x")
                                                   + "\nfine\n");
        } else if (bad == "option name") {
            writeBytes(dir + "/--state=X.pro", goodTable);
            writeBytes(dir + "/--state=X.nas", tapeOfZeros());
        } else if (bad == "latin1 name") {
            QVERIFY(QFile::rename(dir + "/b.pro", dir + "/b.tmp"));
            QCOMPARE(::rename(QFile::encodeName(dir + "/b.tmp").constData(),
                              QFile::encodeName(dir).append("/C\xe0rlo.pro").constData()),
                     0);
        } else if (bad == "junit folder") {
            QVERIFY(QDir(dir).mkdir("rapporto"));
        } else if (bad == "junit link") {
            writeBytes(dir + "/altro.xml", "di un altro");
            QCOMPARE(::symlink("altro.xml", QFile::encodeName(dir + "/voti.xml").constData()), 0);
        } else if (bad == "junit dangling") {
            QCOMPARE(::symlink("altro.xml", QFile::encodeName(dir + "/voti.xml").constData()), 0);
        } else if (bad == "junit fifo") {
            QCOMPARE(::mkfifo(QFile::encodeName(dir + "/voti.xml").constData(), 0600), 0);
        }

        const Outcome outcome = runInShell(dir, arguments, folder_->filePath("tmp"));
        QVERIFY2(!outcome.crashed, qPrintable(outcome.errors));
        QCOMPARE(outcome.status, status);
        const QString out = outcome.lines.join(u'\n');
        // The good machines are all graded, each with both cases right.
        if (!bad.startsWith("junit")) {
            QVERIFY2(out.contains(QString::fromLatin1(rightGrade("a.pro"))), qPrintable(out));
            QVERIFY2(out.contains(QString::fromLatin1(rightGrade("c.pro"))), qPrintable(out));
        } else if (status == 0) {
            QVERIFY2(out.contains(QString::fromLatin1(rightGrade("c.pro"))), qPrintable(out));
        }
        for (const QString &line : printed)
            QVERIFY2(out.contains(line), qPrintable(line + "\n---\n" + out));
        if (!said.isEmpty())
            QVERIFY2(outcome.errors.contains(said), qPrintable(outcome.errors));
        // The bad file itself is left as it was.
        if (bad == "forged")
            QCOMPARE(readBytes(dir + "/b.pro"), goodTable);
        QCOMPARE(QDir(folder_->filePath("tmp")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{});
        // Nothing written through a link: its target keeps its bytes, or
        // is not made.
        if (bad == "junit link")
            QCOMPARE(readBytes(dir + "/altro.xml"), QByteArray("di un altro"));
        if (bad == "junit dangling")
            QVERIFY(!QFile::exists(dir + "/altro.xml"));
        if (bad == "latin1 name")
            QCOMPARE(::unlink(QFile::encodeName(dir).append("/C\xe0rlo.pro").constData()), 0);
    }

    // A named pipe someone reads gets the whole report.
    void junitIntoANamedPipe()
    {
        const QString dir = folder_->path();
        writeBytes(dir + "/casi.txt", cases);
        writeBytes(dir + "/a.pro", goodTable);
        writeBytes(dir + "/a.nas", tapeOfZeros());
        QCOMPARE(::mkfifo(QFile::encodeName(dir + "/voti.xml").constData(), 0600), 0);
        QProcess reader;
        reader.setWorkingDirectory(dir);
        reader.start(QStringLiteral("cat"), {QStringLiteral("voti.xml")});
        QVERIFY(reader.waitForStarted());
        // cat waits in its open until zelvo-run opens the pipe for writing;
        // give it the time to get there.
        QTest::qWait(300);
        const Outcome outcome =
            runInShell(dir, {"--cases", "casi.txt", "--junit", "voti.xml", "--", "a.pro"}, folder_->filePath("tmp"));
        QVERIFY(reader.waitForFinished(30000));
        QCOMPARE(outcome.status, 0);
        const QByteArray report = reader.readAllStandardOutput();
        QVERIFY2(report.contains("<testsuites name=\"zelvo-run\" tests=\"2\" failures=\"0\" errors=\"0\">"), report);
        QVERIFY2(report.trimmed().endsWith("</testsuites>"), report);
    }

    // A cases file that is a named pipe is refused at once, by its name.
    void namedPipeAsCasesFile()
    {
        const QString dir = folder_->path();
        writeBytes(dir + "/a.pro", goodTable);
        QCOMPARE(::mkfifo(QFile::encodeName(dir + "/casi.txt").constData(), 0600), 0);
        const Outcome outcome = runInShell(dir, {"--cases", "casi.txt", "--", "a.pro"}, folder_->filePath("tmp"));
        QVERIFY(!outcome.crashed);
        QCOMPARE(outcome.status, 66);
        QVERIFY2(outcome.errors.contains("impossibile leggere il file dei casi casi.txt: e' una pipe con nome (FIFO)"),
                 qPrintable(outcome.errors));
    }

    // Without "--", a file named like an option after the first program
    // file is still read as an option, but never silently.
    void optionLikeArgumentsAfterAProgramAreTold()
    {
        const QString dir = folder_->path();
        writeBytes(dir + "/casi.txt", cases);
        writeBytes(dir + "/a.pro", goodTable);
        writeBytes(dir + "/--state=X.pro", goodTable);
        const Outcome outcome =
            runInShell(dir, {"--cases", "casi.txt", "a.pro", "--state=X.pro"}, folder_->filePath("tmp"));
        QVERIFY2(outcome.errors.contains("l'argomento --state=X.pro dopo il primo file di programma e' letto come "
                                         "un'opzione"),
                 qPrintable(outcome.errors));
        // Options before the first program file are as usual.
        const Outcome quiet = runInShell(dir, {"--max-steps", "100", "--cases", "casi.txt", "a.pro"},
                                         folder_->filePath("tmp"));
        QVERIFY2(!quiet.errors.contains("l'argomento"), qPrintable(quiet.errors));
    }

    // An unknown option is named as it was typed, dash included.
    void unknownOptionKeepsItsDash_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("said");
        QTest::newRow("one dash") << "-x.pro" << "opzione sconosciuta: -x.pro";
        QTest::newRow("two dashes") << "--veloce" << "opzione sconosciuta: --veloce";
        QTest::newRow("two dashes and a value") << "--veloce=si" << "opzione sconosciuta: --veloce";
    }
    void unknownOptionKeepsItsDash()
    {
        QFETCH(QString, argument);
        QFETCH(QString, said);
        const Outcome outcome = runInShell(folder_->path(), {argument, "a.pro"}, folder_->filePath("tmp"));
        QCOMPARE(outcome.status, 64);
        QVERIFY2(outcome.errors.contains(said + u'\n'), qPrintable(outcome.errors));
    }

    // A reader of standard output that goes away (zelvo-run --trace | head
    // -1) ends the run as a failed write, and the private folder goes.
    void closedPipeIsAFailedWrite()
    {
        const QString dir = folder_->path();
        writeBytes(dir + "/m.pro", "1,0,0,o,1\r\nfine\r\n");
        writeBytes(dir + "/m.nas", tapeOfZeros());
        QProcess process;
        process.setWorkingDirectory(dir);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ZELVO_RUN"), QStringLiteral(ZELVO_RUN_PATH));
        environment.insert(QStringLiteral("TMPDIR"), folder_->filePath("tmp"));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral("/bin/bash"),
                      {QStringLiteral("-c"), QStringLiteral("\"$ZELVO_RUN\" --trace --passo-passo m.pro | head -1 "
                                                            ">/dev/null; echo \"${PIPESTATUS[0]}\"")});
        QVERIFY(process.waitForFinished(120000));
        QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()).trimmed(), QStringLiteral("74"));
        QVERIFY(QString::fromUtf8(process.readAllStandardError()).contains("impossibile scrivere sullo standard output"));
        QCOMPARE(QDir(folder_->filePath("tmp")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{});
    }

private:
    std::unique_ptr<QTemporaryDir> folder_;
};

QTEST_GUILESS_MAIN(TestHostileClass)
#include "tst_hostileclass.moc"
