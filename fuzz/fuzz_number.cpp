// The lenient number parse of the boxes, and every handler that turns a
// position box's number into a cell index. The input is the text of the
// three position boxes, separated by "|" (one text serves all three).

#include "base/failure.h"
#include "base/numbers.h"
#include "harness.h"

#include <cmath>

using namespace zelvo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const fuzz::ScratchFolder folder;
    const QString text = QString::fromUtf8(fuzz::bytesOf(data, size));

    const double value = parseNumber(text);
    const qint64 whole = roundHalfEven(value);
    if (whole > wholeLimit || whole < -wholeLimit)
        fuzz::broken("roundHalfEven beyond its limit");
    const QString plain = plainNumber(value);
    const QString sign = signedNumber(value);
    if (value >= 0 && sign != u' ' + plain)
        fuzz::broken("sign-position text differs from the plain text");
    // A number written back reads back as itself, to the 15 digits kept.
    if (std::isfinite(value)) {
        const double again = parseNumber(plain);
        if (std::fabs(again - value) > 1e-14 * std::fabs(value))
            fuzz::broken("a number written back reads back another");
    }

    QStringList parts = text.split(u'|');
    while (parts.size() < 3)
        parts.append(parts.constLast());
    Form1 form = fuzz::freshWindow();
    form.Text4 = {parts.at(0), parts.at(1), parts.at(2)};
    const std::array<QString, 3> boxes = form.Text4;
    try {
        form.RefreshTapeWindow();
    } catch (const Failure &) {
    }
    try {
        form.CommitTapeWindow();
    } catch (const Failure &) {
    }
    form.Text4 = boxes;
    form.Image6_Click();
    form.Text4 = boxes;
    form.Image2_Click();
    form.Text4 = boxes;
    form.Text1_MouseDown(0);
    form.Text1_MouseDown(32);
    form.Command9_Click();
    fuzz::headlessUi().inputAnswer = QStringLiteral("ab");
    form.Command7_Click();
    return 0;
}
