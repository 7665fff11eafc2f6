// The Supporto menu: the manual and the author window.
#include "menus.h"

#include "app/form1.h"

// Each row names only what its item has; the rest keep their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace zelvo {

std::vector<MenuSpec> supportoMenu(Form1 &)
{
    return {
        {.name = "Manuale", .caption = "&Supporto"},
        {.name = "Man", .caption = "&MANUALE", .menu = "Manuale", .shortcut = QKeySequence(Qt::CTRL | Qt::Key_M),
         .click = &Form1::Man_Click, .action = Action::Manual},
        {.name = "AUT", .caption = "&AUTORE", .menu = "Manuale", .click = &Form1::AUT_Click, .action = Action::Author},
    };
}

} // namespace zelvo
