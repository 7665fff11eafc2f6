#include "machinefixture.h"
#include "pairfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace zelvo;
using namespace zelvo::test;

namespace {

const QString filterText = QStringLiteral("File programma (*.pro) ");
const QString notFound = QStringLiteral("File non trovato");
const QString notValid = QStringLiteral("File non valido");
const QString saveFailed = QStringLiteral("Salvataggio non riuscito");
const QString notStorable = QStringLiteral("Carattere non salvabile");

// The window's machine and the last path chosen in the file dialog: all
// that LOAD and SAVE may change.
struct Seen {
    Machine machine;
    QString dlgFileName;
    explicit Seen(const Form1 &f) : machine(f.machine()), dlgFileName(f.dlgFileName) {}
    bool operator==(const Seen &) const = default;
};

// A tape of one-character cells that differ from cell to cell.
void fillVaried(Tape &tape, const QString &alphabet)
{
    for (int cell = 1; cell <= Tape::lastCell; ++cell)
        tape.set(cell, alphabet.at((cell * 7 + cell / 13) % alphabet.size()));
}

// The real file system, but one operation named in failOn fails, and the
// save can be stopped at any operation as a killed program or a lost power
// supply would stop it: that operation is cut short (a write leaves half
// its bytes) and none after it happens. Every operation asked is logged as
// "write m.pro.nuovo", "rename m.pro.nuovo m.pro", "sync", ...
class ScriptedFileSystem : public FileSystem {
public:
    QString failOn;
    int stopAt = -1;
    QStringList log;

    bool writeFile(const QString &path, const QByteArray &bytes, QString *reason) override
    {
        switch (next(QStringLiteral("write ") + name(path), reason)) {
        case Turn::Go:
            return FileSystem::writeFile(path, bytes, reason);
        case Turn::Cut:
            FileSystem::writeFile(path, bytes.left(bytes.size() / 2), nullptr);
            return false;
        case Turn::Fail:
            return false;
        }
        return false;
    }
    bool writeFileLike(const QString &path, const QByteArray &bytes, const QString &model, QString *reason) override
    {
        switch (next(QStringLiteral("write ") + name(path), reason)) {
        case Turn::Go:
            return FileSystem::writeFileLike(path, bytes, model, reason);
        case Turn::Cut:
            FileSystem::writeFileLike(path, bytes.left(bytes.size() / 2), model, nullptr);
            return false;
        case Turn::Fail:
            return false;
        }
        return false;
    }
    bool appendFile(const QString &path, const QByteArray &bytes, QString *reason) override
    {
        switch (next(QStringLiteral("append ") + name(path), reason)) {
        case Turn::Go:
            return FileSystem::appendFile(path, bytes, reason);
        case Turn::Cut:
            FileSystem::appendFile(path, bytes.left(bytes.size() / 2), nullptr);
            return false;
        case Turn::Fail:
            return false;
        }
        return false;
    }
    bool rename(const QString &from, const QString &to, QString *reason) override
    {
        return next(QStringLiteral("rename ") + name(from) + u' ' + name(to), reason) == Turn::Go
               && FileSystem::rename(from, to, reason);
    }
    bool keepCopy(const QString &path, const QString &copy, QString *reason) override
    {
        return next(QStringLiteral("link ") + name(path) + u' ' + name(copy), reason) == Turn::Go
               && FileSystem::keepCopy(path, copy, reason);
    }
    bool remove(const QString &path, QString *reason) override
    {
        return next(QStringLiteral("remove ") + name(path), reason) == Turn::Go && FileSystem::remove(path, reason);
    }
    bool syncFolder(const QString &folder, QString *reason) override
    {
        return next(QStringLiteral("sync"), reason) == Turn::Go && FileSystem::syncFolder(folder, reason);
    }

private:
    enum class Turn { Go, Cut, Fail };
    static QString name(const QString &path) { return QFileInfo(path).fileName(); }
    Turn next(const QString &what, QString *reason)
    {
        const qsizetype index = log.size();
        log.append(what);
        if (reason)
            *reason = QStringLiteral("Input/output error");
        if (stopAt >= 0 && index >= stopAt)
            return index == stopAt ? Turn::Cut : Turn::Fail;
        return what == failOn ? Turn::Fail : Turn::Go;
    }
};

// A read-only folder as the system shows it to a user who is not root:
// files in it cannot be created, renamed, linked or removed ("Permission
// denied"); a file already there can still be written.
class ReadOnlyFolder : public FileSystem {
public:
    explicit ReadOnlyFolder(const QString &folder) : folder_(QFileInfo(folder).absoluteFilePath()) {}

    bool writeFile(const QString &path, const QByteArray &bytes, QString *reason) override
    {
        return (QFileInfo::exists(path) || allowed(path, reason)) && FileSystem::writeFile(path, bytes, reason);
    }
    bool writeFileLike(const QString &path, const QByteArray &bytes, const QString &model, QString *reason) override
    {
        return (QFileInfo::exists(path) || allowed(path, reason))
               && FileSystem::writeFileLike(path, bytes, model, reason);
    }
    bool appendFile(const QString &path, const QByteArray &bytes, QString *reason) override
    {
        return (QFileInfo::exists(path) || allowed(path, reason)) && FileSystem::appendFile(path, bytes, reason);
    }
    bool rename(const QString &from, const QString &to, QString *reason) override
    {
        return allowed(from, reason) && allowed(to, reason) && FileSystem::rename(from, to, reason);
    }
    bool keepCopy(const QString &path, const QString &copy, QString *reason) override
    {
        return allowed(copy, reason) && FileSystem::keepCopy(path, copy, reason);
    }
    bool remove(const QString &path, QString *reason) override
    {
        return (!QFileInfo::exists(path) || allowed(path, reason)) && FileSystem::remove(path, reason);
    }

private:
    bool allowed(const QString &path, QString *reason) const
    {
        if (QFileInfo(path).absolutePath() != folder_)
            return true;
        if (reason)
            *reason = QStringLiteral("Permission denied");
        return false;
    }
    QString folder_;
};

// The pair before a save, the pair that save writes, and a third one.
const QByteArray oldProgram = "1,0,1,stop\r\nfine\r\n";
const QString newTable = QStringLiteral("1,0,2,d,1\r\nfine");
const QByteArray newProgram = "1,0,2,d,1\r\nfine\r\n";
const QString thirdTable = QStringLiteral("3,3,3,stop");

QStringList pairNames()
{
    return {QStringLiteral("m.nas"), QStringLiteral("m.pro")};
}

// Writes the old pair into dir when hadPair, then saves the new one
// through fileSystem.
void saveOverOldPair(const QString &dir, bool hadPair, std::shared_ptr<ScriptedFileSystem> fileSystem)
{
    if (hadPair) {
        writeBytes(dir + "/m.pro", oldProgram);
        writeBytes(dir + "/m.nas", uniformTape('7'));
    }
    StartedForm m(withFileSystem(std::move(fileSystem)));
    m.form.Text2 = newTable;
    m.save(dir + "/m.pro");
}

} // namespace

