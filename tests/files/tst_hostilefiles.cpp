// LOAD, SAVE and RUN among files that are not what they seem: named pipes,
// links and folders under the names of machine files or their scratch
// files, journals made up by someone else, names that are not UTF-8, and
// saves of one pair running side by side.

#include "machinefixture.h"
#include "pairfiles.h"
#include "files/safefile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

#include <fcntl.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace zelvo;
using namespace zelvo::test;

namespace {

void makeFifo(const QString &path)
{
    QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
}

void makeLink(const QString &target, const QString &path)
{
    QCOMPARE(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()), 0);
}

mode_t modeOf(const QString &path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return 0;
    return status.st_mode & 07777;
}

QByteArray sha256(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// A journal as a save writes it, with the words and checksums given.
QByteArray journal(const QByteArray &programName, const char *programWord, const QByteArray &programSum,
                   const QByteArray &tapeName, const char *tapeWord, const QByteArray &tapeSum)
{
    return "Zelvo Pro: salvataggio in corso\nprogramma " + programName + ' ' + programWord + ' ' + programSum
           + "\nnastro " + tapeName + ' ' + tapeWord + ' ' + tapeSum + "\nfine\n";
}

const QByteArray aliceProgram = "1,0,1,stop\r\nfine\r\n";

} // namespace

class TestHostileFiles : public QObject {
    Q_OBJECT

private slots:
    // ---- A named pipe is written into without waiting past a bound --------------------------

