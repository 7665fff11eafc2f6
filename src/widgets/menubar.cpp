// Builds the main window's menu bar from the menus' tables (menus.h).
#include "mainwindow.h"

#include "menus.h"

#include <QAction>
#include <QHash>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>

namespace zelvo {

void MainWindow::buildMenus()
{
    QMenuBar *bar = menuBar();
    bar->setNativeMenuBar(false);
    QHash<QString, QMenu *> menus;
    for (const MenuSpec &item : form1Menus(form_)) {
        if (!item.click) {
            QMenu *menu = bar->addMenu(item.caption);
            menu->setObjectName(item.name);
            menus.insert(item.name, menu);
            continue;
        }
        QMenu *menu = menus.value(item.menu);
        if (menu && item.separatorBefore)
            menu->addSeparator();
        QAction *action = menu ? menu->addAction(item.caption) : bar->addAction(item.caption);
        action->setObjectName(item.name);
        if (!item.shortcut.isEmpty())
            action->setShortcut(item.shortcut);
        if (item.everyWindow)
            action->setShortcutContext(Qt::ApplicationShortcut);
        if (!item.toolTip.isEmpty())
            action->setToolTip(item.toolTip);
        if (item.checked) {
            action->setCheckable(true);
            action->setChecked(*item.checked);
        }
        if (item.text || item.action || item.checked)
            menuItems_.push_back({action, item.text, item.action, item.checked});
        const auto click = item.click;
        connect(action, &QAction::triggered, this, [this, click] { forward([this, click] { (form_.*click)(); }); });
    }

    // F10 opens the first menu with its first item chosen, as a mnemonic
    // does; the arrow keys go on from there.
    auto *menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(menuKey, &QShortcut::activated, bar, [bar] {
        const QList<QAction *> menus = bar->actions();
        if (menus.isEmpty())
            return;
        bar->setActiveAction(menus.constFirst());
        if (QMenu *menu = menus.constFirst()->menu(); menu && !menu->actions().isEmpty())
            menu->setActiveAction(menu->actions().constFirst());
    });
}

} // namespace zelvo
