#include "filedialogs.h"
#include "windowfixture.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace zelvo;
using namespace zelvo::test;

// The menu "Macchina" on the real window: the block-moving example typed in
// and run to the end with F5, taken back with Alt+Backspace and done again
// with Shift+Alt+Backspace; Esc stops a machine that never halts.
class TestMachineMenu : public QObject, public WindowFixture {
    Q_OBJECT

private:
    bool runEnded()
    {
        return QTest::qWaitFor([this] { return !window_->form().runToEnd.active; }, 20'000);
    }

private slots:
    void initTestCase() { QVERIFY(showWindow()); }
    void cleanupTestCase() { window_.reset(); }

    // The menu stands left of "Supporto"; its items are named by their
    // captions, and Annulla and Ripeti are off while there is nothing to
    // take back or do again.
    void menuAtStartUp()
    {
        const QList<QAction *> menus = window_->menuBar()->actions();
        QVERIFY(menus.size() >= 2);
        QCOMPARE(menus.at(0)->menu()->objectName(), QStringLiteral("Macchina"));
        QCOMPARE(menus.at(1)->menu()->objectName(), QStringLiteral("Manuale"));

        QMenu *machine = menus.at(0)->menu();
        const QStringList names{"Esegui fino alla fine", "Annulla", "Ripeti", "Esegui a velocità scelta",
                                "Passi al secondo…", "Limite di passi…", "Ricomincia", "Passi",
                                "Segui l'esecuzione", "Prove\u2026", "Importa\u2026", "Esporta\u2026", "",
                                "Diagramma", "Storia del nastro…", "Esporta immagine…"};
        QAccessibleInterface *menu = QAccessible::queryAccessibleInterface(machine);
        QVERIFY(menu);
        QCOMPARE(menu->childCount(), names.size());
        for (int k = 0; k < names.size(); ++k)
            QCOMPARE(menu->child(k)->text(QAccessible::Name), names.at(k));

        QCOMPARE(item("Esegui")->shortcut(), QKeySequence(Qt::Key_F5));
        QCOMPARE(item("Annulla")->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Backspace));
        QCOMPARE(item("Ripeti")->shortcut(), QKeySequence(Qt::SHIFT | Qt::ALT | Qt::Key_Backspace));
        QCOMPARE(item("Prove")->shortcut(), QKeySequence(Qt::Key_F7));
        QCOMPARE(item("EsportaImmagine")->toolTip(),
                 QStringLiteral("Salva come PNG o SVG il disegno di CALCOLA o la sezione di VIEW"));
        QVERIFY(item("Esegui")->isEnabled());
        QVERIFY(!item("Annulla")->isEnabled());
        QVERIFY(!item("Ripeti")->isEnabled());
    }

