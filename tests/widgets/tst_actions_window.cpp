#include "app/actions.h"
#include "form1controls.h"
#include "mainwindow.h"
#include "menus.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace zelvo;

// The window enables, disables and locks its controls and menu items as
// the core's allowed() answers, at start-up, during a run to the end and
// after it, for every control and item that stands for an action.
class TestActionsWindow : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<MainWindow> window_;

    // Every control and menu item whose state differs from the core's
    // answer, by name; empty when they all follow it.
    QStringList notFollowing()
    {
        QStringList wrong;
        Form1 &form = window_->form();
        for (const ControlSpec &spec : form1Controls(form)) {
            if (!spec.action || (spec.flags & (ControlSpec::ReadOnly | ControlSpec::Locked)))
                continue;
            auto *widget = window_->findChild<QWidget *>(spec.name);
            if (!widget) {
                wrong << spec.name + QStringLiteral(" (missing)");
                continue;
            }
            const bool on = allowed(form, *spec.action);
            bool shown = widget->isEnabled();
            if (auto *line = qobject_cast<QLineEdit *>(widget))
                shown = shown && !line->isReadOnly();
            else if (auto *plain = qobject_cast<QPlainTextEdit *>(widget))
                shown = shown && !plain->isReadOnly();
            if (shown != on)
                wrong << spec.name;
        }
        for (const MenuSpec &spec : form1Menus(form)) {
            if (!spec.action)
                continue;
            auto *item = window_->findChild<QAction *>(spec.name);
            if (!item || item->isEnabled() != allowed(form, *spec.action))
                wrong << spec.name;
        }
        return wrong;
    }

private slots:
    void init()
    {
        window_ = std::make_unique<MainWindow>();
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    }
    void cleanup() { window_.reset(); }

    // Every control and menu item that reaches a handler, and every box
    // the user can type into, stands for an action, so that the core and
    // not the window decides when it may be used.
    void everyCommandHasAnAction()
    {
        QStringList without;
        Form1 &form = window_->form();
        for (const ControlSpec &spec : form1Controls(form)) {
            const bool typed = (spec.kind == ControlSpec::Kind::TextBox || spec.kind == ControlSpec::Kind::TextArea)
                               && spec.text && !(spec.flags & (ControlSpec::ReadOnly | ControlSpec::Locked));
            if ((spec.click || spec.change || typed) && !spec.action)
                without << spec.name;
        }
        for (const MenuSpec &spec : form1Menus(form)) {
            if (spec.click && !spec.action)
                without << spec.name;
        }
        QCOMPARE(without, QStringList());
    }

    void startUp()
    {
        QCOMPARE(notFollowing(), QStringList());
        QVERIFY(!window_->findChild<QAction *>(QStringLiteral("Annulla"))->isEnabled());   // nothing to take back
        QVERIFY(window_->findChild<QWidget *>(QStringLiteral("Command1"))->isEnabled());
    }

    // A machine that never halts, run to the end with F5 and stopped with
    // Esc: the controls follow the core at each step. The cells and the
    // table stay enabled but read-only, so they keep their look; CALCOLA and
    // EXIT stay usable.
    void duringRunToEnd()
    {
        Form1 &form = window_->form();
        form.Text2 = QStringLiteral("1,0,1,d,2\r\n1,1,0,d,2\r\n2,0,1,s,1\r\n2,1,0,s,1\r\nfine");
        window_->syncFromModel();

        QTest::keyClick(window_.get(), Qt::Key_F5);
        QVERIFY(form.runToEnd.active);
        QCOMPARE(notFollowing(), QStringList());
        QVERIFY(!window_->findChild<QWidget *>(QStringLiteral("Command1"))->isEnabled());
        auto *head = window_->findChild<QLineEdit *>(QStringLiteral("Text1(16)"));
        QVERIFY(head->isEnabled());
        QVERIFY(head->isReadOnly());
        QVERIFY(window_->findChild<QPlainTextEdit *>(QStringLiteral("Text2"))->isReadOnly());
        QVERIFY(window_->findChild<QWidget *>(QStringLiteral("Command6"))->isEnabled());
        QVERIFY(window_->findChild<QWidget *>(QStringLiteral("Command2"))->isEnabled());

        // Typing into a locked cell reaches neither the box nor the model.
        head->setFocus();
        QTest::keyClicks(head, QStringLiteral("q"));
        QVERIFY(head->text() != QStringLiteral("q"));
        QVERIFY(form.Text1[16] != QStringLiteral("q"));

        QTRY_VERIFY(form.runToEnd.presses > 0);
        QCOMPARE(notFollowing(), QStringList());
        QTest::keyClick(window_.get(), Qt::Key_Escape);
        QTRY_VERIFY(!form.runToEnd.active);
        QCOMPARE(notFollowing(), QStringList());
        QVERIFY(window_->findChild<QWidget *>(QStringLiteral("Command1"))->isEnabled());
        QVERIFY(!head->isReadOnly());
        QVERIFY(window_->findChild<QAction *>(QStringLiteral("Annulla"))->isEnabled());   // the run is one change
    }
};

QTEST_MAIN(TestActionsWindow)
#include "tst_actions_window.moc"
