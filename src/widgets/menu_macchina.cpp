// The Macchina menu: the run to the end, Annulla and Ripeti, Importa… and
// Esporta….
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
         .action = Action::RunToEnd, .everyWindow = true},
        {.name = "Annulla", .caption = "&Annulla", .menu = "Macchina",
         .shortcut = QKeySequence(Qt::ALT | Qt::Key_Backspace), .click = &Form1::Annulla_Click,
         .action = Action::Undo},
        {.name = "Ripeti", .caption = "&Ripeti", .menu = "Macchina",
         .shortcut = QKeySequence(Qt::SHIFT | Qt::ALT | Qt::Key_Backspace), .click = &Form1::Ripeti_Click,
         .action = Action::Redo},
        {.name = "Importa", .caption = QStringLiteral("Im&porta\u2026"), .menu = "Macchina", .click = &Form1::Importa_Click,
         .action = Action::Import},
        {.name = "Esporta", .caption = QStringLiteral("Esp&orta\u2026"), .menu = "Macchina", .click = &Form1::Esporta_Click,
         .action = Action::Export},
    };
}

} // namespace zelvo
