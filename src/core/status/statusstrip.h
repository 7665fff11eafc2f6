#pragma once

#include <QLocale>
#include <QString>

namespace zelvo {

class Form1;

// Hangs the splash tag Form3 on the main window's left edge: 1190 twips
// left of and 200 twips below its top-left corner. Every tick does it, so
// the tag follows the main window.
void hangSplashTag(Form1 &form);

// The format of the status strip's clock: the locale's long time format
// (hours, minutes and seconds) without the time zone.
QString clockFormat(const QLocale &locale);

} // namespace zelvo
