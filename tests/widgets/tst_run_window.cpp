#include "windowfixture.h"

#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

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
};

QTEST_MAIN(TestRunWindow)
#include "tst_run_window.moc"
