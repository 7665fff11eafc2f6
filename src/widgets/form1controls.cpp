// The control table of the main window: every control, its place and what it binds to.
#include "form1controls.h"

#include "app/form1.h"
#include "artwork.h"

// Each row names only the properties its control has; the rest keep their
// defaults, which is what designated initializers are for.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace zelvo {

namespace {

using Kind = ControlSpec::Kind;
using Shape = ShapeControl::Kind;

QString arrayName(const char *name, int index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

ImageControl::Painter arrow(int direction, bool tenCells)
{
    return [direction, tenCells](QPainter &p, const QRectF &r) { artwork::paintArrow(p, r, direction, tenCells); };
}

constexpr Colour grey{128, 128, 128};
constexpr Colour scrollBarGrey{200, 200, 200};
constexpr Qt::Alignment centred = Qt::AlignCenter;

} // namespace

// Tab goes through the window the way it is read: the rule table and its
// file controls, the state box, the diagram's rotation and CALCOLA, then the
// bottom rows left to right (RESET, step counter, the five tape images, the
// 33 cells, steps per RUN, RUN, EXIT), then the right-hand column top to
// bottom; the computer's name in the status strip closes the round. The
// position boxes are disabled and Tab passes them by, and so it does the
// information line, which shows messages and takes no typing that matters.
std::vector<ControlSpec> form1Controls(Form1 &form)
{
    std::vector<ControlSpec> rows = {
        // ---- Drawn on the window itself, under every control ---------------
        {.name = "Line1", .kind = Kind::Line, .place = {0, 0, 9240, 0}, .fore = grey, .flags = ControlSpec::Etched},
        {.name = "Line2", .kind = Kind::Line, .place = {247, 7005, 247, 7080}},    // first cell to left edge
        {.name = "Line3", .kind = Kind::Line, .place = {7927, 7005, 7927, 7080}},  // last cell to right edge
        {.name = "Line4", .kind = Kind::Line, .place = {2407, 1605, 2407, 1680}},  // state box to its caption
        {.name = "Line5", .kind = Kind::Line, .place = {2055, 1462, 2160, 1462}},  // rule table to state box
        {.name = "Line6", .kind = Kind::Line, .place = {2655, 1462, 2760, 1462}},  // state box to diagram
        {.name = "Line7", .kind = Kind::Line, .place = {4687, 6645, 4687, 6720}},  // head position to tape
        {.name = "Line8", .kind = Kind::Line, .place = {5655, 6502, 5700, 6502}},  // step counter to its lamp

        {.name = "Shape2", .kind = Kind::Shape, .place = {1860, 5880, 795, 1815}, .back = Colour{192, 192, 192}},
        {.name = "Shape1(0)", .kind = Kind::Shape, .place = {3390, 6255, 435, 75}, .back = Colour{64, 64, 64},
         .shape = Shape::RoundedRectangle},
        {.name = "Shape1(1)", .kind = Kind::Shape, .place = {4335, 6255, 690, 75}, .back = Colour{64, 64, 64},
         .shape = Shape::RoundedRectangle},
        {.name = "Shape3(0)", .kind = Kind::Shape, .place = {3585, 6390, 195, 195}, .shape = Shape::Circle,
         .border = colours::black, .fill = &form.Shape3[0]},
        {.name = "Shape3(1)", .kind = Kind::Shape, .place = {5685, 6420, 150, 150}, .shape = Shape::Circle,
         .border = colours::black, .fill = &form.Shape3[1]},

        // Label3 lies under the panel Picture4, whose own "Estrai" (Label9)
        // captions the check box.
        {.name = "Label3", .kind = Kind::Label, .place = {8400, 6360, 615, 255}, .caption = "Estrai",
         .alignment = Qt::AlignRight | Qt::AlignVCenter},

        // ---- Status strip --------------------------------------------------
        {.name = "Text9", .kind = Kind::TextBox, .place = {135, 90, 1815, 285}, .accessibleName = "Nome del computer",
         .back = colours::darkRed, .fore = colours::yellow, .alignment = centred, .flags = ControlSpec::ReadOnly,
         .tabIndex = 53, .text = &form.Text9},
        {.name = "Label4", .kind = Kind::Label, .place = {2055, 90, 1020, 285}, .alignment = centred,
         .flags = ControlSpec::Sunken, .text = &form.Label4},
        {.name = "Label5", .kind = Kind::Label, .place = {3135, 90, 1020, 285}, .alignment = centred,
         .flags = ControlSpec::Sunken, .text = &form.Label5},
        {.name = "Label6", .kind = Kind::Label, .place = {4215, 90, 1140, 285}, .alignment = centred,
         .flags = ControlSpec::Sunken, .text = &form.Label6},
        {.name = "Label7", .kind = Kind::Label, .place = {5415, 90, 255, 255},
         .accessibleName = "Spia della connessione", .flags = ControlSpec::Sunken | ControlSpec::Filled,
         .fill = &form.Label7},
        {.name = "Label8", .kind = Kind::Label, .place = {5715, 120, 1215, 255}, .text = &form.Label8},
        {.name = "Picture3", .kind = Kind::Panel, .place = {6960, 120, 2175, 255}},

        // ---- Rule table ----------------------------------------------------
        {.name = "Frame1", .kind = Kind::Frame, .place = {120, 360, 1935, 6015}, .caption = "Stati"},
        {.name = "Label1", .kind = Kind::Label, .parent = "Frame1", .place = {120, 240, 1695, 255},
         .caption = "S1,legge,scrive,va,S2"},
        {.name = "Text2", .kind = Kind::TextArea, .parent = "Frame1", .place = {240, 480, 1575, 4815},
         .accessibleName = "Tabella degli stati: S1,legge,scrive,va,S2", .back = form.Text2BackColor,
         .fore = form.Text2ForeColor, .flags = ControlSpec::ScrollBars, .tabIndex = 0, .text = &form.Text2, .action = Action::TypeTable},
        {.name = "Text3", .kind = Kind::TextBox, .parent = "Frame1", .place = {120, 5280, 1695, 285},
         .toolTip = "Nome del file relativo agli stati ", .accessibleName = "Nome del file relativo agli stati",
         .back = colours::white, .fore = colours::darkRed, .flags = ControlSpec::ReadOnly, .tabIndex = 1,
         .text = &form.Text3},
        {.name = "Command4", .kind = Kind::Button, .parent = "Frame1", .place = {120, 5640, 855, 255},
         .caption = "LOAD", .toolTip = "Carica il file con le regole", .tabIndex = 2, .click = &Form1::Command4_Click,
         .action = Action::Load, .shortcut = QKeySequence(Qt::CTRL | Qt::Key_O)},
        {.name = "Command5", .kind = Kind::Button, .parent = "Frame1", .place = {960, 5640, 855, 255},
         .caption = "SAVE", .toolTip = "Salva il file con le regole", .tabIndex = 3, .click = &Form1::Command5_Click,
         .action = Action::Save, .shortcut = QKeySequence(Qt::CTRL | Qt::Key_S)},
    };

    for (int k = 0; k < Form1::chaserSquares; ++k) {
        rows.push_back({.name = arrayName("Shape4", k), .kind = Kind::Shape, .parent = "Frame1",
                        .place = {60, 615 + 120 * k, 135, 135}, .border = colours::white,
                        .fill = &form.Shape4[std::size_t(k)]});
    }

    const std::vector<ControlSpec> middle = {
        // ---- Current state -------------------------------------------------
        {.name = "Text6", .kind = Kind::TextArea, .place = {2160, 1320, 495, 285},
         .accessibleName = "Stato attuale della macchina", .alignment = Qt::AlignHCenter, .tabIndex = 4,
         .text = &form.Text6, .action = Action::TypeState},
        {.name = "Label2", .kind = Kind::Label, .place = {2160, 1680, 495, 495}, .caption = "Stato Attuale",
         .alignment = Qt::AlignLeft | Qt::AlignTop, .flags = ControlSpec::WordWrap},

        // Decorative pictures between the rule table and the diagram.
        {.name = "Image4", .kind = Kind::Image, .place = {2168, 2520, 480, 480}, .paint = artwork::paintReel},
        {.name = "Image8", .kind = Kind::Image, .place = {2168, 3480, 480, 480}, .paint = artwork::paintStates},
        {.name = "Image9", .kind = Kind::Image, .place = {2168, 4440, 480, 480}, .paint = artwork::paintGear},

        // ---- State diagram -------------------------------------------------
        {.name = "Frame2", .kind = Kind::Frame, .place = {2760, 360, 5295, 5655}, .caption = "Diagramma degli stati"},
        {.name = "Picture1", .kind = Kind::Picture, .parent = "Frame2", .place = {120, 240, 5055, 4935},
         .accessibleName = "Diagramma degli stati"},
        {.name = "HScroll1", .kind = Kind::ScrollBar, .parent = "Frame2", .place = {120, 5280, 3855, 255},
         .accessibleName = "Rotazione del diagramma", .flags = ControlSpec::WatchEvents, .tabIndex = 5,
         .range = {1, 100, 1, 10},
         .value = &form.HScroll1, .change = [](Form1 &f, int value) { if (allowed(f, Action::RotateDiagram)) f.HScroll1 = value; }, .action = Action::RotateDiagram},
        {.name = "Command6", .kind = Kind::Button, .parent = "Frame2", .place = {4080, 5280, 1095, 255},
         .caption = "CALCOLA", .tabIndex = 6, .click = &Form1::Command6_Click, .action = Action::Diagram},

        // Hidden: the start-up picture's holder, and the empty picture used
        // to blank Picture1.
        {.name = "Picture5", .kind = Kind::Image, .place = {2880, 600, 5055, 4935}, .flags = ControlSpec::Hidden,
         .paint = artwork::paintStartUp},
        {.name = "Picture6", .kind = Kind::Panel, .place = {2880, 600, 5055, 4935}, .flags = ControlSpec::Hidden},

        // ---- Right-hand column ---------------------------------------------
        {.name = "Picture2", .kind = Kind::Panel, .place = {8160, 480, 975, 4695}},
        {.name = "Picture4", .kind = Kind::Panel, .place = {8160, 5280, 975, 1455}},
        // Beside the check box, which sits at 120,1110 inside the panel.
        {.name = "Label9", .kind = Kind::Label, .parent = "Picture4", .place = {405, 1110, 540, 255},
         .caption = "Estrai", .alignment = Qt::AlignLeft | Qt::AlignVCenter},
        {.name = "cancella", .kind = Kind::Button, .place = {8280, 5400, 735, 255}, .caption = "DEL",
         .toolTip = "Cancella nella tabella degli stati gli spazi spuri posti a fine riga", .tabIndex = 46,
         .click = &Form1::cancella_Click, .action = Action::DeleteBlanks},
        {.name = "pippo", .kind = Kind::Button, .place = {8280, 5640, 735, 255},
         .toolTip = "Verifica nella tabella degli stati la presenza di spazi spuri", .tabIndex = 47,
         .text = &form.pippo, .click = &Form1::pippo_Click, .action = Action::CheckTable},
        {.name = "Command9", .kind = Kind::Button, .place = {8280, 5880, 735, 255}, .caption = "VIEW",
         .toolTip = "Visualizza una sezione di nastro sul Diagramma degli stati", .tabIndex = 48,
         .click = &Form1::Command9_Click, .action = Action::Overview},
        {.name = "Command7", .kind = Kind::Button, .place = {8280, 6120, 735, 255}, .caption = "EDIT",
         .toolTip = "Editor: inserisce il nastro a destra della testina (compresa)", .tabIndex = 49,
         .click = &Form1::Command7_Click, .action = Action::Edit},
        {.name = "Check1", .kind = Kind::CheckBox, .place = {8280, 6390, 255, 255}, .accessibleName = "Estrai",
         .tabIndex = 50, .value = &form.Check1, .change = [](Form1 &f, int on) { if (allowed(f, Action::Extract)) f.Check1 = on; }, .action = Action::Extract},
        {.name = "Command8", .kind = Kind::Button, .place = {8160, 7080, 735, 255}, .caption = "ERASE",
         .toolTip = "Cancella il nastro riempendolo con i caratteri sotto impostati", .tabIndex = 51,
         .click = &Form1::Command8_Click, .action = Action::Erase},
        {.name = "Text8", .kind = Kind::TextBox, .place = {8910, 7050, 255, 285},
         .accessibleName = "Carattere di riempimento del nastro", .alignment = centred,
         .flags = ControlSpec::OneCharacter, .tabIndex = 52, .text = &form.Text8, .action = Action::TypeOther},

        // ---- Head, counter and machine controls ----------------------------
        {.name = "Text5", .kind = Kind::TextBox, .place = {120, 6360, 1935, 285},
         .toolTip = "Barra delle informazioni e degli errori",
         .accessibleName = "Barra delle informazioni e degli errori", .back = scrollBarGrey, .fore = colours::black,
         .text = &form.Text5, .action = Action::TypeOther},
        {.name = "Command3", .kind = Kind::Button, .place = {2160, 6360, 1215, 255}, .caption = "RESET",
         .tabIndex = 8, .click = &Form1::Command3_Click, .action = Action::Reset},
        {.name = "Image3", .kind = Kind::Image, .place = {3840, 6240, 480, 480},
         .toolTip = "Testina di lettura/scrittura della macchina",
         .accessibleName = "Testina di lettura/scrittura della macchina", .paint = artwork::paintHead},
        {.name = "Text4(0)", .kind = Kind::TextBox, .place = {120, 7080, 735, 285},
         .accessibleName = "Bordo sinistro della finestra sul nastro", .back = colours::white,
         .fore = colours::darkRed, .bold = true, .alignment = centred, .flags = ControlSpec::Locked,
         .text = &form.Text4[0]},
        {.name = "Text4(1)", .kind = Kind::TextBox, .place = {4320, 6360, 735, 285},
         .toolTip = "Posizione attuale della testina", .accessibleName = "Posizione attuale della testina",
         .back = colours::white, .fore = colours::darkRed, .bold = true, .alignment = centred,
         .flags = ControlSpec::Locked, .text = &form.Text4[1]},
        {.name = "Text4(2)", .kind = Kind::TextBox, .place = {7320, 7080, 735, 285},
         .accessibleName = "Bordo destro della finestra sul nastro", .back = colours::white,
         .fore = colours::darkRed, .bold = true, .alignment = centred, .flags = ControlSpec::Locked,
         .text = &form.Text4[2]},
        {.name = "Text7", .kind = Kind::TextArea, .place = {5040, 6360, 615, 285},
         .accessibleName = "Contatore dei passi", .back = colours::black, .fore = colours::green, .bold = true,
         .alignment = Qt::AlignHCenter, .flags = ControlSpec::ReadOnly | ControlSpec::FitNumber, .tabIndex = 9,
         .text = &form.Text7},
        {.name = "HScroll2", .kind = Kind::ScrollBar, .place = {960, 7080, 3615, 255},
         .accessibleName = "Passi per ogni RUN", .flags = ControlSpec::WatchEvents | ControlSpec::StepsCursor,
         .tabIndex = 43, .range = {1, 10, 1, 1}, .value = &form.HScroll2,
         .change = [](Form1 &f, int value) { f.HScroll2_Change(value); }, .action = Action::StepsPerPress},
        {.name = "Command1", .kind = Kind::Button, .place = {4560, 7080, 1215, 255}, .toolTip = "Esegui il programma",
         .flags = ControlSpec::WatchEvents, .tabIndex = 44, .text = &form.Command1, .click = &Form1::Command1_Click, .action = Action::Run},
        {.name = "Command2", .kind = Kind::Button, .place = {5760, 7080, 1215, 255}, .caption = "EXIT",
         .toolTip = "Exit", .tabIndex = 45, .click = &Form1::Command2_Click, .action = Action::Exit},

        // Tape navigation and commit, reached by Tab after the step counter
        // (the same tab index: the rows' order decides) and by their keys
        // from anywhere in the window.
        {.name = "Image2", .kind = Kind::Image, .place = {5850, 6120, 480, 480},
         .toolTip = "Sposta a sinistra di 10 passi (Alt+Maiusc+Sinistra)",
         .accessibleName = "Sposta a sinistra di 10 passi", .flags = ControlSpec::HandCursor, .tabIndex = 9,
         .paint = arrow(-1, true), .click = &Form1::Image2_Click, .action = Action::MoveTape,
         .shortcut = QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_Left)},
        {.name = "Image5", .kind = Kind::Image, .place = {6240, 6120, 480, 480},
         .toolTip = "Sposta la testina a sinistra (Alt+Sinistra)", .accessibleName = "Sposta la testina a sinistra",
         .flags = ControlSpec::HandCursor, .tabIndex = 9, .paint = arrow(-1, false), .click = &Form1::Image5_Click,
         .action = Action::MoveTape,
         .shortcut = QKeySequence(Qt::ALT | Qt::Key_Left)},
        {.name = "Image7", .kind = Kind::Image, .place = {6720, 6120, 480, 480},
         .toolTip = "Salva il nastro (Alt+Giù)", .accessibleName = "Salva il nastro",
         .flags = ControlSpec::HandCursor, .tabIndex = 9, .paint = artwork::paintSave,
         .click = &Form1::Image7_Click, .action = Action::CommitTape,
         .shortcut = QKeySequence(Qt::ALT | Qt::Key_Down)},
        {.name = "Image6", .kind = Kind::Image, .place = {7200, 6120, 480, 480},
         .toolTip = "Sposta la testina a destra (Alt+Destra)", .accessibleName = "Sposta la testina a destra",
         .flags = ControlSpec::HandCursor, .tabIndex = 9, .paint = arrow(+1, false), .click = &Form1::Image6_Click,
         .action = Action::MoveTape,
         .shortcut = QKeySequence(Qt::ALT | Qt::Key_Right)},
        {.name = "Image1", .kind = Kind::Image, .place = {7590, 6120, 480, 480},
         .toolTip = "Sposta a destra di 10 passi (Alt+Maiusc+Destra)",
         .accessibleName = "Sposta a destra di 10 passi", .flags = ControlSpec::HandCursor, .tabIndex = 9,
         .paint = arrow(+1, true), .click = &Form1::Image1_Click, .action = Action::MoveTape,
         .shortcut = QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_Right)},