class TestProgramFiles : public QObject {
    Q_OBJECT
private slots:
    // ---- Dialogs -------------------------------------------------------------------

    void cancelChangesNothing_data()
    {
        QTest::addColumn<bool>("saving");
        QTest::addColumn<bool>("chosenBefore");
        QTest::newRow("LOAD, first use") << false << false;
        QTest::newRow("SAVE, first use") << true << false;
        QTest::newRow("LOAD after an earlier choice") << false << true;
        QTest::newRow("SAVE after an earlier choice") << true << true;
    }
    void cancelChangesNothing()
    {
        QFETCH(bool, saving);
        QFETCH(bool, chosenBefore);
        QTemporaryDir dir;
        StartedForm m;
        Form1 &f = m.form;
        f.Text2 = QStringLiteral("1,0,1,d,1\r\nfine");
        f.Text5 = QStringLiteral("FINITO");
        f.Text6 = QStringLiteral("7");
        f.Text1[16] = QStringLiteral("x");  // typed, not committed
        if (chosenBefore) {
            m.save(dir.filePath("a.pro"));
            QVERIFY(f.Text5 == QStringLiteral("FINITO"));
            f.Text1[16] = QStringLiteral("y");
        }
        const QStringList filesBefore = entries(dir.path());
        const QByteArray programBefore = readBytes(dir.filePath("a.pro"));
        const Seen before(f);

        if (saving)
            f.Command5_Click();  // the fake dialog answers with no name
        else
            f.Command4_Click();

        QVERIFY(Seen(f) == before);
        QCOMPARE(entries(dir.path()), filesBefore);
        QCOMPARE(readBytes(dir.filePath("a.pro")), programBefore);
        QCOMPARE(m.ui.dialogFilters.constLast(), filterText);
        QVERIFY(!m.ui.quitCalled);
    }

    // ---- Round trips -----------------------------------------------------------------