    // What the reader at the other end does: nobody there, someone who
    // never reads, someone who leaves midway, someone who reads it all.
    // The write never waits for ever, and a reader who leaves makes it fail
    // instead of ending the process with SIGPIPE.
    void pipeWriteNeverHangs_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<int>("waitMs");
        QTest::addColumn<QString>("reason");  // empty: all written
        QTest::newRow("nobody reads") << "none" << 10000 << "e' una pipe con nome (FIFO) che nessuno legge";
        QTest::newRow("reader takes nothing")
            << "stalled" << 300 << "chi legge la pipe con nome non ha preso il file in 0.3 secondi";
        QTest::newRow("reader leaves midway") << "leaves" << 10000 << QString::fromLocal8Bit(std::strerror(EPIPE));
        QTest::newRow("reader takes it all") << "reads" << 10000 << "";
    }
    void pipeWriteNeverHangs()
    {
        QFETCH(QString, reader);
        QFETCH(int, waitMs);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("voti.xml"));
        makeFifo(path);
        // More than a pipe holds, so that the reader's part matters.
        const QByteArray bytes = QByteArray("<testcase/>\n").repeated(100000);
        int fd = -1;
        if (reader != "none") {
            fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
            QVERIFY(fd >= 0);
        }
        // Reads until it has want bytes (or gives up after a while): before
        // the writer comes, and between its writes, there is nothing yet.
        QByteArray received;
        const auto take = [&](qsizetype want) {
            char buffer[65536];
            for (int idle = 0; received.size() < want && idle < 20000;) {
                const ssize_t n = ::read(fd, buffer, std::min<std::size_t>(sizeof buffer, want - received.size()));
                if (n > 0) {
                    received.append(buffer, n);
                    idle = 0;
                } else {
                    ++idle;
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
            }
        };
        std::thread other([&] {
            if (reader == "leaves") {
                take(1);
                ::close(fd);
            } else if (reader == "reads") {
                take(bytes.size());
                ::close(fd);
            }
        });
        FileProblem problem;
        const bool ok = writeIntoPipe(path, bytes, waitMs, &problem);
        other.join();
        if (reader == "stalled")
            ::close(fd);
        QCOMPARE(problem.reason, reason);
        QCOMPARE(ok, reason.isEmpty());
        if (ok)
            QCOMPARE(received, bytes);
    }

    // ---- Only regular files are opened, and never waited on -------------------------------------

    // Something that is not a machine file under the name of one of the
    // pair or of the pair's journals: LOAD returns at once, refuses it with
    // a reason that says what it is, and names it.
    void loadRefusesWhatIsNoFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<LoadOutcome::Failure>("failure");
        QTest::addColumn<QString>("reason");
        using F = LoadOutcome::Failure;
        const QString fifo = QStringLiteral("pipe con nome (FIFO)");
        QTest::newRow("program is a named pipe") << "m.pro" << "fifo" << F::ProgramNotValid << fifo;
        QTest::newRow("tape is a named pipe") << "m.nas" << "fifo" << F::TapeNotValid << fifo;
        QTest::newRow("journal is a named pipe") << "m.pro.giornale" << "fifo" << F::InterruptedSave << fifo;
        QTest::newRow("undo journal is a named pipe") << "m.pro.annulla" << "fifo" << F::InterruptedSave << fifo;
        QTest::newRow("program is a device") << "m.pro" << "device" << F::ProgramNotValid
                                             << QStringLiteral("dispositivo");
        QTest::newRow("program is a folder") << "m.pro" << "folder" << F::ProgramNotValid
                                             << QStringLiteral("cartella");
        QTest::newRow("program is a link to itself") << "m.pro" << "loop" << F::ProgramNotFound
                                                     << QString::fromLocal8Bit(std::strerror(ELOOP));
        QTest::newRow("program over 1 MiB") << "m.pro" << "big" << F::ProgramNotValid
                                            << QStringLiteral("troppo grande");
        QTest::newRow("tape holds a NUL byte") << "m.nas" << "nul" << F::TapeNotValid
                                               << QStringLiteral("non e' un file di testo");
        QTest::newRow("journal is a link") << "m.pro.giornale" << "link" << F::InterruptedSave
                                           << QStringLiteral("collegamento simbolico");
    }
    void loadRefusesWhatIsNoFile()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(LoadOutcome::Failure, failure);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        writeBytes(dir.filePath("m.pro"), aliceProgram);
        writeBytes(dir.filePath("m.nas"), uniformTape('1'));
        writeBytes(dir.filePath("altro.txt"), "altro");
        const QString path = dir.filePath(name);
        QFile::remove(path);
        if (kind == "fifo")
            makeFifo(path);
        else if (kind == "device")
            makeLink(QStringLiteral("/dev/zero"), path);
        else if (kind == "folder")
            QVERIFY(QDir(dir.path()).mkdir(name));
        else if (kind == "loop")
            makeLink(name, path);
        else if (kind == "big")
            writeBytes(path, QByteArray(1024 * 1024 + 1, 'a'));
        else if (kind == "nul")
            writeBytes(path, QByteArray(100, '\0'));
        else if (kind == "link")
            makeLink(dir.filePath("altro.txt"), path);
        const QStringList before = entries(dir.path());

        StartedForm m;
        const LoadOutcome outcome = m.form.loadMachine(dir.filePath("m.pro"));
        QCOMPARE(outcome.failure, failure);
        QCOMPARE(outcome.file, path);
        QVERIFY2(outcome.reason.contains(reason), qPrintable(outcome.reason));
        // Nothing was removed or replaced.
        QCOMPARE(entries(dir.path()), before);
        QCOMPARE(readBytes(dir.filePath("altro.txt")), QByteArray("altro"));
    }

    // SAVE beside a named pipe under the pair's journal name returns at once
    // and keeps the old pair.
    void saveBesideANamedPipeJournal()
    {
        QTemporaryDir dir;
        writeBytes(dir.filePath("m.pro"), aliceProgram);
        writeBytes(dir.filePath("m.nas"), uniformTape('1'));
        makeFifo(dir.filePath("m.pro.giornale"));
        StartedForm m;
        m.form.Text2 = QStringLiteral("2,0,0,stop");
        const SaveOutcome outcome = m.form.saveMachine(dir.filePath("m.pro"));
        QCOMPARE(outcome.failure, SaveOutcome::Failure::WriteFailed);
        QCOMPARE(outcome.file, dir.filePath("m.pro.giornale"));
        QVERIFY2(outcome.reason.contains(QStringLiteral("FIFO")), qPrintable(outcome.reason));
        QCOMPARE(readBytes(dir.filePath("m.pro")), aliceProgram);
    }

    // Links planted under the scratch names of a save (the new files, the
    // old files' second names, the journal's name, the lock) never carry a
    // write elsewhere: the file they point to stays as it was.
    void saveNeverWritesThroughALink_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("new program") << "m.pro.nuovo";
        QTest::newRow("new tape") << "m.nas.nuovo";
        QTest::newRow("second name of the program") << "m.pro.vecchio";
        QTest::newRow("lock") << "m.pro.blocco";
    }
    void saveNeverWritesThroughALink()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        QTemporaryDir elsewhere;
        const QString victim = elsewhere.filePath("vittima.txt");
        writeBytes(victim, "da non toccare");
        writeBytes(dir.filePath("m.pro"), aliceProgram);
        writeBytes(dir.filePath("m.nas"), uniformTape('1'));
        makeLink(victim, dir.filePath(name));
        StartedForm m;
        m.form.Text2 = QStringLiteral("2,0,0,stop");
        const SaveOutcome outcome = m.form.saveMachine(dir.filePath("m.pro"));
        QVERIFY2(outcome.ok(), qPrintable(outcome.file + ": " + outcome.reason));
        QCOMPARE(readBytes(victim), QByteArray("da non toccare"));
        QCOMPARE(readBytes(dir.filePath("m.pro")), QByteArray("2,0,0,stop\r\n"));
        QCOMPARE(entries(dir.path()), (QStringList{"m.nas", "m.pro"}));
    }

    // RUN's scratch file "stati" is never written through a link, and a
    // named pipe in its place fails the press instead of blocking it.
    void runNeverWritesThroughItsScratchFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("link to another file") << "link";
        QTest::newRow("link to a missing file") << "dangling";
        QTest::newRow("named pipe") << "fifo";
    }
    void runNeverWritesThroughItsScratchFile()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString victim = dir.filePath("vittima.txt");
        const QString scratch = dir.filePath("stati");
        if (kind == "link") {
            writeBytes(victim, "da non toccare");
            makeLink(victim, scratch);
        } else if (kind == "dangling") {
            makeLink(victim, scratch);
        } else {
            makeFifo(scratch);
        }
        Environment environment = Environment::system();
        environment.scratchFolder = dir.path();
        StartedForm m(environment);
        m.form.Text2 = QStringLiteral("1,0,1,stop\r\nfine");
        m.form.Command1_Click();
        QCOMPARE(m.form.Text5, QString());  // the press failed before any step
        QCOMPARE(m.ui.messages.size(), 1);
        QCOMPARE(readBytes(victim), kind == "link" ? QByteArray("da non toccare") : QByteArray("<missing>"));
    }

    // ---- Saves keep what they replace --------------------------------------------------------------

    // The new files take the permissions of the ones they replace; a new
    // pair gets the usual ones.
    void saveKeepsModes_data()
    {
        QTest::addColumn<int>("programMode");
        QTest::addColumn<int>("tapeMode");
        QTest::newRow("private program, group-readable tape") << 0600 << 0640;
        QTest::newRow("group-writable program, private tape") << 0660 << 0600;
        QTest::newRow("read-only pair") << 0444 << 0400;
        QTest::newRow("no pair before") << -1 << -1;
    }
    void saveKeepsModes()
    {
        QFETCH(int, programMode);
        QFETCH(int, tapeMode);
        QTemporaryDir dir;
        const QString program = dir.filePath("somma.pro");
        const QString tape = dir.filePath("somma.nas");
        if (programMode >= 0) {
            writeBytes(program, aliceProgram);
            writeBytes(tape, uniformTape('1'));
            QCOMPARE(::chmod(QFile::encodeName(program).constData(), mode_t(programMode)), 0);
            QCOMPARE(::chmod(QFile::encodeName(tape).constData(), mode_t(tapeMode)), 0);
        }
        const mode_t mask = ::umask(0);
        ::umask(mask);
        StartedForm m;
        m.form.Text2 = QStringLiteral("2,0,0,stop");
        const SaveOutcome outcome = m.form.saveMachine(program);
        QVERIFY2(outcome.ok(), qPrintable(outcome.file + ": " + outcome.reason));
        QCOMPARE(readBytes(program), QByteArray("2,0,0,stop\r\n"));
        QCOMPARE(int(modeOf(program)), programMode >= 0 ? programMode : int(0666 & ~mask));
        QCOMPARE(int(modeOf(tape)), tapeMode >= 0 ? tapeMode : int(0666 & ~mask));
        QCOMPARE(entries(dir.path()), (QStringList{"somma.nas", "somma.pro"}));
    }

    // Saves of one pair from several threads at once: each goes through or
    // fails with its reason, and after every round the pair on disk is the
    // program and the tape of one and the same save, with no file of a save
    // left beside it.
    void concurrentSavesNeverMix()
    {
        QTemporaryDir dir;
        const QString program = dir.filePath("m.pro");
        constexpr int writers = 6;
        constexpr int rounds = 8;
        for (int round = 0; round < rounds; ++round) {
            QSemaphore ready;
            QSemaphore go;
            QList<SaveOutcome> outcomes(writers);
            QList<QThread *> threads;
            for (int w = 0; w < writers; ++w) {
                threads.append(QThread::create([&, w] {
                    FakeUi ui;
                    Form1 form(ui);
                    form.Form_Load();
                    form.Text2 = QStringLiteral("%1,0,0,stop").arg(w);
                    for (int cell = 1; cell <= Tape::lastCell; ++cell)
                        form.tape.set(cell, QString::number(w));
                    form.RefreshTapeWindow();
                    ready.release();
                    go.acquire();
                    outcomes[w] = form.saveMachine(program);
                }));
                threads.last()->start();
            }
            ready.acquire(writers);
            go.release(writers);
            for (QThread *thread : threads) {
                QVERIFY(thread->wait(60000));
                delete thread;
            }
            int saved = 0;
            for (const SaveOutcome &outcome : outcomes) {
                if (outcome.ok()) {
                    ++saved;
                } else {
                    QCOMPARE(outcome.failure, SaveOutcome::Failure::WriteFailed);
                    QVERIFY(!outcome.reason.isEmpty());
                }
            }
            QVERIFY(saved >= 1);
            const QByteArray programBytes = readBytes(program);
            QCOMPARE(programBytes.size(), 12);
            const char writer = programBytes.at(0);
            QCOMPARE(readBytes(dir.filePath("m.nas")), uniformTape(writer));
            QCOMPARE(entries(dir.path()), (QStringList{"m.nas", "m.pro"}));
        }
    }

    // ---- Journals made up by someone else ------------------------------------------------------

    // A journal beside alice's pair that is not the journal of a save of
    // it: LOAD refuses it, says why, and neither removes nor replaces a file;
    // the journal itself stays for someone to look at.
    void madeUpJournalsAreRefused_data()
    {
        QTest::addColumn<QString>("journalName");
        QTest::addColumn<QByteArray>("journalBytes");
        QTest::addColumn<QString>("newProgram");  // written as alice.pro.nuovo when not empty
        QTest::addColumn<QString>("reason");

        const QByteArray tape = uniformTape('1');
        const QByteArray anySum = sha256("qualcosa");
        const QString notThisPair = QStringLiteral("nomina file che non sono di questa coppia");
        const QString notTheseFiles = QStringLiteral("non corrisponde ai file che ha accanto");
        QTest::newRow("undo journal: neither file was there")
            << "alice.pro.annulla" << journal("alice.pro", "assente", anySum, "alice.nas", "assente", anySum)
            << "" << notTheseFiles;
        QTest::newRow("undo journal names another pair")
            << "alice.pro.annulla" << journal("bob.pro", "assente", anySum, "bob.nas", "assente", anySum) << ""
            << notThisPair;
        QTest::newRow("undo journal names a file in the folder above")
            << "alice.pro.annulla"
            << journal("..%2Fbob.pro", "assente", anySum, "alice.nas", "assente", anySum) << "" << notThisPair;
        QTest::newRow("journal names another pair")
            << "alice.pro.giornale" << journal("bob.pro", "presente", anySum, "bob.nas", "presente", anySum)
            << "" << notThisPair;
        QTest::newRow("journal whose new program is not the one it names")
            << "alice.pro.giornale"
            << journal("alice.pro", "presente", anySum, "alice.nas", "presente", sha256(tape)) << "2,0,0,stop\r\n"
            << notTheseFiles;
        QTest::newRow("journal whose new program would replace a file that is not the old one")
            << "alice.pro.giornale"
            << journal("alice.pro", "presente", sha256("2,0,0,stop\r\n"), "alice.nas", "presente", sha256(tape))
            << "2,0,0,stop\r\n" << notTheseFiles;
        QTest::newRow("journal without checksums")
            << "alice.pro.giornale"
            << QByteArray("Zelvo Pro: salvataggio in corso\nprogramma alice.pro assente\n"
                          "nastro alice.nas assente\nfine\n")
            << "" << notTheseFiles;
    }
    void madeUpJournalsAreRefused()
    {
        QFETCH(QString, journalName);
        QFETCH(QByteArray, journalBytes);
        QFETCH(QString, newProgram);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("classe"));
        const QString folder = dir.filePath("classe");
        writeBytes(folder + "/alice.pro", aliceProgram);
        writeBytes(folder + "/alice.nas", uniformTape('1'));
        writeBytes(folder + "/bob.pro", "bob\r\n");
        writeBytes(folder + "/bob.nas", uniformTape('2'));
        writeBytes(dir.filePath("bob.pro"), "bob sopra\r\n");
        writeBytes(folder + '/' + journalName, journalBytes);
        if (!newProgram.isEmpty())
            writeBytes(folder + "/alice.pro.nuovo", newProgram.toLatin1());
        const QStringList before = entries(folder);

        for (const bool save : {false, true}) {
            StartedForm m;
            if (save) {
                m.form.Text2 = QStringLiteral("3,0,0,stop");
                const SaveOutcome outcome = m.form.saveMachine(folder + "/alice.pro");
                QCOMPARE(outcome.failure, SaveOutcome::Failure::WriteFailed);
                QCOMPARE(outcome.file, folder + '/' + journalName);
                QVERIFY2(outcome.reason.contains(reason), qPrintable(outcome.reason));
            } else {
                const LoadOutcome outcome = m.form.loadMachine(folder + "/alice.pro");
                QCOMPARE(outcome.failure, LoadOutcome::Failure::InterruptedSave);
                QCOMPARE(outcome.file, folder + '/' + journalName);
                QVERIFY2(outcome.reason.contains(reason), qPrintable(outcome.reason));
            }
            QCOMPARE(entries(folder), before);
            QCOMPARE(readBytes(folder + "/alice.pro"), aliceProgram);
            QCOMPARE(readBytes(folder + "/alice.nas"), uniformTape('1'));
            QCOMPARE(readBytes(folder + "/bob.pro"), QByteArray("bob\r\n"));
            QCOMPARE(readBytes(folder + "/bob.nas"), uniformTape('2'));
            QCOMPARE(readBytes(dir.filePath("bob.pro")), QByteArray("bob sopra\r\n"));
            QCOMPARE(readBytes(folder + '/' + journalName), journalBytes);
        }
    }

    // ---- What a run and a save may hold -----------------------------------------------------------

    // A rule that writes a symbol of a mebibyte: past 16777216 characters on
    // the tape the run ends as an error of its own, in the window with its
    // message, in a batch of presses as its outcome.
    void tapeTooLongEndsTheRun()
    {
        const QString table = QStringLiteral("1,0,") + QString(1 << 20, u'x') + QStringLiteral(",d,1\r\nfine");
        StartedForm batch;
        batch.form.Text2 = table;
        const RunOutcome outcome = batch.form.runPresses(100, {});
        QCOMPARE(outcome.end, RunEnd::TapeTooLong);
        QVERIFY(batch.form.tape.textLength() > Tape::textLimit);
        QCOMPARE(batch.ui.messages.size(), 1);
        QCOMPARE(batch.ui.messages.first().prompt,
                 QStringLiteral("Il nastro supera 16777216 caratteri in tutto: una regola scrive simboli troppo "
                                "lunghi. Esecuzione fermata"));

        // Pressed in the window, ten steps a press: the second press goes
        // past the bound and says so.
        StartedForm window;
        window.form.Text2 = table;
        window.form.HScroll2_Change(10);
        window.form.Command1_Click();
        QVERIFY(window.ui.messages.isEmpty());
        window.form.Command1_Click();
        QCOMPARE(window.ui.messages.size(), 1);
        QCOMPARE(window.ui.messages.first().prompt, tapeTooLongPrompt);
        QCOMPARE(window.ui.messages.first().title, QStringLiteral("ERRORE"));
        // The tape stays past the bound: the next press refuses again.
        window.form.Command1_Click();
        QCOMPARE(window.ui.messages.size(), 2);
        QCOMPARE(window.ui.messages.last().prompt, tapeTooLongPrompt);

        // At speed, the run stops at the step that goes past the bound.
        StartedForm speed;
        speed.form.Text2 = table;
        speed.form.Velocita_Click();
        int steps = 0;
        while (speed.form.runAtSpeedStep() && steps < 100)
            ++steps;
        QCOMPARE(steps, 15);
        QCOMPARE(speed.ui.messages.size(), 1);
        QCOMPARE(speed.ui.messages.first().prompt, tapeTooLongPrompt);
        QCOMPARE(speed.form.Velocita, QStringLiteral("Esegui a &velocità scelta"));
    }

    // A save that would write a file LOAD refuses as too large writes
    // nothing, keeps the old pair, and says which file and why.
    void saveRefusesWhatLoadWouldRefuse_data()
    {
        QTest::addColumn<bool>("bigTable");
        QTest::newRow("tape of 50 MB") << false;
        QTest::newRow("table over 1 MiB") << true;
    }
    void saveRefusesWhatLoadWouldRefuse()
    {
        QFETCH(bool, bigTable);
        QTemporaryDir dir;
        writeBytes(dir.filePath("m.pro"), aliceProgram);
        writeBytes(dir.filePath("m.nas"), uniformTape('1'));
        StartedForm m;
        if (bigTable) {
            m.form.Text2 = QString(1 << 20, u'a');
        } else {
            const QString symbol(10000, u's');
            for (int cell = 1; cell <= 5000; ++cell)
                m.form.tape.set(cell, symbol);
        }
        m.ui.saveAnswers.append(dir.filePath("m.pro"));
        m.form.Command5_Click();
        QCOMPARE(m.form.Text5, QStringLiteral("File troppo grande per LOAD: non salvato"));
        const SaveOutcome outcome = m.form.saveMachine(dir.filePath("m.pro"));
        QCOMPARE(outcome.failure, SaveOutcome::Failure::TooLarge);
        QCOMPARE(outcome.file, dir.filePath(bigTable ? "m.pro" : "m.nas"));
        QVERIFY2(outcome.reason.contains(bigTable ? "1048576" : "4194304"), qPrintable(outcome.reason));
        QCOMPARE(readBytes(dir.filePath("m.pro")), aliceProgram);
        QCOMPARE(readBytes(dir.filePath("m.nas")), uniformTape('1'));
        QCOMPARE(entries(dir.path()), (QStringList{"m.nas", "m.pro"}));
    }

    // ---- Names that are not UTF-8 ------------------------------------------------------------------

    // A pair whose name holds a byte that is no UTF-8 ("C\xe0rlo.pro", from
    // an archive made on Windows) saves and loads under that very name.
    void namesThatAreNotUtf8()
    {
        QTemporaryDir dir;
        const QByteArray folder = QFile::encodeName(dir.path());
        const QString program = pathFromBytes(folder + "/C\xe0rlo.pro");
        QCOMPARE(pathBytes(program), folder + "/C\xe0rlo.pro");
        {
            StartedForm m;
            m.form.Text2 = QStringLiteral("2,0,0,stop");
            const SaveOutcome outcome = m.form.saveMachine(program);
            QVERIFY2(outcome.ok(), qPrintable(outcome.reason));
        }
        QCOMPARE(::access(folder + "/C\xe0rlo.pro", R_OK), 0);
        QCOMPARE(::access(folder + "/C\xe0rlo.nas", R_OK), 0);
        StartedForm m;
        const LoadOutcome outcome = m.form.loadMachine(program);
        QVERIFY2(outcome.ok(), qPrintable(outcome.reason));
        QCOMPARE(m.form.Text2, QStringLiteral("2,0,0,stop\r\n"));
        // The temporary folder cannot remove names it cannot decode.
        for (const char *name : {"/C\xe0rlo.pro", "/C\xe0rlo.nas"})
            QCOMPARE(::unlink(folder + name), 0);
    }

    // Names as bytes and back: valid UTF-8 is decoded as usual, any other
    // byte is kept, and every name comes back byte for byte.
    void nameBytesRoundTrip_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("ASCII") << QByteArray("/tmp/a.pro") << QStringLiteral("/tmp/a.pro");
        QTest::newRow("UTF-8") << QByteArray("Carlo\xc3\xa0.pro") << QStringLiteral("Carlo\u00e0.pro");
        QTest::newRow("Latin-1 byte") << QByteArray("C\xe0rlo.pro") << QString::fromUtf16(u"C\xdce0rlo.pro");
        QTest::newRow("cut sequence at the end") << QByteArray("a\xc3") << QString::fromUtf16(u"a\xdcc3");
        QTest::newRow("overlong slash") << QByteArray("\xc0\xaf") << QString::fromUtf16(u"\xdcc0\xdcaf");
        QTest::newRow("encoded surrogate") << QByteArray("\xed\xb3\xa0") << QString::fromUtf16(u"\xdced\xdcb3\xdca0");
        QTest::newRow("four-byte character") << QByteArray("\xf0\x9f\x98\x80") << QStringLiteral("\U0001F600");
    }
    void nameBytesRoundTrip()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(pathFromBytes(bytes), text);
        QCOMPARE(pathBytes(text), bytes);
    }
};

QTEST_GUILESS_MAIN(TestHostileFiles)
#include "tst_hostilefiles.moc"
