// The Macchina menu: the run to the end, Annulla and Ripeti.
#include "menus.h"

#include "app/form1.h"

// Each row names only what its item has; the rest keep their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace zelvo {

std::vector<MenuSpec> macchinaMenu(Form1 &form)
{
    return {
        {.name = "Macchina", .caption = "&Macchina"},
        {.name = "Esegui", .caption = form.Esegui, .menu = "Macchina", .shortcut = QKeySequence(Qt::Key_F5),
         .click = &Form1::Esegui_Click, .text = &form.Esegui,
         .enabled = [](const Form1 &f) { return f.runToEnd.active || !f.history.changing(); }},
        {.name = "Annulla", .caption = "&Annulla", .menu = "Macchina",
         .shortcut = QKeySequence(Qt::ALT | Qt::Key_Backspace), .click = &Form1::Annulla_Click,
         .enabled = [](const Form1 &f) { return f.history.canUndo(); }},
        {.name = "Ripeti", .caption = "&Ripeti", .menu = "Macchina",
         .shortcut = QKeySequence(Qt::SHIFT | Qt::ALT | Qt::Key_Backspace), .click = &Form1::Ripeti_Click,
         .enabled = [](const Form1 &f) { return f.history.canRedo(); }},
    };
}

} // namespace zelvo
