#include "app/actions.h"
#include "app/form1.h"

namespace zelvo {

namespace {

const QString closingWord = QStringLiteral("fine");
constexpr qsizetype lastUntouchedPosition = 7;  // DEL acts only on a "fine" from position 8 on

// Position, counted in characters from 1, of the first "fine" in text; 0
// when there is none. A character outside the Basic Multilingual Plane
// counts as one.
qsizetype closingPosition(const QString &text)
{
    const qsizetype index = text.indexOf(closingWord);
    if (index < 0)
        return 0;
    qsizetype position = 1;
    for (qsizetype i = 0; i < index; ++i) {
        if (!(text.at(i).isLowSurrogate() && i > 0 && text.at(i - 1).isHighSurrogate()))
            ++position;
    }
    return position;
}

} // namespace

// VERIF / TORNA. In check mode every blank of the table shows as "@" on a
// black table with yellow text and DEL is offered; TORNA turns every "@"
// back into a blank and restores the table's look. An empty table changes
// nothing in either mode.
void Form1::pippo_Click()
{
    if (!allowed(*this, Action::CheckTable))
        return;
    if (checkMode == 1) {
        if (Text2.isEmpty())
            return;
        Text2BackColor = colours::black;
        Text2ForeColor = colours::yellow;
        QString shown = Text2;
        shown.replace(u' ', u'@');
        Text2 = shown;
        checkMode = 2;
        cancellaVisible = true;
        pippo = QStringLiteral("TORNA");
    } else if (checkMode == 2) {
        if (Text2.isEmpty())
            return;
        Text2BackColor = colours::white;
        Text2ForeColor = colours::darkGreen;
        QString restored = Text2;
        restored.replace(u'@', u' ');
        Text2 = restored;
        checkMode = 1;
        cancellaVisible = false;
        pippo = QStringLiteral("VERIF");
    }
}

// DEL: removes every "@" that stands before the first "fine" of the table,
// when that "fine" begins at position 8 or later. What follows the "f" of
// "fine" is kept as it is.
void Form1::cancella_Click()
{
    if (!allowed(*this, Action::DeleteBlanks))
        return;
    const qsizetype position = closingPosition(Text2);
    if (position <= lastUntouchedPosition)
        return;
    const qsizetype index = Text2.indexOf(closingWord);
    QString kept = Text2.left(index);
    kept.remove(u'@');
    Text2 = kept + Text2.mid(index);
}

// The error box of a refused table says nothing of where: the check names
// the first line the parse refuses, for the window to show after the box.
void Form1::noteTableFault()
{
    tableFault.mark = firstFault(Text2);
    ++tableFault.serial;
}

} // namespace zelvo
