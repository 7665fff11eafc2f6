// The main window by keyboard and by screen reader: Tab through the
// controls, the scroll bars' keys, the menus' keys, Qt's own words in
// Italian, and what shows of the decorations beneath the controls.

#include "windowfixture.h"
#include "modalanswer.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <memory>

using namespace zelvo;

namespace {

// The order in which Tab reaches the controls, starting from the rule table.
QStringList forwardOrder(bool delShown)
{
    QStringList order{"Text2", "Text3", "Command4", "Command5", "Text6", "HScroll1", "Command6",
                      "Command3", "Text7", "Image2", "Image5", "Image7", "Image6", "Image1"};
    for (int k = 0; k < 33; ++k)
        order << QStringLiteral("Text1(%1)").arg(k);
    order << "HScroll2" << "Command1" << "Command2";
    if (delShown)
        order << "cancella";
    order << "pippo" << "Command9" << "Command7" << "Check1" << "Command8" << "Text8" << "Text9";
    return order;
}

QString focusName()
{
    const QWidget *focus = QApplication::focusWidget();
    return focus ? focus->objectName() : QStringLiteral("<none>");
}

// What a screen reader says a control is called.
QString spokenName(QWidget *widget)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

} // namespace

class TestKeyboardWindow : public QObject, zelvo::test::WindowFixture {
    Q_OBJECT

private:
    // Sends a key to whatever has the focus, as the keyboard does.
    static void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget *target = QApplication::focusWidget();
        QVERIFY2(target, "nothing has the focus");
        QTest::keyClick(target, Qt::Key(key), modifiers);
    }

    void typeIntoTable(const QString &text)
    {
        auto *table = control<QPlainTextEdit>("Text2");
        table->setFocus();
        QTest::keyClicks(table, text);
    }

