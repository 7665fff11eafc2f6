#include "app/actions.h"
#include "app/form1.h"
#include "base/failure.h"
#include "diagram/statediagram.h"
#include "machine/endwords.h"
#include "pictures/imagefile.h"

namespace zelvo {

// CALCOLA: parses the table afresh and draws it as a state diagram. A
// failure ends the press with the error box; whatever was done before it
// stays (the lost start-up picture, the slots already parsed, the part of
// the figure already drawn).
void Form1::Command6_Click()
{
    if (!allowed(*this, Action::Diagram))
        return;
    Picture1.picture = PictureBox::Picture::None;
    try {
        Text5.clear();
        int n = 0;
        if (Text2.size() >= 9)
            n = ParseRuleTable();
        else
            Text5 = endWord(RunEnd::EmptyTable);
        drawStateDiagram(Picture1, ruleTable, n, HScroll1);
    } catch (const Failure &) {
        ui().messageBox(errorPrompt, errorTitle, Ui::Buttons::Ok);
    }
}

// ---- The picture items of the Macchina menu --------------------------------

void Form1::Diagramma_Click()
{
    if (allowed(*this, Action::DiagramWindow))
        ++diagramAsked;
}

void Form1::StoriaNastro_Click()
{
    if (allowed(*this, Action::RunPicture))
        ++runPictureAsked;
}

// "Esporta immagine…" writes the diagram box. A box that shows nothing yet
// (the start-up picture) would give an empty picture: CALCOLA draws first.
// With a table too short for CALCOLA ("Tabella vuota"), or when CALCOLA
// drew nothing, a box says so and nothing is written.
void Form1::EsportaImmagine_Click()
{
    if (!allowed(*this, Action::ExportPicture))
        return;
    if (Picture1.items().isEmpty() && Text2.size() >= 9)
        Command6_Click();
    if (Picture1.items().isEmpty()) {
        ui().messageBox(QStringLiteral("Non c'e' niente da esportare: la tabella degli stati non ha regole da "
                                       "disegnare. Scrivete le regole, oppure premete VIEW per una sezione di nastro."),
                        exportTitle, Ui::Buttons::Ok);
        return;
    }
    ++pictureExportAsked;
}

} // namespace zelvo