    // F5 runs presses of 3 steps to "FINITO": the counter and the boxes of
    // three presses. Alt+Backspace brings back the machine before the run,
    // Shift+Alt+Backspace the end again.
    void workedExample()
    {
        typeTable({"1,0,0,d,1", "1,1,0,d,2", "2,0,1,d,3", "2,1,1,d,2", "3,0,0,s,4", "3,1,1,stop", "4,0,0,d,1",
                   "4,1,1,s,4", "fine"});
        const QStringList block{"1", "0", "0", "1"};
        for (int k = 0; k < block.size(); ++k) {
            QTest::mouseClick(cell(16 + k), Qt::LeftButton);
            QTest::keyClick(cell(16 + k), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(cell(16 + k), block.at(k));
        }
        QTest::mouseClick(control<QWidget>(QStringLiteral("Image7")), Qt::LeftButton);
        control<QScrollBar>(QStringLiteral("HScroll2"))->setValue(3);
        QCOMPARE(window_->form().stepsPerRun, qint16(3));
        QVERIFY(item("Annulla")->isEnabled());   // the save image stored the typing

        QTest::keyClick(window_.get(), Qt::Key_F5);
        QVERIFY(runEnded());
        QCOMPARE(text("Text5"), QStringLiteral("FINITO"));
        QCOMPARE(control<QPlainTextEdit>(QStringLiteral("Text7"))->toPlainText(), QStringLiteral("6"));
        QCOMPARE(text("Text4(0)"), QStringLiteral("4987"));
        QCOMPARE(text("Text4(1)"), QStringLiteral("5003"));
        QCOMPARE(text("Text4(2)"), QStringLiteral("5019"));
        const QStringList moved{"0", "0", "1", "1"};
        for (int k = 0; k < moved.size(); ++k)
            QCOMPARE(cell(13 + k)->text(), moved.at(k));
        QVERIFY(control<QPlainTextEdit>(QStringLiteral("Text6"))->toPlainText().isEmpty());
        QCOMPARE(item("Esegui")->text(), QStringLiteral("&Esegui fino alla fine"));
        QVERIFY(item("Annulla")->isEnabled());
        QVERIFY(!item("Ripeti")->isEnabled());

        QTest::keyClick(window_.get(), Qt::Key_Backspace, Qt::AltModifier);
        QCOMPARE(text("Text5"), QString());
        QCOMPARE(control<QPlainTextEdit>(QStringLiteral("Text7"))->toPlainText(), QStringLiteral("0\n"));
        QCOMPARE(text("Text4(1)"), QStringLiteral("5000"));
        for (int k = 0; k < block.size(); ++k)
            QCOMPARE(cell(16 + k)->text(), block.at(k));
        QCOMPARE(control<QPlainTextEdit>(QStringLiteral("Text6"))->toPlainText(), QStringLiteral("1"));
        QVERIFY(item("Ripeti")->isEnabled());

        QTest::keyClick(window_.get(), Qt::Key_Backspace, Qt::AltModifier | Qt::ShiftModifier);
        QCOMPARE(text("Text5"), QStringLiteral("FINITO"));
        QCOMPARE(text("Text4(1)"), QStringLiteral("5003"));
        QVERIFY(!item("Ripeti")->isEnabled());
    }

    // A machine that never halts runs until Esc; meanwhile the item reads
    // "Ferma", the actions that change the machine are off and the diagram's
    // scroll bar and EXIT stay usable. It stops after a whole press.
    void escStops()
    {
        // A binary counter: it never comes back to where it was.
        typeTable({"1,0,x,d,2", "2,0,1,s,3", "2,1,0,d,2", "3,0,0,s,3", "3,1,1,s,3", "3,x,x,d,2", "fine"});
        QTest::mouseClick(control<QPushButton>(QStringLiteral("Command3")), Qt::LeftButton);   // RESET
        auto *state = control<QPlainTextEdit>(QStringLiteral("Text6"));
        state->setFocus();
        state->selectAll();
        QTest::keyClicks(state, QStringLiteral("1"));
        QCOMPARE(window_->form().Text6, QStringLiteral("1"));
        control<QScrollBar>(QStringLiteral("HScroll2"))->setValue(7);

        QTest::keyClick(window_.get(), Qt::Key_F5);
        QVERIFY(window_->form().runToEnd.active);
        QTest::qWait(300);
        QVERIFY(window_->form().runToEnd.active);
        QCOMPARE(item("Esegui")->text(), QStringLiteral("&Ferma"));
        for (const char *name : {"Command1", "Command4", "Command5", "Command7", "Command8", "Command3", "Image2",
                                 "Image5", "Image7", "Image6", "Image1"})
            QVERIFY2(!control<QWidget>(QLatin1String(name))->isEnabled(), name);
        QVERIFY(control<QWidget>(QStringLiteral("HScroll1"))->isEnabled());
        QVERIFY(control<QWidget>(QStringLiteral("Command2"))->isEnabled());
        QVERIFY(!item("Annulla")->isEnabled());
        // The window shows where the run is while it goes on.
        QVERIFY(QTest::qWaitFor(
            [this] { return control<QPlainTextEdit>(QStringLiteral("Text7"))->toPlainText() != QStringLiteral("0"); },
            2000));
        QVERIFY(window_->form().runToEnd.active);

        QTest::keyClick(window_.get(), Qt::Key_Escape);
        QVERIFY(runEnded());
        const qint64 presses = window_->form().runToEnd.presses;
        QVERIFY(presses > 0);
        QCOMPARE(control<QPlainTextEdit>(QStringLiteral("Text7"))->toPlainText(), QString::number(presses * 7));
        QCOMPARE(text("Text5"), QStringLiteral("FERMATO: %1 passi").arg(presses * 7));
        QCOMPARE(item("Esegui")->text(), QStringLiteral("&Esegui fino alla fine"));
        QVERIFY(control<QWidget>(QStringLiteral("Command1"))->isEnabled());
        QVERIFY(!control<QPlainTextEdit>(QStringLiteral("Text2"))->isReadOnly());

        // The whole run is one change.
        QTest::keyClick(window_.get(), Qt::Key_Backspace, Qt::AltModifier);
        QCOMPARE(control<QPlainTextEdit>(QStringLiteral("Text7"))->toPlainText(), QStringLiteral("0"));
        QCOMPARE(text("Text4(1)"), QStringLiteral("5000"));
    }

    // F5 and Esc work from the manual window too; with no run under way Esc
    // closes the manual.
    void runKeysFromManual()
    {
        typeTable({"1,0,x,d,2", "2,0,1,s,3", "2,1,0,d,2", "3,0,0,s,3", "3,1,1,s,3", "3,x,x,d,2", "fine"});
        window_->form().Text6 = QStringLiteral("1");
        window_->form().Man_Click();
        window_->syncFromModel();
        auto *manual = QApplication::topLevelWidgets().value(0);
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top->objectName() == QStringLiteral("form2"))
                manual = top;
        }
        QCOMPARE(manual->objectName(), QStringLiteral("form2"));
        QVERIFY(manual->isVisible());
        manual->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(manual));
        QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : manual;
        QTest::keyClick(focus, Qt::Key_F5);
        QVERIFY(window_->form().runToEnd.active);
        QTest::keyClick(focus, Qt::Key_Escape);
        QVERIFY(runEnded());
        QVERIFY(window_->form().Text5.startsWith(QStringLiteral("FERMATO: ")));
        QVERIFY(manual->isVisible());
        QTest::keyClick(focus, Qt::Key_Escape);
        QTRY_VERIFY(!manual->isVisible());
        QVERIFY(!window_->form().form2.visible);
        window_->form().Annulla_Click();
        window_->syncFromModel();
    }

    // "Esporta immagine…" with nothing drawn in the diagram box draws what
    // CALCOLA draws and writes that; with no rules to draw it says so and
    // opens no file dialog. The dialog offers PNG and SVG, not the
    // machine's own file name.
    void exportImageDrawsFirst()
    {
        Form1 &form = window_->form();
        auto *exportImage = window_->menuBar()->findChild<QAction *>(QStringLiteral("EsportaImmagine"));
        QVERIFY(exportImage);
        form.Text2.clear();
        form.Picture1.cls();
        window_->syncFromModel();
        QString said;
        whenModal<QMessageBox>(this, [&said](QMessageBox *box) {
            said = box->text();
            box->accept();
        });
        exportImage->trigger();
        QVERIFY(said.contains(QStringLiteral("niente da esportare")));

        QTemporaryDir dir;
        form.Text2 = QStringLiteral("1,0,1,d,2\r\n2,0,0,stop\r\nfine\r\n");
        form.dlgFileName = dir.filePath(QStringLiteral("somma.pro"));
        form.Picture1.cls();
        window_->syncFromModel();
        FileDialogSeen seen;
        answerFileDialog(this, &seen, dir.filePath(QStringLiteral("somma")), 1);
        exportImage->trigger();
        QVERIFY(seen.accepted);
        QVERIFY(!seen.name.endsWith(QStringLiteral(".pro")));
        QCOMPARE(seen.filters, (QStringList{"Immagine PNG (*.png)", "Immagine SVG (*.svg)"}));
        QVERIFY(!form.Picture1.items().isEmpty());
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("somma.svg"))).size() > 0);
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("somma.pro.png"))));
    }
};

QTEST_MAIN(TestMachineMenu)
#include "tst_machine_menu.moc"
