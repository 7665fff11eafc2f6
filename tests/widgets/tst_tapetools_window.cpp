#include "app/form1.h"
#include "fakeui.h"
#include "windowfixture.h"
#include "modalanswer.h"
#include "picturerenderer.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace zelvo;

namespace {

// What the input box showed when the test answered it.
struct InputSeen {
    bool shown = false;
    QString title;
    QString label;
    QString text;
    QPoint position;
};

} // namespace

class TestTapeToolsWindow : public QObject, zelvo::test::WindowFixture {
    Q_OBJECT

private:

    // As soon as the input box is up: records it, then lets answer type
    // into it and close it.
    void answerInputBox(InputSeen *seen, std::function<void(QInputDialog *)> answer)
    {
        zelvo::test::whenModal<QInputDialog>(this, [seen, answer](QInputDialog *dialog) {
            seen->shown = true;
            seen->title = dialog->windowTitle();
            seen->label = dialog->labelText();
            seen->text = dialog->textValue();
            seen->position = dialog->pos();
            answer(dialog);
        });
    }

private slots:
    void init()
    {
        QVERIFY(showWindow());
    }

    void cleanup() { window_.reset(); }

    // EDIT through the real input box: the line typed is written from the
    // head; Cancel and an emptied line change nothing, not even typing in
    // the window that was not stored.
    void editThroughInputBox_data()
    {
        QTest::addColumn<bool>("estrai");
        QTest::addColumn<QString>("typed");   // replaces the whole line
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("prefill");
        QTest::addColumn<QStringList>("cells"); // cells 5000..5003 afterwards

        const QStringList unchanged{"0", "0", "0", "0"};
        QTest::newRow("Estrai off, 101, OK")
            << false << "101" << true << QString() << QStringList{"1", "0", "1", "0"};
        QTest::newRow("Estrai on, 1x, OK")
            << true << "1x" << true << QString(50, u'0') << QStringList{"1", "x", "0", "0"};
        QTest::newRow("Estrai on, 111, Cancel") << true << "111" << false << QString(50, u'0') << unchanged;
        QTest::newRow("Estrai on, line emptied, OK") << true << "" << true << QString(50, u'0') << unchanged;
    }
    void editThroughInputBox()
    {
        QFETCH(bool, estrai);
        QFETCH(QString, typed);
        QFETCH(bool, accept);
        QFETCH(QString, prefill);
        QFETCH(QStringList, cells);

        auto *check1 = control<QAbstractButton>(QStringLiteral("Check1"));
        if (check1->isChecked() != estrai)
            QTest::mouseClick(check1, Qt::LeftButton);
        QCOMPARE(window_->form().Check1, estrai ? 1 : 0);
        // Typing in the window, not stored in the tape.
        QTest::mouseClick(cell(20), Qt::LeftButton);
        QTest::keyClick(cell(20), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(cell(20), QStringLiteral("7"));

        InputSeen seen;
        answerInputBox(&seen, [typed, accept](QInputDialog *dialog) {
            auto *line = dialog->findChild<QLineEdit *>();
            QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(line, Qt::Key_Delete);
            QTest::keyClicks(line, typed);
            auto *buttons = dialog->findChild<QDialogButtonBox *>();
            buttons->button(accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
        });
        QTest::mouseClick(control<QPushButton>(QStringLiteral("Command7")), Qt::LeftButton);

        QVERIFY(seen.shown);
        QCOMPARE(seen.title, QStringLiteral("DIGITARE IL NASTRO"));
        QCOMPARE(seen.label, QStringLiteral("Il nastro viene rilevato e scritto per 50 posizioni\n"
                                            "a partire dalla testina di lettura/scrittura\n"
                                            "nel caso la checkbox 'Estrai' sia settata su on."));
        QCOMPARE(seen.text, prefill);
        // 500 twips right of and below the main window's corner as the
        // program knows it.
        const QPoint expectedAt(int((window_->form().Left + 500) / twipsPerPixel),
                                int((window_->form().Top + 500) / twipsPerPixel));
        QCOMPARE(seen.position, expectedAt);

        for (int k = 0; k < 4; ++k) {
            QCOMPARE(window_->form().tape[5000 + k], cells[k]);
            QCOMPARE(cell(16 + k)->text(), cells[k]);
        }
        const bool written = accept && !typed.isEmpty();
        QCOMPARE(cell(20)->text(), written ? QStringLiteral("0") : QStringLiteral("7"));
        QCOMPARE(window_->form().tape[5004], QStringLiteral("0"));
    }

    // LEN: presses of any button on the cell boxes, the window moved with
    // the arrow image in between.
    void lengthAcrossAMove()
    {
        auto *lungo = control<QLabel>(QStringLiteral("lungo"));
        QTest::mousePress(cell(16), Qt::RightButton);
        QTest::mouseRelease(cell(16), Qt::RightButton);
        QCOMPARE(lungo->text(), QStringLiteral("LEN = *"));
        for (int click = 0; click < 10; ++click)
            QTest::mouseClick(control<QWidget>(QStringLiteral("Image6")), Qt::LeftButton);
        QCOMPARE(control<QLineEdit>(QStringLiteral("Text4(1)"))->text(), QStringLiteral("5010"));
        QCOMPARE(lungo->text(), QStringLiteral("LEN = *"));
        QTest::mousePress(cell(16), Qt::MiddleButton);
        QTest::mouseRelease(cell(16), Qt::MiddleButton);
        QCOMPARE(lungo->text(), QStringLiteral("LEN =  11"));
        QTest::mouseClick(cell(32), Qt::LeftButton);
        QCOMPARE(lungo->text(), QStringLiteral("LEN = *"));
        QTest::mouseClick(cell(0), Qt::LeftButton);
        QCOMPARE(lungo->text(), QStringLiteral("LEN =  33"));
    }

    // VERIF, DEL and TORNA on a table typed into the window.
    void verifDelTorna()
    {
        auto *table = control<QPlainTextEdit>(QStringLiteral("Text2"));
        auto *pippo = control<QPushButton>(QStringLiteral("pippo"));
        auto *del = control<QPushButton>(QStringLiteral("cancella"));
        QTest::mouseClick(table->viewport(), Qt::LeftButton);
        QTest::keyClicks(table, QStringLiteral("1,0,0,d,1 "));
        QTest::keyClick(table, Qt::Key_Return);
        QTest::keyClicks(table, QStringLiteral("fine"));
        QCOMPARE(window_->form().Text2, QStringLiteral("1,0,0,d,1 \r\nfine"));
        QVERIFY(del->isHidden());

        QTest::mouseClick(pippo, Qt::LeftButton);
        QCOMPARE(table->toPlainText(), QStringLiteral("1,0,0,d,1@\nfine"));
        QCOMPARE(table->palette().color(QPalette::Base), QColor(0, 0, 0));
        QCOMPARE(table->palette().color(QPalette::Text), QColor(255, 255, 0));
        QVERIFY(del->isVisible());
        QCOMPARE(pippo->text(), QStringLiteral("TORNA"));

        QTest::mouseClick(del, Qt::LeftButton);
        QCOMPARE(table->toPlainText(), QStringLiteral("1,0,0,d,1\nfine"));
        QVERIFY(del->isVisible());
        QCOMPARE(pippo->text(), QStringLiteral("TORNA"));

        QTest::mouseClick(pippo, Qt::LeftButton);
        QCOMPARE(table->toPlainText(), QStringLiteral("1,0,0,d,1\nfine"));
        QCOMPARE(table->palette().color(QPalette::Base), QColor(255, 255, 255));
        QCOMPARE(table->palette().color(QPalette::Text), QColor(0, 64, 0));
        QVERIFY(del->isHidden());
        QCOMPARE(pippo->text(), QStringLiteral("VERIF"));
        QCOMPARE(window_->form().Text2, QStringLiteral("1,0,0,d,1\r\nfine"));
    }

    // A line of the overview, 50 of the widest characters, stays inside the
    // diagram box (5055 twips); the text of a proportional font, or a larger
    // one, would not.
    void overviewLineFitsTheBox()
    {
        test::FakeUi ui;
        Form1 form(ui);
        form.Form_Load();
        form.Text8 = QStringLiteral("W");
        form.Command8_Click();
        form.Command9_Click();

        const int boxWidth = int(5055 / twipsPerPixel);
        QImage image(boxWidth * 2, int(4935 / twipsPerPixel), QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            renderPicture(painter, form.Picture1);
        }
        int rightmostInk = -1;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = image.width() - 1; x > rightmostInk; --x) {
                if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                    rightmostInk = x;
                    break;
                }
            }
        }
        QVERIFY(rightmostInk > boxWidth / 2);
        QVERIFY2(rightmostInk < boxWidth, qPrintable(QStringLiteral("ink up to x = %1").arg(rightmostInk)));
    }
};

QTEST_MAIN(TestTapeToolsWindow)
#include "tst_tapetools_window.moc"
