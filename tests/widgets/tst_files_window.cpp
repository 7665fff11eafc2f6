#include "filedialogs.h"
#include "mainwindow.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace zelvo;
using zelvo::test::FileDialogSeen;
using zelvo::test::answerFileDialog;

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

template <typename W>
W *control(MainWindow &window, const char *name)
{
    return window.findChild<W *>(QString::fromLatin1(name));
}

class TestFilesWindow : public QObject {
    Q_OBJECT
private slots:
    // LOAD: the chosen pair shows up in the table, the name box and the
    // cells under the head.
    void loadThroughTheDialog()
    {
        QTemporaryDir dir;
        QList<QByteArray> lines(50, QByteArray(200, '0'));
        lines[24][199] = 'x';  // cell 5000, under the head
        writeFile(dir.filePath("somma.pro"), "1,0,1,stop\r\nfine\r\n");
        writeFile(dir.filePath("somma.nas"), lines.join("\r\n") + "\r\n");
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *load = control<QPushButton>(window, "Command4");
        QVERIFY(load && control<QLineEdit>(window, "Text3") && control<QLineEdit>(window, "Text5")
                && control<QPlainTextEdit>(window, "Text6") && control<QPlainTextEdit>(window, "Text2")
                && control<QLineEdit>(window, "Text1(16)"));

        FileDialogSeen seen;
        answerFileDialog(this, &seen, dir.filePath("somma.pro"));
        QTest::mouseClick(load, Qt::LeftButton);
        QVERIFY(seen.accepted);
        QCOMPARE(seen.filters.value(0), QStringLiteral("File programma (*.pro)"));
        QCOMPARE(control<QLineEdit>(window, "Text3")->text(), QStringLiteral("somma.pro"));
        QCOMPARE(control<QLineEdit>(window, "Text5")->text(), QString());
        QCOMPARE(control<QPlainTextEdit>(window, "Text6")->toPlainText(), QStringLiteral("1"));
        QCOMPARE(control<QPlainTextEdit>(window, "Text2")->toPlainText(), QStringLiteral("1,0,1,stop\nfine\n"));
        QCOMPARE(control<QLineEdit>(window, "Text1(16)")->text(), QStringLiteral("x"));
        QCOMPARE(window.form().Text2, QStringLiteral("1,0,1,stop\r\nfine\r\n"));
    }

    // LOAD of a program file that is not text: the information line says
    // the file is not valid, not that it is missing, and the table stays.
    void loadOfABinaryFile()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath("binario.pro"), QByteArray("1,0,1,stop\r\n\0fine\r\n", 19));
        writeFile(dir.filePath("binario.nas"), QByteArray(200, '0').append("\r\n").repeated(50));
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *load = control<QPushButton>(window, "Command4");
        auto *info = control<QLineEdit>(window, "Text5");
        auto *table = control<QPlainTextEdit>(window, "Text2");
        QVERIFY(load && info && table && control<QLineEdit>(window, "Text3"));
        table->setFocus();
        QTest::keyClicks(table, QStringLiteral("1,0,0,stop"));

        FileDialogSeen seen;
        answerFileDialog(this, &seen, dir.filePath("binario.pro"));
        QTest::mouseClick(load, Qt::LeftButton);
        QVERIFY(seen.accepted);
        QCOMPARE(info->text(), QStringLiteral("File non valido"));
        QCOMPARE(control<QLineEdit>(window, "Text3")->text(), QStringLiteral("binario.pro"));
        QCOMPARE(table->toPlainText(), QStringLiteral("1,0,0,stop"));
    }

    // Both dialogs open on the last file that LOAD or SAVE chose, its
    // folder and its name, for as long as the program runs.
    void dialogOpensOnLastFile_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("then");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::newRow("second LOAD") << "Command4" << "somma.pro" << "Command4" << "" << "somma.pro";
        QTest::newRow("SAVE after LOAD") << "Command4" << "somma.pro" << "Command5" << "" << "somma.pro";
        QTest::newRow("LOAD after SAVE, with the added extension")
            << "Command5" << "altra/ab" << "Command4" << "altra" << "ab.pro";
    }
    void dialogOpensOnLastFile()
    {
        QFETCH(QString, first);
        QFETCH(QString, path);
        QFETCH(QString, then);
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("altra")));
        writeFile(dir.filePath("somma.pro"), "1,0,1,stop\r\nfine\r\n");
        writeFile(dir.filePath("somma.nas"), QByteArray(200, '0').append("\r\n").repeated(50));
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(control<QPushButton>(window, "Command4") && control<QPushButton>(window, "Command5"));

        FileDialogSeen chosen;
        answerFileDialog(this, &chosen, dir.filePath(path));
        QTest::mouseClick(control<QPushButton>(window, qPrintable(first)), Qt::LeftButton);
        QVERIFY(chosen.accepted);

        for (int time = 0; time < 2; ++time) {
            FileDialogSeen seen;
            answerFileDialog(this, &seen, QString());
            QTest::mouseClick(control<QPushButton>(window, qPrintable(then)), Qt::LeftButton);
            QVERIFY(seen.shown);
            QCOMPARE(seen.folder, QDir(dir.filePath(folder)).absolutePath());
            QCOMPARE(seen.name, name);
        }
    }

    // SAVE: what was typed into the table and into a cell ends up in the
    // pair, under the typed name with ".pro" added.
    void saveThroughTheDialog()
    {
        QTemporaryDir dir;
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *table = control<QPlainTextEdit>(window, "Text2");
        auto *head = control<QLineEdit>(window, "Text1(16)");
        auto *save = control<QPushButton>(window, "Command5");
        QVERIFY(table && head && save && control<QLineEdit>(window, "Text3") && control<QLineEdit>(window, "Text5"));
        table->setFocus();
        QTest::keyClicks(table, QStringLiteral("1,0,1,stop"));
        QTest::keyClick(table, Qt::Key_Return);
        QTest::keyClicks(table, QStringLiteral("fine"));
        head->setFocus();
        head->selectAll();
        QTest::keyClicks(head, QStringLiteral("x"));

        FileDialogSeen seen;
        answerFileDialog(this, &seen, dir.filePath("ab"));
        QTest::mouseClick(save, Qt::LeftButton);
        QVERIFY(seen.accepted);
        QCOMPARE(seen.filters.value(0), QStringLiteral("File programma (*.pro)"));
        QCOMPARE(control<QLineEdit>(window, "Text3")->text(), QStringLiteral("ab.pro"));
        QCOMPARE(control<QLineEdit>(window, "Text5")->text(), QString());
        QCOMPARE(readFile(dir.filePath("ab.pro")), QByteArray("1,0,1,stop\r\nfine\r\n"));
        const QByteArray tape = readFile(dir.filePath("ab.nas"));
        QCOMPARE(tape.size(), 10100);
        QCOMPARE(tape.mid(24 * 202, 202), QByteArray(199, '0') + "x\r\n");
    }
};

QTEST_MAIN(TestFilesWindow)
#include "tst_files_window.moc"