    void saveThenLoadAddsOneLineBreak_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("rules without final break")
            << QStringLiteral("1,0,1,d,2\r\n2,0,0,stop\r\nfine") << QByteArray("1,0,1,d,2\r\n2,0,0,stop\r\nfine\r\n");
        QTest::newRow("rules with final break")
            << QStringLiteral("1,0,1,d,2\r\nfine\r\n") << QByteArray("1,0,1,d,2\r\nfine\r\n\r\n");
        QTest::newRow("comments below fine")
            << QStringLiteral("1,0,1,stop\r\nfine\r\nsomma") << QByteArray("1,0,1,stop\r\nfine\r\nsomma\r\n");
        QTest::newRow("empty table") << QString() << QByteArray("\r\n");
        QTest::newRow("Windows-1252 letters")
            << QStringLiteral("1,\u00e8,\u20ac,d,2") << QByteArray("1,\xe8,\x80,d,2\r\n");
    }
    void saveThenLoadAddsOneLineBreak()
    {
        QFETCH(QString, table);
        QFETCH(QByteArray, file);
        QTemporaryDir dir;
        StartedForm m;
        m.form.Text2 = table;
        m.save(dir.filePath("somma.pro"));
        QCOMPARE(m.form.Text5, QString());
        QCOMPARE(m.form.Text3, QStringLiteral("somma.pro"));
        QCOMPARE(readBytes(dir.filePath("somma.pro")), file);

        m.form.Text2 = QStringLiteral("altro");
        m.load(dir.filePath("somma.pro"));
        QCOMPARE(m.form.Text5, QString());
        QCOMPARE(m.form.Text2, table + QStringLiteral("\r\n"));

        // A second round adds one more.
        m.save(dir.filePath("somma.pro"));
        m.load(dir.filePath("somma.pro"));
        QCOMPARE(m.form.Text2, table + QStringLiteral("\r\n\r\n"));
    }

    // A tape of one-character cells is saved as 50 lines of 200 characters
    // and every such tape reads back unchanged, whatever its characters.
    void tapeFileIsByteExact_data()
    {
        QTest::addColumn<QString>("alphabet");
        QTest::addColumn<QByteArray>("alphabetBytes");  // the same characters in Windows-1252
        QTest::newRow("zeros") << QStringLiteral("0") << QByteArray("0");
        QTest::newRow("digits and letters") << QStringLiteral("01ab#_") << QByteArray("01ab#_");
        QTest::newRow("commas and double quotes") << QStringLiteral(",\"0,1\"") << QByteArray(",\"0,1\"");
        QTest::newRow("blanks, also at line starts") << QStringLiteral(" 0 1") << QByteArray(" 0 1");
        QTest::newRow("Windows-1252 letters") << QStringLiteral("\u00e8\u20ac\u00e90") << QByteArray("\xe8\x80\xe9\x30");
    }
    void tapeFileIsByteExact()
    {
        QFETCH(QString, alphabet);
        QFETCH(QByteArray, alphabetBytes);
        QTemporaryDir dir;
        StartedForm m;
        Form1 &f = m.form;
        fillVaried(f.tape, alphabet);
        f.RefreshTapeWindow();
        const Tape saved = f.tape;
        m.save(dir.filePath("nastro.pro"));
        QCOMPARE(f.Text5, QString());

        const QByteArray bytes = readBytes(dir.filePath("nastro.nas"));
        QCOMPARE(bytes.size(), 10100);
        for (int n = 0; n < 50; ++n) {
            QByteArray line;
            for (int j = 1; j <= 200; ++j)
                line += alphabetBytes.at(alphabet.indexOf(saved[n * 200 + j]));
            QCOMPARE(bytes.mid(n * 202, 202), line + crLf);
        }

        f.tape.fill(QStringLiteral("9"));
        f.tape.set(0, QStringLiteral("z"));
        m.load(dir.filePath("nastro.pro"));
        QCOMPARE(f.Text5, QString());
        Tape expected = saved;
        expected.set(0, QStringLiteral("z"));  // cell 0 is not stored
        QVERIFY(f.tape == expected);
    }

    // ---- Reading ------------------------------------------------------------------------

    void programLineEnds_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("table");
        QTest::newRow("CR LF") << QByteArray("1,0,1,d,2\r\nfine\r\n") << "1,0,1,d,2\r\nfine\r\n";
        QTest::newRow("LF only") << QByteArray("1,0,1,d,2\nfine\n") << "1,0,1,d,2\r\nfine\r\n";
        QTest::newRow("CR only") << QByteArray("1,0,1,d,2\rfine\r") << "1,0,1,d,2\r\nfine\r\n";
        QTest::newRow("last line without break") << QByteArray("1,0,1,d,2\r\nfine") << "1,0,1,d,2\r\nfine\r\n";
        QTest::newRow("empty lines kept") << QByteArray("\r\n\n1,0,1,stop\r\n") << "\r\n\r\n1,0,1,stop\r\n";
        QTest::newRow("empty file") << QByteArray() << "";
        QTest::newRow("Windows-1252 bytes") << QByteArray("1,\xe8,\x80,d,2\r\n") << "1,\u00e8,\u20ac,d,2\r\n";
    }
    void programLineEnds()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, table);
        QTemporaryDir dir;
        writeBytes(dir.filePath("p.pro"), bytes);
        writeBytes(dir.filePath("p.nas"), uniformTape('0'));
        StartedForm m;
        m.form.Text2 = QStringLiteral("vecchio");
        m.load(dir.filePath("p.pro"));
        QCOMPARE(m.form.Text5, QString());
        QCOMPARE(m.form.Text2, table);
    }

    // Each line of the tape file supplies 200 cells, one character each.
    void tapeLines_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("cell");
        QTest::addColumn<QString>("text");
        QByteArray lines = uniformTape('1');
        QTest::newRow("full line, first cell") << lines << 1 << "1";
        QTest::newRow("full file, last cell") << lines << 10000 << "1";

        QList<QByteArray> shortLines(50, QByteArray(200, '1'));
        shortLines[0] = "10";
        QTest::newRow("short line, its last character") << tapeBytes(shortLines) << 2 << "0";
        QTest::newRow("short line, cell past its end is empty") << tapeBytes(shortLines) << 3 << "";
        QTest::newRow("short line, its stretch's last cell") << tapeBytes(shortLines) << 200 << "";
        QTest::newRow("short line, next line unaffected") << tapeBytes(shortLines) << 201 << "1";

        QList<QByteArray> emptyLine(50, QByteArray(200, '1'));
        emptyLine[24] = "";
        QTest::newRow("empty line gives empty cells") << tapeBytes(emptyLine) << 4801 << "";

        QList<QByteArray> longLine(50, QByteArray(200, '1'));
        longLine[0] = QByteArray(200, '1') + "XYZ";
        QTest::newRow("characters after the 200th unused") << tapeBytes(longLine) << 200 << "1";
        QTest::newRow("long line, next line from its own") << tapeBytes(longLine) << 201 << "1";

        QList<QByteArray> commas(50, QByteArray(200, '1'));
        commas[0] = " ,\"a\",b";
        QTest::newRow("leading blank is a cell") << tapeBytes(commas) << 1 << " ";
        QTest::newRow("comma is a cell") << tapeBytes(commas) << 2 << ",";
        QTest::newRow("double quote is a cell") << tapeBytes(commas) << 3 << "\"";
        QTest::newRow("line goes on after a comma") << tapeBytes(commas) << 7 << "b";
        QTest::newRow("comma line, cell past its end") << tapeBytes(commas) << 8 << "";

        QByteArray lf = QByteArray(200, '2').append('\n').repeated(50);
        QTest::newRow("LF only, first line") << lf << 1 << "2";
        QTest::newRow("LF only, last cell") << lf << 10000 << "2";
        QByteArray cr = QByteArray(200, '3').append('\r').repeated(50);
        QTest::newRow("CR only, last cell") << cr << 10000 << "3";
        QByteArray noEnd = uniformTape('4');
        noEnd.chop(2);
        QTest::newRow("last line without break") << noEnd << 10000 << "4";
        QTest::newRow("Windows-1252 byte") << tapeBytes(QList<QByteArray>(50, "\x80\xe8")) << 9802 << "\u00e8";
    }
    void tapeLines()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, cell);
        QFETCH(QString, text);
        QTemporaryDir dir;
        writeBytes(dir.filePath("t.pro"), "fine\r\n");
        writeBytes(dir.filePath("t.nas"), bytes);
        StartedForm m;
        m.load(dir.filePath("t.pro"));
        QCOMPARE(m.form.Text5, QString());
        QCOMPARE(m.form.tape[cell], text);
    }

    // A cell of two characters makes its line one character too long; read
    // back, the rest of the line moves one cell right and its last
    // character is lost.
    void twoCharacterCellShiftsItsLine()
    {
        QTemporaryDir dir;
        StartedForm m;
        Form1 &f = m.form;
        for (int cell = 201; cell <= 400; ++cell)
            f.tape.set(cell, QString::number(cell % 10));
        f.tape.set(250, QStringLiteral("ab"));
        const Tape before = f.tape;
        m.save(dir.filePath("s.pro"));
        QCOMPARE(readBytes(dir.filePath("s.nas")).size(), 10101);

        m.load(dir.filePath("s.pro"));
        QCOMPARE(f.Text5, QString());
        for (int cell = 201; cell < 250; ++cell)
            QCOMPARE(f.tape[cell], before[cell]);
        QCOMPARE(f.tape[250], QStringLiteral("a"));
        QCOMPARE(f.tape[251], QStringLiteral("b"));
        for (int cell = 252; cell <= 400; ++cell)
            QCOMPARE(f.tape[cell], before[cell - 1]);
        QCOMPARE(f.tape[401], QStringLiteral("0"));  // the next line is its own
    }

    // ---- The worked example ----------------------------------------------------------------

    // The example pair loads, runs to its end, and saves back as it was
    // (the program with the one CR LF every save adds).
    void examplePair()
    {
        const QString source = qEnvironmentVariable("ZELVO_SOURCE_DIR");
        QVERIFY2(!source.isEmpty(), "ZELVO_SOURCE_DIR names the source folder");
        const QString program = source + QStringLiteral("/examples/spostablocco.pro");
        QTemporaryDir dir;

        StartedForm m;
        Form1 &f = m.form;
        m.load(program);
        QCOMPARE(f.Text5, QString());
        QCOMPARE(f.Text3, QStringLiteral("spostablocco.pro"));
        QVERIFY(f.Text2.startsWith(QStringLiteral("1,0,0,d,1\r\n")));
        QCOMPARE(f.Text2.right(2), QStringLiteral("\r\n"));
        const QStringList start{f.tape[5000], f.tape[5001], f.tape[5002], f.tape[5003]};
        QCOMPARE(start, (QStringList{"1", "0", "0", "1"}));
        QCOMPARE(f.Text1[16], QStringLiteral("1"));

        m.save(dir.filePath("copia.pro"));
        QCOMPARE(f.Text5, QString());
        QCOMPARE(readBytes(dir.filePath("copia.nas")), readBytes(source + "/examples/spostablocco.nas"));
        QCOMPARE(readBytes(dir.filePath("copia.pro")), readBytes(program) + crLf);

        f.HScroll2_Change(10);
        f.Command1_Click();
        QCOMPARE(f.Text5, QStringLiteral("FINITO"));
        QVERIFY(m.ui.messages.isEmpty());
        const QStringList end{f.tape[5000], f.tape[5001], f.tape[5002], f.tape[5003]};
        QCOMPARE(end, (QStringList{"0", "0", "1", "1"}));
    }

    // ---- Names -------------------------------------------------------------------------------

    void nameBox_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("shown");
        QTest::newRow("Linux path") << "/home/u/lavori/somma.pro" << "somma.pro";
        QTest::newRow("Windows path") << "C:\\lavori\\somma.pro" << "somma.pro";
        QTest::newRow("short Linux name reaches back") << "/home/u/lavori/ab" << "lavori/ab";
        QTest::newRow("short Windows name reaches back") << "C:\\lavori\\ab" << "lavori\\ab";
        QTest::newRow("drive colon") << "C:somma.pro" << "somma.pro";
        QTest::newRow("mixed separators, last one counts") << "C:\\a/b\\c/somma.pro" << "somma.pro";
        QTest::newRow("no separator") << "somma.pro" << "somma.pro";
        QTest::newRow("five characters, separator first") << "/a.pr" << "a.pr";
        QTest::newRow("four characters, nothing scanned") << "/abc" << "/abc";
        QTest::newRow("one character") << "a" << "a";
        QTest::newRow("separator too close to the end") << "ab/c" << "ab/c";
    }
    void nameBox()
    {
        QFETCH(QString, path);
        QFETCH(QString, shown);
        StartedForm m;
        m.load(path);  // no such file: the name is shown all the same
        QCOMPARE(m.form.Text3, shown);
        QCOMPARE(m.form.Text5, notFound);
        QCOMPARE(m.form.dlgFileName, path);
    }

    // The tape file lies beside the program file: the ".pro" at the end of
    // the name becomes ".nas"; a ".pro" elsewhere in the path does not count.
    void tapeFileBesideProgram()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("my.progs"));
        const QString program = dir.filePath("my.progs/a.pro");
        StartedForm m;
        fillVaried(m.form.tape, QStringLiteral("01"));
        m.form.RefreshTapeWindow();
        const Tape saved = m.form.tape;
        m.save(program);
        QCOMPARE(m.form.Text5, QString());
        QCOMPARE(m.form.Text3, QStringLiteral("a.pro"));
        QCOMPARE(entries(dir.path()), QStringList{"my.progs"});
        QCOMPARE(entries(dir.filePath("my.progs")), (QStringList{"a.nas", "a.pro"}));

        // A decoy where the first ".pro" of the path would lead.
        writeBytes(dir.filePath("my.nas"), uniformTape('7'));
        m.form.tape.fill(QStringLiteral("9"));
        m.load(program);
        QCOMPARE(m.form.Text5, QString());
        QVERIFY(m.form.tape == saved);
    }

    // A pair saved under the older naming rule, inside a folder whose name
    // holds ".pro", has its tape where the first ".pro" of the path leads.
    // LOAD reads it there when the program has no tape file beside it.
    void tapeFileOfOlderSaves_data()
    {
        QTest::addColumn<QString>("program");   // the program file, inside the temporary folder
        QTest::addColumn<QStringList>("tapes"); // tape files present, each of 50 lines of its own digit
        QTest::addColumn<QString>("read");      // the tape file read, or empty when none is
        QTest::newRow("beside missing, older name present")
            << "esercizi.pro/a.pro" << QStringList{"esercizi.nas"} << "esercizi.nas";
        QTest::newRow("beside present, older name present")
            << "esercizi.pro/a.pro" << QStringList{"esercizi.pro/a.nas", "esercizi.nas"} << "esercizi.pro/a.nas";
        QTest::newRow(".pro inside a folder name")
            << "my.progs/x/a.pro" << QStringList{"my.nas"} << "my.nas";
        QTest::newRow("neither present") << "esercizi.pro/a.pro" << QStringList{} << "";
        QTest::newRow("no earlier .pro in the path") << "esercizi/a.pro" << QStringList{"esercizi.nas"} << "";
    }
    void tapeFileOfOlderSaves()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, tapes);
        QFETCH(QString, read);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QFileInfo(program).path()));
        writeBytes(dir.filePath(program), "fine\r\n");
        for (qsizetype i = 0; i < tapes.size(); ++i)
            writeBytes(dir.filePath(tapes.at(i)), uniformTape(char('1' + i)));
        QStringList files = entries(dir.path());
        StartedForm m;
        Form1 &f = m.form;
        const Tape before = f.tape;
        m.load(dir.filePath(program));
        QCOMPARE(f.Text2, QStringLiteral("fine\r\n"));
        if (read.isEmpty()) {
            QCOMPARE(f.Text5, notFound);
            QVERIFY(f.tape == before);
        } else {
            QCOMPARE(f.Text5, QString());
            QCOMPARE(f.tape[1], QString(QChar(char16_t(u'1' + tapes.indexOf(read)))));
            QCOMPARE(f.tape[10000], f.tape[1]);
            QCOMPARE(f.loadMachine(dir.filePath(program)).tapePath, dir.filePath(read));
        }

        // Reading only: SAVE writes beside the program.
        const QString beside = program.chopped(4) + QStringLiteral(".nas");
        f.tape.set(1, QStringLiteral("s"));
        m.save(dir.filePath(program));
        QCOMPARE(f.Text5, read.isEmpty() ? notFound : QString());  // a successful save says nothing
        QCOMPARE(readBytes(dir.filePath(beside)).left(2), read.isEmpty() ? QByteArray("s0") : QByteArray("s1"));
        for (qsizetype i = 0; i < tapes.size(); ++i) {
            if (tapes.at(i) != beside)
                QCOMPARE(readBytes(dir.filePath(tapes.at(i))), uniformTape(char('1' + i)));
        }
        QCOMPARE(entries(dir.path()), files);
    }

    // A name that does not end in ".pro" exactly has no tape file: LOAD
    // reads the program, keeps the tape and reports the failure.
    void loadWithoutProEnding_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("upper case .PRO") << "SOMMA.PRO";
        QTest::newRow("mixed case .Pro") << "somma.Pro";
        QTest::newRow(".pro inside the name only") << "somma.pro.txt";
        QTest::newRow("no extension") << "somma";
    }
    void loadWithoutProEnding()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        writeBytes(dir.filePath(name), "1,0,1,stop\r\nfine\r\n");
        // Tape files a careless pairing might pick up.
        writeBytes(dir.filePath("SOMMA.nas"), uniformTape('7'));
        writeBytes(dir.filePath("somma.nas"), uniformTape('7'));
        StartedForm m;
        Form1 &f = m.form;
        f.Text6 = QStringLiteral("5");
        f.Text4 = {QStringLiteral("0"), QStringLiteral("16"), QStringLiteral("32")};
        f.RefreshTapeWindow();
        const Tape tapeBefore = f.tape;
        const auto boxesBefore = f.Text1;
        m.load(dir.filePath(name));
        QCOMPARE(f.Text2, QStringLiteral("1,0,1,stop\r\nfine\r\n"));
        QCOMPARE(f.Text6, QStringLiteral("1"));
        QCOMPARE(f.Text3, name);
        QCOMPARE(f.Text5, notFound);
        QVERIFY(f.tape == tapeBefore);
        QVERIFY(f.Text1 == boxesBefore);
    }

    // SAVE adds ".pro" to a name without it, so the pair always goes
    // together and LOAD finds both again.
    void saveAddsProEnding_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("tapeFile");
        QTest::addColumn<QString>("shown");
        QTest::newRow("with .pro") << "somma.pro" << "somma.pro" << "somma.nas" << "somma.pro";
        QTest::newRow("no extension") << "ab" << "ab.pro" << "ab.nas" << "ab.pro";
        QTest::newRow("upper case .PRO") << "A.PRO" << "A.PRO.pro" << "A.PRO.nas" << "A.PRO.pro";
        QTest::newRow("other extension") << "a.txt" << "a.txt.pro" << "a.txt.nas" << "a.txt.pro";
    }
    void saveAddsProEnding()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, program);
        QFETCH(QString, tapeFile);
        QFETCH(QString, shown);
        QTemporaryDir dir;
        StartedForm m;
        m.form.Text2 = QStringLiteral("1,0,1,stop\r\nfine");
        m.save(dir.filePath(chosen));
        QCOMPARE(m.form.Text5, QString());
        QCOMPARE(m.form.Text3, shown);
        QCOMPARE(m.form.dlgFileName, dir.filePath(program));
        QStringList expected{program, tapeFile};
        expected.sort();
        QCOMPARE(entries(dir.path()), expected);

        m.form.Text2.clear();
        m.load(dir.filePath(program));
        QCOMPARE(m.form.Text5, QString());
        QCOMPARE(m.form.Text2, QStringLiteral("1,0,1,stop\r\nfine\r\n"));
    }

    // ---- LOAD failures -------------------------------------------------------------------------

    // The program file cannot be read: only the name box, the state and the
    // information line change.
    void loadRefusesProgram_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::addColumn<LoadOutcome::Failure>("failure");
        QTest::newRow("missing") << "missing" << notFound << LoadOutcome::Failure::ProgramNotFound;
        QTest::newRow("holds a NUL byte") << "nul" << notValid << LoadOutcome::Failure::ProgramNotValid;
        QTest::newRow("over 1 MiB") << "big" << notValid << LoadOutcome::Failure::ProgramNotValid;
        QTest::newRow("a folder") << "folder" << notValid << LoadOutcome::Failure::ProgramNotValid;
        QTest::newRow("a named pipe") << "fifo" << notValid << LoadOutcome::Failure::ProgramNotValid;
    }
    void loadRefusesProgram()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QFETCH(LoadOutcome::Failure, failure);
        QTemporaryDir dir;
        const QString program = dir.filePath("p.pro");
        if (kind == "nul")
            writeBytes(program, QByteArray("1,0,1,stop\r\n\0fine\r\n", 18));
        else if (kind == "big")
            writeBytes(program, QByteArray(1024 * 1024 - 1, 'a') + "\r\n");
        else if (kind == "folder")
            QVERIFY(QDir(dir.path()).mkdir("p.pro"));
        else if (kind == "fifo") {
#ifdef Q_OS_UNIX
            QCOMPARE(::mkfifo(QFile::encodeName(program).constData(), 0600), 0);
#else
            QSKIP("no named pipes here");
#endif
        }
        writeBytes(dir.filePath("p.nas"), uniformTape('7'));
        StartedForm m;
        Form1 &f = m.form;
        f.Text2 = QStringLiteral("vecchio");
        f.Text6 = QStringLiteral("4");
        const Tape tapeBefore = f.tape;
        const auto boxesBefore = f.Text1;
        m.load(program);
        QCOMPARE(f.Text5, message);
        QCOMPARE(f.Text3, QStringLiteral("p.pro"));
        QCOMPARE(f.Text6, QStringLiteral("1"));
        QCOMPARE(f.Text2, QStringLiteral("vecchio"));
        QVERIFY(f.tape == tapeBefore);
        QVERIFY(f.Text1 == boxesBefore);

        // The outcome says the same without the window's words.
        f.Text2 = QStringLiteral("vecchio");
        const LoadOutcome outcome = f.loadMachine(program);
        QCOMPARE(outcome.failure, failure);
        QVERIFY(!outcome.programLoaded);
        QCOMPARE(outcome.tapeLinesLoaded, 0);
        QVERIFY(!outcome.reason.isEmpty());
        QCOMPARE(f.Text2, QStringLiteral("vecchio"));
    }

    // The largest program accepted is 1 MiB.
    void loadAcceptsProgramOfOneMebibyte()
    {
        QTemporaryDir dir;
        writeBytes(dir.filePath("p.pro"), QByteArray(1024 * 1024 - 2, 'a') + "\r\n");
        writeBytes(dir.filePath("p.nas"), uniformTape('0'));
        StartedForm m;
        m.load(dir.filePath("p.pro"));
        QCOMPARE(m.form.Text5, QString());
        QCOMPARE(m.form.Text2.size(), 1024 * 1024);
    }

    // The tape file cannot be read: the program is loaded, the tape and the
    // window stay as they were.
    void loadRefusesTape_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("present");
        QTest::addColumn<LoadOutcome::Failure>("failure");
        QTest::newRow("missing") << QByteArray() << false << LoadOutcome::Failure::TapeNotFound;
        QByteArray nul = uniformTape('1');
        nul[5000] = '\0';
        QTest::newRow("holds a NUL byte") << nul << true << LoadOutcome::Failure::TapeNotValid;
        // Readable as a tape but for its size: the last line is too long.
        QByteArray big = uniformTape('1');
        big.insert(big.size() - 2, QByteArray(4 * 1024 * 1024 + 1 - big.size(), '1'));
        QTest::newRow("over 4 MiB") << big << true << LoadOutcome::Failure::TapeNotValid;
        QTest::newRow("empty file") << QByteArray() << true << LoadOutcome::Failure::TapeTooShort;
    }
    void loadRefusesTape()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, present);
        QFETCH(LoadOutcome::Failure, failure);
        QTemporaryDir dir;
        writeBytes(dir.filePath("p.pro"), "fine\r\n");
        if (present)
            writeBytes(dir.filePath("p.nas"), bytes);
        StartedForm m;
        Form1 &f = m.form;
        f.Text1[16] = QStringLiteral("x");  // typed, not committed
        const Tape tapeBefore = f.tape;
        const auto boxesBefore = f.Text1;
        m.load(dir.filePath("p.pro"));
        QCOMPARE(f.Text5, notFound);
        QCOMPARE(f.Text2, QStringLiteral("fine\r\n"));
        QCOMPARE(f.Text6, QStringLiteral("1"));
        QVERIFY(f.tape == tapeBefore);
        QVERIFY(f.Text1 == boxesBefore);

        const LoadOutcome outcome = f.loadMachine(dir.filePath("p.pro"));
        QCOMPARE(outcome.failure, failure);
        QVERIFY(outcome.programLoaded);
        QCOMPARE(outcome.tapeLinesLoaded, 0);
        QCOMPARE(outcome.tapePath, dir.filePath("p.nas"));
    }

    // A tape file that ends early: the cells of the lines read are replaced,
    // the rest is as before, and the window shows the tape, so that its old
    // boxes, typing included, cannot be committed over the loaded cells.
    void loadShortTapeFile()
    {
        QTemporaryDir dir;
        writeBytes(dir.filePath("p.pro"), "fine\r\n");
        writeBytes(dir.filePath("p.nas"), uniformTape('1', 49));
        StartedForm m;
        Form1 &f = m.form;
        f.Text1[15] = QStringLiteral("x");  // typed, not committed
        m.load(dir.filePath("p.pro"));
        QCOMPARE(f.Text5, notFound);
        QCOMPARE(f.Text2, QStringLiteral("fine\r\n"));
        QCOMPARE(f.tape[1], QStringLiteral("1"));
        QCOMPARE(f.tape[5000], QStringLiteral("1"));
        QCOMPARE(f.tape[9800], QStringLiteral("1"));
        QCOMPARE(f.tape[9801], QStringLiteral("0"));
        QCOMPARE(f.tape[10000], QStringLiteral("0"));
        for (const QString &box : f.Text1)
            QCOMPARE(box, QStringLiteral("1"));
        f.Image7_Click();  // the save image commits what the window shows
        QCOMPARE(f.tape[4999], QStringLiteral("1"));
        QCOMPARE(f.tape[5000], QStringLiteral("1"));

        const LoadOutcome outcome = f.loadMachine(dir.filePath("p.pro"));
        QCOMPARE(outcome.failure, LoadOutcome::Failure::TapeTooShort);
        QCOMPARE(outcome.tapeLinesLoaded, 49);
    }

    // ---- LOAD and the window ---------------------------------------------------------------------

    void loadKeepsHeadAndCounter()
    {
        QTemporaryDir dir;
        QList<QByteArray> lines(50, QByteArray(200, '0'));
        for (int j = 0; j < 200; ++j)
            lines[0][j] = char('a' + j % 26);  // cells 1..200
        writeBytes(dir.filePath("p.pro"), "fine\r\n");
        writeBytes(dir.filePath("p.nas"), tapeBytes(lines));
        StartedForm m;
        Form1 &f = m.form;
        f.Text4 = {QStringLiteral("84"), QStringLiteral("100"), QStringLiteral("116")};
        f.Text7 = QStringLiteral("37\r\n");
        f.Text5 = QStringLiteral("STATO VUOTO");
        f.Text6 = QStringLiteral("9");
        f.Text1.fill(QStringLiteral("x"));
        m.load(dir.filePath("p.pro"));
        QCOMPARE(f.Text5, QString());
        QCOMPARE(f.Text6, QStringLiteral("1"));
        QCOMPARE(f.Text7, QStringLiteral("37\r\n"));
        QCOMPARE(f.Text4[0], QStringLiteral("84"));
        QCOMPARE(f.Text4[1], QStringLiteral("100"));
        QCOMPARE(f.Text4[2], QStringLiteral("116"));
        for (int box = 0; box < 33; ++box)
            QCOMPARE(f.Text1[std::size_t(box)], QString(QChar(u'a' + (84 + box - 1) % 26)));
    }

    // After a failed RUN the window may reach past the tape's end: the load
    // goes through, the refresh fills the boxes on the tape and fails.
    void loadWithWindowPastTheEnd()
    {
        QTemporaryDir dir;
        writeBytes(dir.filePath("p.pro"), "fine\r\n");
        writeBytes(dir.filePath("p.nas"), uniformTape('1'));
        StartedForm m;
        Form1 &f = m.form;
        f.Text4 = {QStringLiteral("9985"), QStringLiteral("10001"), QStringLiteral("10017")};
        f.Text1.fill(QStringLiteral("x"));
        m.load(dir.filePath("p.pro"));
        QCOMPARE(f.Text5, notFound);
        QCOMPARE(f.tape[10000], QStringLiteral("1"));
        QCOMPARE(f.Text1[15], QStringLiteral("1"));
        QCOMPARE(f.Text1[16], QStringLiteral("x"));
        QVERIFY(!m.ui.quitCalled);
    }

    // ---- SAVE and the window ---------------------------------------------------------------------

    void saveCommitsTheWindow()
    {
        QTemporaryDir dir;
        StartedForm m;
        Form1 &f = m.form;
        f.Text1[16] = QStringLiteral("x");   // cell 5000: line 25, last character
        f.Text1[17] = QString();             // cell 5001: emptied box
        f.Text5 = QStringLiteral("FINITO");
        m.save(dir.filePath("w.pro"));
        QCOMPARE(f.Text5, QStringLiteral("FINITO"));  // no message on success
        QCOMPARE(f.tape[5000], QStringLiteral("x"));
        QCOMPARE(f.tape[5001], QString());
        const QByteArray bytes = readBytes(dir.filePath("w.nas"));
        QCOMPARE(bytes.size(), 10099);
        QCOMPARE(bytes.mid(24 * 202, 202), QByteArray(199, '0') + "x\r\n");
        QCOMPARE(bytes.mid(25 * 202, 201), QByteArray(199, '0') + "\r\n");
    }

    // A window reaching past an end of the tape after a failed RUN: the
    // boxes on the tape are committed and the pair is written.
    void saveWithWindowOffTheTape_data()
    {
        QTest::addColumn<int>("head");
        QTest::addColumn<int>("cell");
        QTest::newRow("past the right end, last cell") << 10001 << 10000;
        QTest::newRow("before the left end, cell 1") << -1 << 1;
    }
    void saveWithWindowOffTheTape()
    {
        QFETCH(int, head);
        QFETCH(int, cell);
        QTemporaryDir dir;
        StartedForm m;
        Form1 &f = m.form;
        f.Text4 = {QString::number(head - 16), QString::number(head), QString::number(head + 16)};
        f.Text1.fill(QStringLiteral("x"));
        m.save(dir.filePath("w.pro"));
        QCOMPARE(f.Text5, QString());
        QCOMPARE(f.tape[cell], QStringLiteral("x"));
        const QByteArray bytes = readBytes(dir.filePath("w.nas"));
        QCOMPARE(bytes.size(), 10100);
        QCOMPARE(bytes.at((cell - 1) / 200 * 202 + (cell - 1) % 200), 'x');
        QCOMPARE(f.Text4[1], QString::number(head));
        QVERIFY(!m.ui.quitCalled);
    }

    // ---- SAVE failures -----------------------------------------------------------------------------

    // When the pair cannot be written the old pair stays byte for byte, no
    // temporary file is left and Text5 says so.
    void saveFailureKeepsOldPair_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("read-only folder") << "readonly" << saveFailed;
        QTest::newRow("folder does not exist") << "nofolder" << saveFailed;
        QTest::newRow("tape file name is a folder") << "tapedir" << saveFailed;
        QTest::newRow("program file name is a folder") << "programdir" << saveFailed;
        QTest::newRow("table character outside Windows-1252") << "table" << notStorable;
        QTest::newRow("tape cell outside Windows-1252") << "cell" << notStorable;
        QTest::newRow("typed box outside Windows-1252") << "box" << notStorable;
        QTest::newRow("NUL in the table") << "nul" << notStorable;
    }
    void saveFailureKeepsOldPair()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QTemporaryDir root;
        const QString folder = kind == "nofolder" ? root.filePath("missing/lavori") : root.filePath("lavori");
        QVERIFY(QDir(root.path()).mkdir("lavori"));
        const QByteArray oldProgram = "1,0,1,stop\r\nfine\r\n";
        const QByteArray oldTape = uniformTape('7');
        if (kind == "programdir")
            QVERIFY(QDir(folder).mkdir("m.pro"));
        else if (kind != "nofolder")
            writeBytes(folder + "/m.pro", oldProgram);
        if (kind == "tapedir")
            QVERIFY(QDir(folder).mkdir("m.nas"));
        else if (kind != "nofolder")
            writeBytes(folder + "/m.nas", oldTape);

        const QStringList filesBefore = entries(folder);

        std::shared_ptr<FileSystem> fileSystem;
        if (kind == "readonly")
            fileSystem = std::make_shared<ReadOnlyFolder>(folder);
        StartedForm m(withFileSystem(fileSystem));
        Form1 &f = m.form;
        f.Text2 = QStringLiteral("1,0,2,d,1\r\nfine");
        if (kind == "table")
            f.Text2 += QStringLiteral("\r\n\u03a9");
        if (kind == "nul")
            f.Text2 += QChar(0);
        if (kind == "cell")
            f.tape.set(7000, QStringLiteral("\u2603"));
        if (kind == "box")
            f.Text1[3] = QStringLiteral("\u03a9");
        m.save(folder + "/m.pro");

        QCOMPARE(f.Text5, message);
        QCOMPARE(f.Text3, QStringLiteral("m.pro"));
        QCOMPARE(entries(folder), filesBefore);
        if (kind != "programdir" && kind != "nofolder")
            QCOMPARE(readBytes(folder + "/m.pro"), oldProgram);
        if (kind != "tapedir" && kind != "nofolder")
            QCOMPARE(readBytes(folder + "/m.nas"), oldTape);
        QVERIFY(!m.ui.quitCalled);
    }

    // A save that fails at any of its steps leaves the pair that was there
    // byte for byte (or none, when there was none), no other file, and says
    // so; the outcome names the file and the system's reason.
    void saveStepFailureKeepsOldPair_data()
    {
        QTest::addColumn<QString>("failOn");
        QTest::addColumn<bool>("hadPair");
        QTest::addColumn<QString>("file");
        const struct {
            const char *tag;
            const char *operation;
            const char *file;
        } steps[] = {
            {"second rename fails", "rename m.nas.nuovo m.nas", "m.nas"},
            {"first rename fails", "rename m.pro.nuovo m.pro", "m.pro"},
            {"new program file cannot be written", "write m.pro.nuovo", "m.pro"},
            {"new tape file cannot be written", "write m.nas.nuovo", "m.nas"},
            {"journal cannot be written", "write m.pro.giornale", "m.pro.giornale"},
        };
        for (const auto &step : steps) {
            QTest::addRow("%s, old pair there", step.tag) << step.operation << true << step.file;
            QTest::addRow("%s, no pair before", step.tag) << step.operation << false << step.file;
        }
        QTest::newRow("old tape keeps no second name") << "link m.nas m.nas.vecchio" << true << "m.nas";
    }
    void saveStepFailureKeepsOldPair()
    {
        QFETCH(QString, failOn);
        QFETCH(bool, hadPair);
        QFETCH(QString, file);
        QTemporaryDir dir;
        auto fileSystem = std::make_shared<ScriptedFileSystem>();
        fileSystem->failOn = failOn;
        if (hadPair) {
            writeBytes(dir.filePath("m.pro"), oldProgram);
            writeBytes(dir.filePath("m.nas"), uniformTape('7'));
        }
        StartedForm m(withFileSystem(fileSystem));
        m.form.Text2 = newTable;
        m.save(dir.filePath("m.pro"));
        QVERIFY2(fileSystem->log.contains(failOn), qPrintable(fileSystem->log.join(u'|')));
        QCOMPARE(m.form.Text5, saveFailed);
        QCOMPARE(entries(dir.path()), hadPair ? pairNames() : QStringList());
        if (hadPair) {
            QCOMPARE(readBytes(dir.filePath("m.pro")), oldProgram);
            QCOMPARE(readBytes(dir.filePath("m.nas")), uniformTape('7'));
        }

        const SaveOutcome outcome = m.form.saveMachine(dir.filePath("m.pro"));
        QCOMPARE(outcome.failure, SaveOutcome::Failure::WriteFailed);
        QCOMPARE(QFileInfo(outcome.file).fileName(), file);
        QCOMPARE(outcome.reason, QStringLiteral("Input/output error"));
        QCOMPARE(outcome.programPath, dir.filePath("m.pro"));
        QCOMPARE(outcome.tapePath, dir.filePath("m.nas"));
    }

    // A save stopped at any of its steps (the program killed, the power
    // lost) is completed or undone by the next LOAD or SAVE of the pair:
    // the pair then reads as wholly old or wholly new, never mixed, and no
    // file of the save is left. A save whose second rename failed is
    // stopped at each step of putting the old pair back as well.
    void interruptedSaveIsCompletedOrUndone_data()
    {
        QTest::addColumn<QString>("failOn");
        QTest::addColumn<bool>("hadPair");
        QTest::addColumn<int>("stopAt");
        QTest::addColumn<QString>("next");
        QTest::addColumn<bool>("expectNew");

        const struct {
            const char *label;
            const char *failOn;
            bool hadPair;
        } saves[] = {
            {"save over a pair", "", true},
            {"first save", "", false},
            {"save over a pair, second rename failed", "rename m.nas.nuovo m.nas", true},
        };
        for (const auto &save : saves) {
            // The steps of this save, taken from one that runs to its end.
            QTemporaryDir dir;
            auto recorder = std::make_shared<ScriptedFileSystem>();
            recorder->failOn = QString::fromLatin1(save.failOn);
            saveOverOldPair(dir.path(), save.hadPair, recorder);
            const QStringList steps = recorder->log;
            const qsizetype journal = steps.indexOf(QStringLiteral("write m.pro.giornale"));
            const qsizetype undo = steps.indexOf(QStringLiteral("rename m.pro.giornale m.pro.annulla"));
            const qsizetype failed = recorder->failOn.isEmpty() ? 0 : steps.indexOf(recorder->failOn) + 1;
            QVERIFY(journal > 0 && (recorder->failOn.isEmpty() || undo >= failed));
            for (qsizetype k = failed; k < steps.size(); ++k) {
                // Once the journal is whole the save is completed, until it
                // has turned into the undo journal.
                const bool expectNew = recorder->failOn.isEmpty() ? k > journal : k <= undo;
                for (const char *next : {"LOAD", "SAVE", "refused SAVE"}) {
                    QTest::addRow("%s, stopped at step %d (%s), then %s", save.label, int(k),
                                  qPrintable(steps.at(k)), next)
                        << QString::fromLatin1(save.failOn) << save.hadPair << int(k) << QString::fromLatin1(next)
                        << expectNew;
                }
            }
        }
    }
    void interruptedSaveIsCompletedOrUndone()
    {
        QFETCH(QString, failOn);
        QFETCH(bool, hadPair);
        QFETCH(int, stopAt);
        QFETCH(QString, next);
        QFETCH(bool, expectNew);
        QTemporaryDir dir;
        auto fileSystem = std::make_shared<ScriptedFileSystem>();
        fileSystem->failOn = failOn;
        fileSystem->stopAt = stopAt;
        saveOverOldPair(dir.path(), hadPair, fileSystem);

        const QString program = dir.filePath("m.pro");
        const bool expectPair = expectNew || hadPair;
        const QByteArray programBytes = expectNew ? newProgram : oldProgram;
        const QByteArray tapeBytes = uniformTape(expectNew ? '0' : '7');
        StartedForm m;  // the real file system, in a program started afresh
        Form1 &f = m.form;
        if (next == "LOAD") {
            m.load(program);
            if (expectPair) {
                QCOMPARE(f.Text5, QString());
                QCOMPARE(f.Text2, QString::fromLatin1(programBytes));
                QCOMPARE(f.tape[1], QString(QChar(tapeBytes.at(0))));
            } else {
                QCOMPARE(f.Text5, notFound);
            }
            // LOAD clears a journal and what goes with it; scratch files
            // of a save killed before its journal wait for the next SAVE.
            for (const QString &name : entries(dir.path()))
                QVERIFY2(!name.endsWith(".giornale") && !name.endsWith(".annulla"), qPrintable(name));
        } else if (next == "SAVE") {
            f.Text2 = thirdTable;
            m.save(program);
            QCOMPARE(f.Text5, QString());
            QCOMPARE(entries(dir.path()), pairNames());
            QCOMPARE(readBytes(program), QByteArray("3,3,3,stop\r\n"));
            return;
        } else {
            f.Text2 = QStringLiteral("\u03a9");
            m.save(program);
            QCOMPARE(f.Text5, notStorable);
            QCOMPARE(entries(dir.path()), expectPair ? pairNames() : QStringList());
        }
        if (expectPair) {
            QCOMPARE(readBytes(program), programBytes);
            QCOMPARE(readBytes(dir.filePath("m.nas")), tapeBytes);
        } else {
            QVERIFY(!QFileInfo::exists(program));
            QVERIFY(!QFileInfo::exists(dir.filePath("m.nas")));
        }
    }

    // The recovery itself may be cut short too (killed again, power lost
    // again): the LOAD after that still finds the pair wholly old or wholly
    // new, the same one the uninterrupted recovery gives.
    void interruptedRecoveryIsResumed_data()
    {
        QTest::addColumn<QString>("failOn");
        QTest::addColumn<int>("saveStop");
        QTest::addColumn<int>("recoveryStop");
        QTest::addColumn<bool>("expectNew");
        const struct {
            const char *label;
            const char *failOn;
        } saves[] = {{"save over a pair", ""}, {"second rename failed", "rename m.nas.nuovo m.nas"}};
        for (const auto &save : saves) {
            QTemporaryDir dir;
            auto recorder = std::make_shared<ScriptedFileSystem>();
            recorder->failOn = QString::fromLatin1(save.failOn);
            saveOverOldPair(dir.path(), true, recorder);
            const QStringList steps = recorder->log;
            const qsizetype journal = steps.indexOf(QStringLiteral("write m.pro.giornale"));
            const qsizetype undo = steps.indexOf(QStringLiteral("rename m.pro.giornale m.pro.annulla"));
            // Stops that leave a journal whose recovery has work to do.
            for (qsizetype k = journal + 1; k < steps.size(); ++k) {
                const bool expectNew = recorder->failOn.isEmpty() || k <= undo;
                QTemporaryDir probeDir;
                auto stopped = std::make_shared<ScriptedFileSystem>();
                stopped->failOn = recorder->failOn;
                stopped->stopAt = int(k);
                saveOverOldPair(probeDir.path(), true, stopped);
                auto recovery = std::make_shared<ScriptedFileSystem>();
                StartedForm(withFileSystem(recovery)).load(probeDir.filePath("m.pro"));
                for (qsizetype j = 0; j < recovery->log.size(); ++j) {
                    QTest::addRow("%s, stopped at %s, recovery stopped at %s", save.label, qPrintable(steps.at(k)),
                                  qPrintable(recovery->log.at(j)))
                        << QString::fromLatin1(save.failOn) << int(k) << int(j) << expectNew;
                }
            }
        }
    }
    void interruptedRecoveryIsResumed()
    {
        QFETCH(QString, failOn);
        QFETCH(int, saveStop);
        QFETCH(int, recoveryStop);
        QFETCH(bool, expectNew);
        QTemporaryDir dir;
        auto fileSystem = std::make_shared<ScriptedFileSystem>();
        fileSystem->failOn = failOn;
        fileSystem->stopAt = saveStop;
        saveOverOldPair(dir.path(), true, fileSystem);

        auto recovery = std::make_shared<ScriptedFileSystem>();
        recovery->stopAt = recoveryStop;
        StartedForm(withFileSystem(recovery)).load(dir.filePath("m.pro"));

        StartedForm m;
        m.load(dir.filePath("m.pro"));
        QCOMPARE(m.form.Text5, QString());
        QCOMPARE(m.form.Text2, QString::fromLatin1(expectNew ? newProgram : oldProgram));
        QCOMPARE(entries(dir.path()), pairNames());
        QCOMPARE(readBytes(dir.filePath("m.pro")), expectNew ? newProgram : oldProgram);
        QCOMPARE(readBytes(dir.filePath("m.nas")), uniformTape(expectNew ? '0' : '7'));
    }

    // After a failed SAVE a good one goes through.
    void saveAfterFailure()
    {
        QTemporaryDir dir;
        StartedForm m;
        Form1 &f = m.form;
        f.Text2 = QStringLiteral("\u03a9");
        m.save(dir.filePath("m.pro"));
        QCOMPARE(f.Text5, notStorable);
        QVERIFY(entries(dir.path()).isEmpty());
        f.Text2 = QStringLiteral("fine");
        f.Text5.clear();
        m.save(dir.filePath("m.pro"));
        QCOMPARE(f.Text5, QString());
        QCOMPARE(readBytes(dir.filePath("m.pro")), QByteArray("fine\r\n"));
        QCOMPARE(readBytes(dir.filePath("m.nas")).size(), 10100);
    }
};

QTEST_GUILESS_MAIN(TestProgramFiles)
#include "tst_programfiles.moc"
