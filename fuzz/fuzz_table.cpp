// The rule table: its parse through the scratch file, RUN presses, the same
// presses back to back without the yield (which must leave every box as the
// presses one by one do, and end the same way), CALCOLA, VIEW and the table
// check. The input's first byte chooses the
// steps per press (1 to 10), its second the presses (1 to 16); the rest,
// read as UTF-8, is the text of the rule table.

#include "harness.h"

using namespace zelvo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const fuzz::ScratchFolder folder;
    if (size < 2)
        return 0;
    const int steps = data[0] % 10 + 1;
    const int presses = data[1] % 16 + 1;
    const QString table = QString::fromUtf8(fuzz::bytesOf(data + 2, size - 2));

    Form1 pressed = fuzz::freshWindow();
    pressed.HScroll2_Change(steps);
    pressed.Text2 = table;
    Form1 batch = pressed;

    // Pressing RUN until the machine ends or fails.
    HeadlessUi &ui = fuzz::headlessUi();
    RunOutcome lastPress;
    for (int press = 0; press < presses; ++press) {
        lastPress = pressed.runPress();
        if (!pressed.Text5.isEmpty() || !ui.messages.isEmpty())
            break;
    }
    const qsizetype pressMessages = ui.messages.size();

    // The same presses back to back.
    const RunOutcome together = batch.runPresses(presses);
    if (together.end != lastPress.end || together.headOffTape != lastPress.headOffTape
        || batch.machine() != pressed.machine() || ui.messages.size() != 2 * pressMessages)
        fuzz::broken("the presses back to back and one by one disagree");

    // The diagram, the overview, the table check and back, and one more
    // press on the table the check gave back.
    pressed.Command6_Click();
    pressed.HScroll1 = data[0] % 100 + 1;
    pressed.Command6_Click();
    pressed.Command9_Click();
    const QString before = pressed.Text2;
    pressed.pippo_Click();
    pressed.pippo_Click();
    if (!before.contains(u'@') && pressed.Text2 != before)
        fuzz::broken("VERIF and TORNA changed the table");
    pressed.pippo_Click();
    pressed.cancella_Click();
    pressed.pippo_Click();
    pressed.Command1_Click();
    return 0;
}
