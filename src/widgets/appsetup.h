// The application's look and language: the designed font and Qt's Italian translation.
#pragma once

#include <QFont>

namespace zelvo {

// The font of the window's controls: "MS Sans Serif" 8.25 points or the
// nearest plain sans-serif font, bold or not. The program's dialogs use it
// too.
QFont designedFont(bool bold);

// The whole program speaks Italian, so Qt's own words (the buttons of the
// message and input boxes, the file dialog, the boxes' context menus) do
// too: Qt's Italian translation is loaded once for the application,
// whatever the system's language. Without it installed they stay in
// English. Needs the application object; a second call does nothing.
void installQtTranslation();

// Numbers, dates and sizes are written the Italian way (the status strip's
// date, the file dialog's sizes and dates), whatever the system's locale
// (often C or C.UTF-8 on servers and in containers), unless the user's own
// is Italian already. Must run before the application object, which reads
// the locale once.
void useItalianFormats();

} // namespace zelvo
