// The menus of the main window as tables: one function per menu, gathered in form1Menus.
#pragma once

#include "app/actions.h"

#include <QKeySequence>
#include <QString>

#include <optional>
#include <vector>

namespace zelvo {

class Form1;

// One item of the menu bar: a menu (no handler) or a command. Its
// accessible name is its caption without the "&". A command belongs to the
// menu named before it in its table; a command with no menu stands on the
// bar itself.
struct MenuSpec {
    QString name;                    // objectName
    QString caption;                 // with "&" before its mnemonic letter
    QString menu;                    // the menu it belongs to; empty: the bar itself
    QKeySequence shortcut;
    void (Form1::*click)() = nullptr;
    const QString *text = nullptr;   // a caption the program changes, with its "&"
    std::optional<Action> action;    // enabled only while the core allows it; none: always
    bool everyWindow = false;        // its key works from every window of the program
    bool separatorBefore = false;    // a line in the menu before it
    const bool *checked = nullptr;   // a check item: whether it is checked, in the model
    QString toolTip;                 // what the item does, where its caption does not say it all
};

// Each menu with its items, bound to form's fields. A new menu is a new
// function here, its own file, and a line in form1Menus.
std::vector<MenuSpec> macchinaMenu(Form1 &form);  // menu_macchina.cpp
std::vector<MenuSpec> supportoMenu(Form1 &form);  // menu_supporto.cpp

// The menu bar of `Form1`, left to right, menus before their items.
std::vector<MenuSpec> form1Menus(Form1 &form);    // form1menus.cpp

} // namespace zelvo
