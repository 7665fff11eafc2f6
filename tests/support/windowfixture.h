#pragma once

// The window fixture of the widget tests: the real main window, shown on the
// offscreen platform, its controls found by name, the rule table typed in.
// A test class derives from QObject first and from this second. RUN writes
// the scratch file "stati" into the current folder: ctest gives each test a
// folder of its own.

#include "mainwindow.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <algorithm>
#include <memory>

namespace zelvo::test {

class WindowFixture {
protected:
    std::unique_ptr<MainWindow> window_;

    // Makes and shows a fresh window; false when it never showed.
    bool showWindow()
    {
        window_ = std::make_unique<MainWindow>();
        window_->show();
        // The splash tag comes just after the window's first paint: a test
        // begins once it is there and the main window has the keyboard
        // (asked for: without a window manager no window gets it alone).
        if (!QTest::qWaitForWindowExposed(window_.get()) || !QTest::qWaitFor([] { return splashTagShown(); }))
            return false;
        window_->activateWindow();
        return QTest::qWaitForWindowActive(window_.get());
    }

    static bool splashTagShown()
    {
        const QWidgetList windows = QApplication::topLevelWidgets();
        return std::any_of(windows.begin(), windows.end(), [](const QWidget *window) {
            return window->objectName() == u"Form3" && window->isVisible();
        });
    }

    template <typename T>
    T *control(const QString &name)
    {
        T *widget = window_->findChild<T *>(name);
        if (!widget)
            qWarning("no control %s", qPrintable(name));
        return widget;
    }

    QLineEdit *cell(int k) { return control<QLineEdit>(QStringLiteral("Text1(%1)").arg(k)); }
    QString text(const QString &name) { return control<QLineEdit>(name)->text(); }
    QAction *item(const QString &name) { return control<QAction>(name); }

    // Types the rules into the table box, one line each, over what it held.
    void typeTable(const QStringList &rules)
    {
        auto *table = control<QPlainTextEdit>(QStringLiteral("Text2"));
        table->setFocus();
        table->selectAll();
        QTest::keyClick(table, Qt::Key_Delete);
        for (const QString &rule : rules) {
            QTest::keyClicks(table, rule);
            QTest::keyClick(table, Qt::Key_Return);
        }
    }
};

} // namespace zelvo::test
