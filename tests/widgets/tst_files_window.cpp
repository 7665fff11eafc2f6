#include "mainwindow.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace zelvo;

namespace {

// Waits for the modal file dialog, types path into its name box and presses
// Return, as a user would. The dialog reads its folder in the background and
// may reset the name box meanwhile, so the typing is repeated until the
// dialog has taken the name. Gives up after a few seconds, rejecting the
// dialog, so a dialog that never closes fails the test instead of hanging.
void typeIntoFileDialog(const QString &path, QString *filterSeen, bool *typed)
{
    auto *timer = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [=] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            if (++*tries > 100) {
                timer->stop();
                timer->deleteLater();
            }
            return;
        }
        timer->stop();
        timer->deleteLater();
        *filterSeen = dialog->nameFilters().join(u'|');
        auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        for (int attempt = 0; edit && dialog->isVisible() && attempt < 30; ++attempt) {
            QTest::qWait(100);
            edit->clear();
            QTest::keyClicks(edit, path);
            // The name completer may have opened its list over the box.
            if (edit->completer() && edit->completer()->popup()->isVisible())
                edit->completer()->popup()->hide();
            if (edit->text() != path)
                continue;
            QTest::keyClick(edit, Qt::Key_Return);
            *typed = true;
        }
        if (dialog->isVisible()) {
            *typed = false;
            dialog->reject();
        }
    });
    timer->start(50);
}

} // namespace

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

class TestFilesWindow : public QObject {
    Q_OBJECT
private slots:
    void loadThroughTheDialog()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath("somma.pro"), "1,0,1,stop\r\nfine\r\n");
        writeFile(dir.filePath("somma.nas"), QByteArray(200, '1').append("\r\n").repeated(50));
        MainWindow window;
        window.show();
        QString filter;
        bool typed = false;
        typeIntoFileDialog(dir.filePath("somma.pro"), &filter, &typed);
        window.form().Command4_Click();
        QVERIFY(typed);
        QVERIFY2(filter.startsWith(QStringLiteral("File programma (*.pro)")), qPrintable(filter));
        QCOMPARE(window.form().Text5, QString());
        QCOMPARE(window.form().Text2, QStringLiteral("1,0,1,stop\r\nfine\r\n"));
        QCOMPARE(window.form().Text3, QStringLiteral("somma.pro"));
        QCOMPARE(window.form().Text1[16], QStringLiteral("1"));
    }

    void saveThroughTheDialog()
    {
        QTemporaryDir dir;
        MainWindow window;
        window.show();
        window.form().Text2 = QStringLiteral("1,0,1,stop\r\nfine");
        window.form().Text1[16] = QStringLiteral("x");
        QString filter;
        bool typed = false;
        typeIntoFileDialog(dir.filePath("ab"), &filter, &typed);
        window.form().Command5_Click();
        QVERIFY(typed);
        QVERIFY2(filter.startsWith(QStringLiteral("File programma (*.pro)")), qPrintable(filter));
        QCOMPARE(window.form().Text5, QString());
        QCOMPARE(window.form().Text3, QStringLiteral("ab.pro"));
        QCOMPARE(readFile(dir.filePath("ab.pro")), QByteArray("1,0,1,stop\r\nfine\r\n"));
        const QByteArray tape = readFile(dir.filePath("ab.nas"));
        QCOMPARE(tape.size(), 10100);
        QCOMPARE(tape.at(24 * 202 + 199), 'x');  // cell 5000, under the head
    }
};

QTEST_MAIN(TestFilesWindow)
#include "tst_files_window.moc"
