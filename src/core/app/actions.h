// What the user can do in the main window, and whether the core allows each action now.
#pragma once

namespace zelvo {

class Form1;

// The user's actions: each button, picture, menu item, key, bar and box
// that reaches the core. The window asks allowed() for each control and
// menu item it shows and enables, disables or locks it accordingly; each
// handler asks the same and changes nothing when the answer is no.
enum class Action {
    Run,            // RUN (Command1), and Enter on it
    Exit,           // EXIT (Command2), the window's close, the menu Fine
    Reset,          // RESET (Command3)
    Load,           // LOAD (Command4)
    Save,           // SAVE (Command5)
    Diagram,        // CALCOLA (Command6)
    Edit,           // EDIT (Command7)
    Erase,          // ERASE (Command8)
    Overview,       // VIEW (Command9)
    MoveTape,       // the four arrows (Image2, Image5, Image6, Image1)
    CommitTape,     // the save picture (Image7)
    CheckTable,     // VERIF / TORNA (pippo)
    DeleteBlanks,   // DEL (cancella)
    MeasureLength,  // a mouse press on a cell box
    StepsPerPress,  // the steps bar HScroll2
    RotateDiagram,  // the rotation bar HScroll1
    Extract,        // the "Estrai" check box Check1
    TypeTable,      // typing into the rule table Text2
    TypeState,      // typing into the state box Text6
    TypeCell,       // typing into a cell box Text1(k)
    TypeOther,      // typing into the other boxes: name, counter, fill character, information line
    RunToEnd,       // menu "Esegui fino alla fine", which becomes "Ferma" while the run goes on
    StopRunToEnd,   // Esc during a run to the end or a run at speed
    RunAtSpeed,     // menu "Esegui a velocità scelta", which stops the run at speed while it goes on
    RunSpeed,       // menu "Passi al secondo…"
    StepLimit,      // menu "Limite di passi…"
    Restart,        // menu Ricomincia
    Steps,          // menu Passi: the "Passi" window
    Follow,         // menu "Segui l'esecuzione": the rule table keeps the marked rules in view
    ToggleBreakpoint, // F9 in the rule table, or a click in its margin
    Undo,           // menu Annulla
    Redo,           // menu Ripeti
    Import,         // menu Importa…: a machine of another simulator
    Export,         // menu Esporta…: the machine written for another simulator
    DiagramWindow,  // menu "Diagramma": the window of the laid-out diagram
    RunPicture,     // menu "Storia del nastro…": the window of the run picture
    ExportPicture,  // menu "Esporta immagine…": the diagram box as PNG or SVG
    Prove,          // menu "Prove…": the Prove window
    EditCases,      // the Prove window: a case added, changed or removed
    OpenCases,      // the Prove window: "Apri casi…"
    SaveCases,      // the Prove window: "Salva casi…"
    RunCases,       // the Prove window: "Esegui tutte"
    StopCases,      // the Prove window: "Ferma", while its run goes on
    PutCase,        // the Prove window: a case's input on the tape (double click, Enter)
    Manual,         // menu MANUALE
    Author,         // menu AUTORE
};

// Whether action may be done now. While a run to the end or a run at speed
// goes on, nothing
// that changes the machine or that its presses read may be done: RUN, the
// tape's buttons and pictures, LOAD, SAVE, the table check, the steps bar,
// and typing into the table, the state box and the cells; Annulla and
// Ripeti wait for the run's change to end, and have something to take back
// or do again. The run to the end itself starts only when no change is
// under way (a RUN press yielding), and stops only while it runs; F5 also
// stops a run at speed. Ricomincia waits for any change under way and
// needs a run to go back before.
bool allowed(const Form1 &form, Action action);

} // namespace zelvo
