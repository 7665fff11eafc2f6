#include "windowfixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QAbstractTextDocumentLayout>
#include <QLineEdit>
#include <QTextBlock>
#include <QTextLayout>
#include <QApplication>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace zelvo;
using namespace zelvo::test;

// RUN on the real window: the block-moving example typed in by hand, the
// tape typed into the cell boxes and committed, one press of 10 steps.
class TestRunWindow : public QObject, public WindowFixture {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(showWindow()); }
    void cleanupTestCase() { window_.reset(); }

    void workedExampleRunsToFinito()
    {
        auto *table = control<QPlainTextEdit>(QStringLiteral("Text2"));
        QVERIFY(table);
        table->setFocus();
        const QStringList rules{"1,0,0,d,1", "1,1,0,d,2", "2,0,1,d,3", "2,1,1,d,2",
                                "3,0,0,s,4", "3,1,1,stop", "4,0,0,d,1", "4,1,1,s,4", "fine"};
        for (const QString &rule : rules) {
            QTest::keyClicks(table, rule);
            QTest::keyClick(table, Qt::Key_Return);
        }
        QVERIFY(window_->form().Text2.startsWith(rules.join(QStringLiteral("\r\n"))));

        const QStringList block{"1", "0", "0", "1"};
        for (int k = 0; k < block.size(); ++k) {
            QLineEdit *box = cell(16 + k);
            QVERIFY(box);
            QTest::mouseClick(box, Qt::LeftButton);
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(box, block.at(k));
        }
        auto *save = control<QWidget>(QStringLiteral("Image7"));
        QVERIFY(save);
        QTest::mouseClick(save, Qt::LeftButton);
        QCOMPARE(window_->form().tape[5000], QStringLiteral("1"));
        QCOMPARE(window_->form().tape[5003], QStringLiteral("1"));

        auto *steps = control<QScrollBar>(QStringLiteral("HScroll2"));
        QVERIFY(steps);
        steps->setValue(10);
        QCOMPARE(window_->form().stepsPerRun, qint16(10));

        auto *run = control<QPushButton>(QStringLiteral("Command1"));
        QVERIFY(run);
        QTest::mouseClick(run, Qt::LeftButton);

        QCOMPARE(control<QLineEdit>(QStringLiteral("Text5"))->text(), QStringLiteral("FINITO"));
        QCOMPARE(control<QLineEdit>(QStringLiteral("Text4(1)"))->text(), QStringLiteral("5003"));
        // The window now starts at cell 4987: boxes 13..16 show cells 5000..5003.
        const QStringList moved{"0", "0", "1", "1"};
        for (int k = 0; k < moved.size(); ++k)
            QCOMPARE(cell(13 + k)->text(), moved.at(k));
        QVERIFY(control<QPlainTextEdit>(QStringLiteral("Text6"))->toPlainText().isEmpty());
    }

    // RUN and CALCOLA keep their scratch file out of the folder the window
    // was started from: one the user cannot write (here a folder in the way
    // of the file's name, which no write gets past, root's included) does
    // not turn a good table into the error box, and a file of the user's
    // called "stati" is left as it was.
    void scratchFileStaysOutOfCurrentFolder_data()
    {
        QTest::addColumn<bool>("folderInTheWay");
        QTest::newRow("current folder not writable there") << true;
        QTest::newRow("user's own file named stati") << false;
    }
    void scratchFileStaysOutOfCurrentFolder()
    {
        QFETCH(bool, folderInTheWay);
        const QString here = QDir::current().filePath(QStringLiteral("stati"));
        const QByteArray mine("il mio file\r\n");
        QFile::remove(here);
        if (folderInTheWay) {
            QVERIFY(QDir::current().mkdir(QStringLiteral("stati")));
        } else {
            QFile file(here);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(mine);
        }
        Form1 &form = window_->form();
        form.Text2 = QStringLiteral("1,%1,1,stop\r\nfine").arg(form.tape[form.head()]);
        form.Text6 = QStringLiteral("1");
        form.Text5.clear();
        window_->syncFromModel();
        // Every error box is counted and answered, so that a fault shows as
        // a failure rather than a window waiting for OK.
        int errorBoxes = 0;
        QTimer answer;
        answer.setInterval(5);
        connect(&answer, &QTimer::timeout, this, [&errorBoxes] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                ++errorBoxes;
                box->accept();
            }
        });
        answer.start();
        QTest::mouseClick(control<QPushButton>(QStringLiteral("Command1")), Qt::LeftButton);
        const QString afterRun = control<QLineEdit>(QStringLiteral("Text5"))->text();
        QTest::mouseClick(control<QPushButton>(QStringLiteral("Command6")), Qt::LeftButton);
        QByteArray left;
        if (QFile file(here); !folderInTheWay && file.open(QIODevice::ReadOnly))
            left = file.readAll();
        if (folderInTheWay)
            QDir::current().rmdir(QStringLiteral("stati"));
        else
            QFile::remove(here);
        answer.stop();
        QCOMPARE(errorBoxes, 0);
        QCOMPARE(afterRun, QStringLiteral("FINITO"));
        if (!folderInTheWay)
            QCOMPARE(left, mine);

        // The scratch file is in a folder of the window alone, readable by
        // its owner only.
        const QFileInfo folder(form.environment().scratchFolder);
        QVERIFY(folder.isDir());
        QVERIFY(folder.absoluteFilePath() != QDir::current().absolutePath());
        QCOMPARE(folder.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                         | QFile::WriteOther | QFile::ExeOther),
                 QFile::Permissions());
        QVERIFY(QFileInfo(folder.absoluteFilePath() + QStringLiteral("/stati")).isFile());
    }

    // Every count up to 10^15 shows whole in the counter's box: no digit
    // lies outside the box, at a size still readable, while the box's text
    // stays the number the program reads back.
    void counterShowsWholeCount_data()
    {
        QTest::addColumn<QString>("count");
        QTest::newRow("0") << "0";
        QTest::newRow("5 digits") << "99999";
        QTest::newRow("7 digits, a 22-bit counter run to the end") << "4194280";
        QTest::newRow("9 digits") << "208858830";
        QTest::newRow("13 digits") << "1000000000000";
        QTest::newRow("10^15, 16 digits") << "1000000000000000";
        QTest::newRow("16 nines") << "9999999999999999";
    }
    void counterShowsWholeCount()
    {
        QFETCH(QString, count);
        window_->form().Text7 = count + QStringLiteral("\r\n");
        window_->syncFromModel();
        auto *box = control<QPlainTextEdit>(QStringLiteral("Text7"));
        QCOMPARE(box->toPlainText(), count + u'\n');
        QVERIFY(box->font().pixelSize() >= 6);
        const QTextBlock block = box->document()->firstBlock();
        const QRectF place = box->document()->documentLayout()->blockBoundingRect(block);
        const QTextLayout *layout = block.layout();
        QVERIFY(layout && layout->lineCount() >= 1 && layout->lineCount() <= 2);
        const QRectF shown = QRectF(box->viewport()->rect()).adjusted(-0.5, -0.5, 0.5, 0.5);
        qsizetype digits = 0;
        for (int k = 0; k < layout->lineCount(); ++k) {
            const QTextLine line = layout->lineAt(k);
            QRectF ink = line.naturalTextRect().translated(place.topLeft());
            ink.setHeight(line.ascent() + line.descent());
            QVERIFY2(shown.contains(ink), qPrintable(QStringLiteral("line %1 of %2 lies outside the box").arg(k).arg(count)));
            digits += line.textLength();
        }
        QCOMPARE(digits, count.size());
    }

    // The folder goes with the window.
    void scratchFolderGoesWithWindow()
    {
        QString path;
        {
            MainWindow other;
            path = other.form().environment().scratchFolder;
            other.form().Text2 = QStringLiteral("1,0,1,stop\r\nfine");
            other.form().Command1_Click();
            QCOMPARE(other.form().Text5, QStringLiteral("FINITO"));
            QVERIFY(QFileInfo(path + QStringLiteral("/stati")).isFile());
        }
        QVERIFY(!path.isEmpty());
        QVERIFY(!QFileInfo::exists(path));
    }
};

QTEST_MAIN(TestRunWindow)
#include "tst_run_window.moc"
