// The Macchina menu: the run to the end, Annulla and Ripeti, the run at
// speed, its speed, the step limit, Ricomincia, the "Passi" window,
// "Segui l'esecuzione", the "Prove" window, Importa… and Esporta….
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
        {.name = "Velocita", .caption = form.Velocita, .menu = "Macchina", .shortcut = QKeySequence(Qt::Key_F6),
         .click = &Form1::Velocita_Click, .text = &form.Velocita, .action = Action::RunAtSpeed},
        {.name = "Passialsecondo", .caption = "Passi al seco&ndo…", .menu = "Macchina",
         .click = &Form1::Passialsecondo_Click, .action = Action::RunSpeed},
        {.name = "Limite", .caption = "&Limite di passi…", .menu = "Macchina", .click = &Form1::Limite_Click,
         .action = Action::StepLimit},
        {.name = "Ricomincia", .caption = "Ri&comincia", .menu = "Macchina",
         .shortcut = QKeySequence(Qt::CTRL | Qt::Key_R), .click = &Form1::Ricomincia_Click,
         .action = Action::Restart},
        {.name = "Passi", .caption = "&Passi", .menu = "Macchina", .shortcut = QKeySequence(Qt::CTRL | Qt::Key_P),
         .click = &Form1::Passi_Click, .action = Action::Steps},
        {.name = "Segui", .caption = "Se&gui l'esecuzione", .menu = "Macchina", .click = &Form1::Segui_Click,
         .action = Action::Follow, .checked = &form.followRun},
        {.name = "Prove", .caption = QStringLiteral("Pr&ove\u2026"), .menu = "Macchina",
         .shortcut = QKeySequence(Qt::Key_F7), .click = &Form1::Prove_Click, .action = Action::Prove},
        {.name = "Importa", .caption = QStringLiteral("I&mporta\u2026"), .menu = "Macchina", .click = &Form1::Importa_Click,
         .action = Action::Import},
        {.name = "Esporta", .caption = QStringLiteral("Espor&ta\u2026"), .menu = "Macchina", .click = &Form1::Esporta_Click,
         .action = Action::Export},
        {.name = "Diagramma", .caption = "&Diagramma", .menu = "Macchina", .shortcut = QKeySequence(Qt::CTRL | Qt::Key_D),
         .click = &Form1::Diagramma_Click, .action = Action::DiagramWindow, .separatorBefore = true},
        {.name = "StoriaNastro", .caption = QStringLiteral("&Storia del nastro\u2026"), .menu = "Macchina",
         .click = &Form1::StoriaNastro_Click, .action = Action::RunPicture},
        {.name = "EsportaImmagine", .caption = QStringLiteral("Esporta &immagine\u2026"), .menu = "Macchina",
         .click = &Form1::EsportaImmagine_Click, .action = Action::ExportPicture,
         .toolTip = QStringLiteral("Salva come PNG o SVG il disegno di CALCOLA o la sezione di VIEW")},
    };
}

} // namespace zelvo