private slots:
    void init()
    {
        QVERIFY(showWindow());
        QCOMPARE(focusName(), QStringLiteral("Text2"));
    }

    void cleanup() { window_.reset(); }

    // Tab and Shift+Tab leave the rule table and type nothing into it.
    void tabLeavesRuleTable_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("next");
        QTest::newRow("Tab to the file name") << int(Qt::Key_Tab) << Qt::KeyboardModifiers() << "Text3";
        QTest::newRow("Shift+Tab to the computer name")
            << int(Qt::Key_Tab) << Qt::KeyboardModifiers(Qt::ShiftModifier) << "Text9";
        QTest::newRow("Backtab to the computer name")
            << int(Qt::Key_Backtab) << Qt::KeyboardModifiers(Qt::ShiftModifier) << "Text9";
    }
    void tabLeavesRuleTable()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, next);
        typeIntoTable(QStringLiteral("1,0,1,d,1"));
        press(key, modifiers);
        QCOMPARE(focusName(), next);
        QCOMPARE(window_->form().Text2, QStringLiteral("1,0,1,d,1"));
        QCOMPARE(control<QPlainTextEdit>("Text2")->toPlainText(), QStringLiteral("1,0,1,d,1"));
    }

    // A tab that comes in with pasted text is kept as it came.
    void pastedTabStaysInRuleTable()
    {
        QApplication::clipboard()->setText(QStringLiteral("1,0,1,d,1\t"));
        typeIntoTable(QStringLiteral("x"));
        press(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(window_->form().Text2, QStringLiteral("x1,0,1,d,1\t"));
        QCOMPARE(focusName(), QStringLiteral("Text2"));
    }

    // Tab goes round the whole window in reading order; Shift+Tab goes back.
    void focusOrder_data()
    {
        QTest::addColumn<bool>("backwards");
        QTest::addColumn<bool>("delShown");
        QTest::newRow("Tab") << false << false;
        QTest::newRow("Shift+Tab") << true << false;
        QTest::newRow("Tab with DEL shown") << false << true;
    }
    void focusOrder()
    {
        QFETCH(bool, backwards);
        QFETCH(bool, delShown);
        if (delShown) {
            window_->form().cancellaVisible = true;
            window_->syncFromModel();
        }
        QStringList expected = forwardOrder(delShown);
        expected.append(expected.takeFirst());   // the round ends back at the rule table
        if (backwards)
            std::reverse(expected.begin(), expected.end() - 1);
        QStringList seen;
        for (qsizetype k = 0; k < expected.size(); ++k) {
            press(Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
            seen << focusName();
        }
        QCOMPARE(seen, expected);
    }

    // Both scroll bars are reached by Tab and moved by the keys of a
    // scroll bar: Left and Up one step down, Right and Down one step up,
    // Page Up and Page Down a large step, Home and End to the ends.
    void scrollBarKeys_data()
    {
        QTest::addColumn<QString>("bar");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("value");
        QTest::newRow("rotation Right") << "HScroll1" << QList<int>{Qt::Key_Right} << 2;
        QTest::newRow("rotation Down") << "HScroll1" << QList<int>{Qt::Key_Down} << 2;
        QTest::newRow("rotation Right Right Left")
            << "HScroll1" << QList<int>{Qt::Key_Right, Qt::Key_Right, Qt::Key_Left} << 2;
        QTest::newRow("rotation Right Up") << "HScroll1" << QList<int>{Qt::Key_Right, Qt::Key_Up} << 1;
        QTest::newRow("rotation Left stays at 1") << "HScroll1" << QList<int>{Qt::Key_Left} << 1;
        QTest::newRow("rotation Page Down") << "HScroll1" << QList<int>{Qt::Key_PageDown} << 11;
        QTest::newRow("rotation Page Down twice, Page Up")
            << "HScroll1" << QList<int>{Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageUp} << 11;
        QTest::newRow("rotation End") << "HScroll1" << QList<int>{Qt::Key_End} << 100;
        QTest::newRow("rotation End Left") << "HScroll1" << QList<int>{Qt::Key_End, Qt::Key_Left} << 99;
        QTest::newRow("rotation End Home") << "HScroll1" << QList<int>{Qt::Key_End, Qt::Key_Home} << 1;
        QTest::newRow("steps Right") << "HScroll2" << QList<int>{Qt::Key_Right} << 2;
        QTest::newRow("steps Down Down Up") << "HScroll2" << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Up} << 2;
        QTest::newRow("steps Page Down") << "HScroll2" << QList<int>{Qt::Key_PageDown} << 2;
        QTest::newRow("steps End") << "HScroll2" << QList<int>{Qt::Key_End} << 10;
        QTest::newRow("steps End Page Up") << "HScroll2" << QList<int>{Qt::Key_End, Qt::Key_PageUp} << 9;
        QTest::newRow("steps Right past the end") << "HScroll2" << QList<int>(12, Qt::Key_Right) << 10;
    }
    void scrollBarKeys()
    {
        QFETCH(QString, bar);
        QFETCH(QList<int>, keys);
        QFETCH(int, value);
        for (int k = 0; k < 60 && focusName() != bar; ++k)
            press(Qt::Key_Tab);
        QCOMPARE(focusName(), bar);
        for (int key : keys)
            press(key);
        QCOMPARE(control<QScrollBar>(bar)->value(), value);
        if (bar == QLatin1String("HScroll1")) {
            QCOMPARE(window_->form().HScroll1, value);
        } else {
            QCOMPARE(window_->form().stepsPerRun, value);
            QCOMPARE(control<QPushButton>("Command1")->text(), QStringLiteral("RUN  %1").arg(value));
        }
        QCOMPARE(focusName(), bar);
    }

    // F10 opens the first menu of the bar, a menu's mnemonic that menu,
    // each with its first item chosen.
    void menuByKeyboard_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("menu");   // empty: the first menu of the bar
        QTest::newRow("F10") << int(Qt::Key_F10) << Qt::KeyboardModifiers() << "";
        QTest::newRow("Alt+S") << int(Qt::Key_S) << Qt::KeyboardModifiers(Qt::AltModifier) << "Manuale";
    }
    void menuByKeyboard()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, menu);
        QMenu *expected = menu.isEmpty() ? window_->menuBar()->actions().value(0)->menu() : control<QMenu>(menu);
        QVERIFY(expected);
        QVERIFY(!QApplication::activePopupWidget());
        press(key, modifiers);
        QTRY_VERIFY(QApplication::activePopupWidget());
        QCOMPARE(QApplication::activePopupWidget(), expected);
        QCOMPARE(expected->activeAction(), expected->actions().value(0));
        QCOMPARE(window_->menuBar()->activeAction(), expected->menuAction());
        // Nothing was typed into the rule table on the way.
        QCOMPARE(window_->form().Text2, QString());
        QTest::keyClick(expected, Qt::Key_Escape);
        QTRY_VERIFY(!expected->isVisible());
    }

    // An item's mnemonic inside the open menu runs it.
    void itemMnemonicRunsIt()
    {
        press(Qt::Key_S, Qt::AltModifier);
        auto *menu = control<QMenu>("Manuale");
        QTRY_COMPARE(QApplication::activePopupWidget(), menu);
        QVERIFY(!window_->form().form2.visible);
        QTest::keyClick(menu, Qt::Key_M);
        QTRY_VERIFY(!menu->isVisible());
        QVERIFY(window_->form().form2.visible);
    }

    // Alt+F is the Fine menu: the exit confirmation, here answered Cancel.
    void fineByMnemonic()
    {
        QString prompt;
        zelvo::test::whenModal<QMessageBox>(this, [&prompt](QMessageBox *box) {
            prompt = box->text();
            box->button(QMessageBox::Cancel)->click();
        });
        press(Qt::Key_F, Qt::AltModifier);
        QTRY_COMPARE(prompt, QStringLiteral("Si desidera uscire ? "));
        QVERIFY(!window_->qtUi().quitRequested());
        QVERIFY(window_->isVisible());
    }

    // Every menu and item has a mnemonic of its own among its neighbours,
    // and its caption reads as designed.
    void menuCaptions_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("mnemonic");
        QTest::newRow("Macchina") << "Macchina" << "Macchina" << "Alt+M";
        QTest::newRow("Esegui fino alla fine") << "Esegui" << "Esegui fino alla fine" << "Alt+E";
        QTest::newRow("Annulla") << "Annulla" << "Annulla" << "Alt+A";
        QTest::newRow("Ripeti") << "Ripeti" << "Ripeti" << "Alt+R";
        QTest::newRow("Esegui a velocità scelta") << "Velocita" << "Esegui a velocità scelta" << "Alt+V";
        QTest::newRow("Passi al secondo") << "Passialsecondo" << "Passi al secondo\u2026" << "Alt+N";
        QTest::newRow("Limite di passi") << "Limite" << "Limite di passi\u2026" << "Alt+L";
        QTest::newRow("Ricomincia") << "Ricomincia" << "Ricomincia" << "Alt+C";
        QTest::newRow("Passi") << "Passi" << "Passi" << "Alt+P";
        QTest::newRow("Importa") << "Importa" << "Importa\u2026" << "Alt+M";
        QTest::newRow("Prove") << "Prove" << "Prove\u2026" << "Alt+O";
        QTest::newRow("Esporta") << "Esporta" << "Esporta\u2026" << "Alt+T";
        QTest::newRow("Supporto") << "Manuale" << "Supporto" << "Alt+S";
        QTest::newRow("MANUALE") << "Man" << "MANUALE" << "Alt+M";
        QTest::newRow("AUTORE") << "AUT" << "AUTORE" << "Alt+A";
        QTest::newRow("Fine") << "final" << "Fine" << "Alt+F";
    }
    void menuCaptions()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, mnemonic);
        QAction *action = control<QAction>(name);
        if (auto *menu = control<QMenu>(name))
            action = menu->menuAction();
        QVERIFY(action);
        QCOMPARE(QString(action->text()).remove(u'&'), caption);
        QCOMPARE(QKeySequence::mnemonic(action->text()), QKeySequence(mnemonic));
    }
    void mnemonicsDistinct()
    {
        QList<QList<QAction *>> groups{window_->menuBar()->actions()};
        for (QAction *action : window_->menuBar()->actions()) {
            if (action->menu())
                groups << action->menu()->actions();
        }
        for (const QList<QAction *> &group : groups) {
            QList<QKeySequence> seen;
            for (QAction *action : group) {
                if (action->isSeparator())
                    continue;
                const QKeySequence mnemonic = QKeySequence::mnemonic(action->text());
                QVERIFY2(!mnemonic.isEmpty(), qPrintable(action->text()));
                QVERIFY2(!seen.contains(mnemonic), qPrintable(action->text()));
                seen << mnemonic;
            }
        }
    }

    // Qt's own dialogs and buttons speak Italian.
    void qtSpeaksItalian_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("exit box") << "Command2";
        QTest::newRow("EDIT's input box") << "Command7";
        QTest::newRow("LOAD's file dialog") << "Command4";
    }
    void qtSpeaksItalian()
    {
        QFETCH(QString, button);
        QStringList words;
        QString dialogSeen;
        zelvo::test::whenModal<QDialog>(this, [&words, &dialogSeen](QDialog *dialog) {
            dialogSeen = QString::fromLatin1(dialog->metaObject()->className());
            for (const QAbstractButton *shown : dialog->findChildren<QAbstractButton *>()) {
                if (!shown->text().isEmpty())
                    words << QString(shown->text()).remove(u'&');
            }
            for (const QLabel *label : dialog->findChildren<QLabel *>())
                words << QString(label->text()).remove(u'&');
            dialog->reject();
        });
        QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton);
        QTRY_VERIFY(!dialogSeen.isEmpty());
        QVERIFY2(words.contains(QStringLiteral("Annulla")), qPrintable(words.join(u'|')));
        for (const char *english : {"Cancel", "Open", "Save", "Look in:", "File name:", "Files of type:"})
            QVERIFY2(!words.contains(QLatin1String(english)), english);
        if (dialogSeen == QLatin1String("QFileDialog")) {
            QVERIFY2(words.contains(QStringLiteral("Apri")), qPrintable(words.join(u'|')));
        }
        QVERIFY(window_->isVisible());
    }

    // Decorations lie beneath the other controls: where a control stands,
    // the window looks the same with the decoration there or not. Above a
    // frame's line the status strip's boxes still show.
    void decorationsBeneath_data()
    {
        QTest::addColumn<QString>("decoration");
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("covered");
        QTest::newRow("Shape2 under the Stati frame's corner") << "Shape2" << "Frame1" << true;
        QTest::newRow("Shape2 under HScroll2") << "Shape2" << "HScroll2" << true;
        QTest::newRow("Shape2 under the information line") << "Shape2" << "Text5" << true;
        QTest::newRow("Shape2 under RESET") << "Shape2" << "Command3" << true;
        QTest::newRow("Shape2 under a cell") << "Shape2" << "Text1(8)" << true;
        QTest::newRow("Label4 above the diagram frame's line") << "Label4" << "Frame2" << false;
    }
    void decorationsBeneath()
    {
        QFETCH(QString, decoration);
        QFETCH(QString, control);
        QFETCH(bool, covered);
        QWidget *below = this->control<QWidget>(decoration);
        QWidget *above = this->control<QWidget>(control);
        QVERIFY(below && above);
        const QRect overlap = QRect(below->mapTo(window_.get(), QPoint()), below->size())
                                  .intersected(QRect(above->mapTo(window_.get(), QPoint()), above->size()));
        QVERIFY(!overlap.isEmpty());
        const QImage with = window_->grab(overlap).toImage();
        below->setVisible(false);
        const QImage without = window_->grab(overlap).toImage();
        below->setVisible(true);
        QCOMPARE(with == without, covered);
    }

    // The state box is not called by its caption's name.
    void stateBoxHasItsOwnName()
    {
        const QString box = spokenName(control<QWidget>("Text6"));
        const QString caption = spokenName(control<QWidget>("Label2"));
        QCOMPARE(caption, QStringLiteral("Stato Attuale"));
        QVERIFY(!box.isEmpty());
        QVERIFY2(box.compare(caption, Qt::CaseInsensitive) != 0, qPrintable(box));
    }

    // The five tape images without a mouse: Tab reaches each, Space or Enter
    // clicks it, and each has a key from anywhere in the window, written in
    // its tooltip.
    void tapeImagesByKeyboard_data()
    {
        QTest::addColumn<QString>("image");
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("focused");   // the key goes to the image itself
        QTest::addColumn<int>("head");
        QTest::addColumn<QString>("keyName");
        const auto none = Qt::KeyboardModifiers();
        const auto alt = Qt::KeyboardModifiers(Qt::AltModifier);
        const auto altShift = Qt::KeyboardModifiers(Qt::AltModifier | Qt::ShiftModifier);
        QTest::newRow("10 left by Space") << "Image2" << int(Qt::Key_Space) << none << true << 4990 << "";
        QTest::newRow("1 right by Enter") << "Image6" << int(Qt::Key_Return) << none << true << 5001 << "";
        QTest::newRow("save by Space") << "Image7" << int(Qt::Key_Space) << none << true << 5000 << "";
        QTest::newRow("10 left, Alt+Shift+Left") << "Image2" << int(Qt::Key_Left) << altShift << false << 4990
                                                << "Alt+Maiusc+Sinistra";
        QTest::newRow("1 left, Alt+Left") << "Image5" << int(Qt::Key_Left) << alt << false << 4999
                                          << "Alt+Sinistra";
        QTest::newRow("save, Alt+Down") << "Image7" << int(Qt::Key_Down) << alt << false << 5000 << "Alt+Giù";
        QTest::newRow("1 right, Alt+Right") << "Image6" << int(Qt::Key_Right) << alt << false << 5001
                                            << "Alt+Destra";
        QTest::newRow("10 right, Alt+Shift+Right") << "Image1" << int(Qt::Key_Right) << altShift << false << 5010
                                                   << "Alt+Maiusc+Destra";
    }
    void tapeImagesByKeyboard()
    {
        QFETCH(QString, image);
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, focused);
        QFETCH(int, head);
        QFETCH(QString, keyName);
        // A cell typed into and not stored: every image stores it.
        auto *cell = control<QLineEdit>("Text1(16)");
        cell->setFocus();
        cell->selectAll();
        QTest::keyClicks(cell, QStringLiteral("7"));
        QCOMPARE(window_->form().Text1[16], QStringLiteral("7"));
        QWidget *target = cell;
        if (focused) {
            target = control<QWidget>(image);
            QVERIFY(target->focusPolicy() & Qt::TabFocus);
            target->setFocus(Qt::TabFocusReason);
            QCOMPARE(focusName(), image);
        }
        QTest::keyClick(target, Qt::Key(key), modifiers);
        QCOMPARE(window_->form().head(), qint64(head));
        QCOMPARE(window_->form().tape[5000], QStringLiteral("7"));
        if (!keyName.isEmpty())
            QVERIFY2(control<QWidget>(image)->toolTip().endsWith(QStringLiteral("(%1)").arg(keyName)),
                     qPrintable(control<QWidget>(image)->toolTip()));
    }

    // A cell box that takes the focus, by Tab or by a click, selects its
    // text: typing replaces the character instead of doing nothing.
    void cellSelectsOnFocus_data()
    {
        QTest::addColumn<bool>("click");
        QTest::newRow("Tab") << false;
        QTest::newRow("click") << true;
    }
    void cellSelectsOnFocus()
    {
        QFETCH(bool, click);
        auto *cell = control<QLineEdit>("Text1(0)");
        if (click) {
            QTest::mouseClick(cell, Qt::LeftButton, {}, QPoint(cell->width() - 2, cell->height() / 2));
        } else {
            control<QWidget>("Image1")->setFocus();
            press(Qt::Key_Tab);
        }
        QCOMPARE(focusName(), QStringLiteral("Text1(0)"));
        QTRY_COMPARE(cell->selectedText(), QStringLiteral("0"));
        QTest::keyClicks(cell, QStringLiteral("1"));
        QCOMPARE(window_->form().Text1[0], QStringLiteral("1"));
    }

    // A typed cell that is not yet on the tape looks different, with a
    // tooltip that says how to store it, until it is stored.
    void typedCellLooksUnstored()
    {
        auto *cell = control<QLineEdit>("Text1(16)");
        const QColor tape = cell->palette().color(QPalette::Base);
        const QString tapeTip = cell->toolTip();
        cell->setFocus();
        cell->selectAll();
        QTest::keyClicks(cell, QStringLiteral("1"));
        QVERIFY(cell->palette().color(QPalette::Base) != tape);
        QVERIFY(cell->toolTip().contains(QStringLiteral("non ancora sul nastro")));
        QCOMPARE(control<QLineEdit>("Text1(15)")->palette().color(QPalette::Base), tape);
        press(Qt::Key_Down, Qt::AltModifier);
        QCOMPARE(window_->form().tape[5000], QStringLiteral("1"));
        QCOMPARE(cell->palette().color(QPalette::Base), tape);
        QCOMPARE(cell->toolTip(), tapeTip);
    }

    // The focus shows on the black cells, on the scroll bars and on the
    // images: each looks different with the focus than without.
    void focusMarks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("cell") << "Text1(20)";
        QTest::newRow("steps scroll bar") << "HScroll2";
        QTest::newRow("rotation scroll bar") << "HScroll1";
        QTest::newRow("save image") << "Image7";
        QTest::newRow("arrow image") << "Image6";
    }
    void focusMarks()
    {
        QFETCH(QString, name);
        QWidget *widget = control<QWidget>(name);
        QVERIFY(widget);
        control<QWidget>("Command2")->setFocus();
        const QImage without = widget->grab().toImage();
        widget->setFocus(Qt::TabFocusReason);
        QCOMPARE(focusName(), name);
        QApplication::processEvents();
        const QImage with = widget->grab().toImage();
        QVERIFY(with != without);
    }

    // Every control the user works with has an Italian tooltip.
    void everyControlHasToolTip()
    {
        QStringList missing;
        for (QWidget *widget : window_->centralWidget()->findChildren<QWidget *>()) {
            const bool works = widget->focusPolicy() != Qt::NoFocus || !widget->isEnabled()
                               || widget->objectName().startsWith(QLatin1String("Image"))
                               || widget->objectName() == QLatin1String("Picture1");
            if (works && !widget->objectName().isEmpty() && widget->objectName().front().isUpper()
                && widget->toolTip().isEmpty() && !widget->objectName().startsWith(QLatin1String("Image"))
                && !widget->objectName().startsWith(QLatin1String("Picture"))
                && !widget->objectName().startsWith(QLatin1String("Shape")))
                missing << widget->objectName();
        }
        for (const char *name : {"Image1", "Image2", "Image5", "Image6", "Image7", "Picture1", "Command6", "Command3",
                                 "Text2", "Text6", "HScroll2", "Text7", "HScroll1"}) {
            if (control<QWidget>(name)->toolTip().isEmpty())
                missing << QLatin1String(name);
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u' ')));
    }

    // Esc closes the manual and the author window.
    void escClosesAuxWindows_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("manual") << "form2";
        QTest::newRow("author") << "Autore";
    }
    void escClosesAuxWindows()
    {
        QFETCH(QString, window);
        if (window == QLatin1String("form2"))
            window_->form().Man_Click();
        else
            window_->form().AUT_Click();
        window_->syncFromModel();
        QWidget *shown = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top->objectName() == window)
                shown = top;
        }
        QVERIFY(shown && shown->isVisible());
        shown->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(shown));
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : shown, Qt::Key_Escape);
        QTRY_VERIFY(!shown->isVisible());
    }
};

QTEST_MAIN(TestKeyboardWindow)
#include "tst_keyboard_window.moc"