        {.name = "lungo", .kind = Kind::Label, .place = {8085, 6765, 1095, 255}, .bold = true, .text = &form.lungo},
    };
    rows.insert(rows.end(), middle.begin(), middle.end());

    // ---- The tape window: Text1(0) .. Text1(32), the head over Text1(16) ---
    for (int k = 0; k < Form1::cellBoxes; ++k) {
        rows.push_back({.name = arrayName("Text1", k), .kind = Kind::TextBox, .place = {120 + 240 * k, 6720, 255, 285},
                        .toolTip = "Elemento del nastro",
                        .accessibleName = k == Form1::headBox
                                              ? QStringLiteral("Elemento del nastro %1 di 33, sotto la testina").arg(k + 1)
                                              : QStringLiteral("Elemento del nastro %1 di 33").arg(k + 1),
                        .back = colours::black, .fore = colours::white, .bold = true,
                        .flags = ControlSpec::OneCharacter | ControlSpec::WatchEvents, .tabIndex = 10 + k,
                        .text = &form.Text1[std::size_t(k)], .action = Action::TypeCell});
    }

    // A tooltip for every control the user works with: those the form was
    // designed with stay as they are, the others get one here.
    const std::pair<const char *, const char *> addedToolTips[] = {
        {"Text9", "Nome del computer"},
        {"Label4", "Tempo d'uso: ore, minuti e secondi dall'avvio"},
        {"Label5", "Ora"},
        {"Label6", "Data"},
        {"Label7", "Connessione remota: blu se assente, rossa se attiva"},
        {"Text2", "Tabella degli stati: una regola per riga, S1,legge,scrive,va,S2, e una riga con fine in fondo"},
        {"Text6", "Stato attuale della macchina: si puo' cambiare prima di premere RUN"},
        {"Picture1", "Diagramma degli stati (CALCOLA) o sezione del nastro (VIEW)"},
        {"HScroll1", "Ruota il diagramma degli stati: vale al prossimo CALCOLA"},
        {"Command6", "Disegna il diagramma degli stati della tabella"},
        {"Check1", "Estrai: EDIT parte dalle celle del nastro a destra della testina"},
        {"Text8", "Carattere con cui ERASE riempie il nastro"},
        {"Command3", "Riporta la testina alla cella 5000 e il contatore a 0; lo stato resta"},
        {"Text4(0)", "Numero della prima cella visibile"},
        {"Text4(2)", "Numero dell'ultima cella visibile"},
        {"Text7", "Contatore dei passi eseguiti"},
        {"HScroll2", "Passi eseguiti a ogni pressione di RUN, da 1 a 10"},
        {"lungo", "Lunghezza di un tratto di nastro: cliccate su due celle"},
    };
    for (ControlSpec &row : rows) {
        for (const auto &[name, tip] : addedToolTips) {
            if (row.toolTip.isEmpty() && row.name == QLatin1String(name))
                row.toolTip = QString::fromUtf8(tip);
        }
    }
    return rows;
}

} // namespace zelvo
