#include "app/actions.h"
#include "base/failure.h"
#include "app/form1.h"
#include "diagram/statediagram.h"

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
            Text5 = QStringLiteral("Tabella vuota");
        drawStateDiagram(Picture1, ruleTable, n, HScroll1);
    } catch (const Failure &) {
        ui().messageBox(errorPrompt, errorTitle, Ui::Buttons::Ok);
    }
}

} // namespace zelvo
