#pragma once

#include "base/colour.h"
#include "windows/auxwindow.h"

#include <QDate>
#include <QLocale>
#include <QString>
#include <QTime>

#include <array>
#include <span>

namespace zelvo {

// Hangs the splash tag on the main window's left edge: 1190 twips left of
// and 200 twips below its top-left corner (mainLeft, mainTop). Every tick
// does it, so the tag follows the main window.
void hangSplashTag(AuxWindow &tag, int mainLeft, int mainTop);

// The two lamps beside the head at the chaser's phase tick (1..63): their
// colours go round once as the phase does.
std::array<Colour, 2> headLamps(qint16 tick);

// The phase after tick: 1..63, then 1 again.
qint16 nextTick(qint16 tick);

// The chaser column on the tick whose phase (after nextTick) is tick:
// every third tick the column turns black but the square at index, which
// turns red, and index moves one place down (back to the top after the
// last square).
void stepChaser(qint16 tick, qint16 &index, std::span<Colour> squares);

// Time of use as hours, minutes and seconds, each with a sign position:
// " 0: 1: 5". Rounded to whole seconds; the hours start again after a day.
QString timeOfUse(qint64 elapsedMilliseconds);

// The format of the status strip's clock: the locale's long time format
// (hours, minutes and seconds) without the time zone.
QString clockFormat(const QLocale &locale);

// The clock's text for time, in clockFormat(locale), and the date's in the
// locale's short format. The tick asks ten times a second: each text is
// made again only when the second (the day) it shows or the locale changes.
QString clockText(const QLocale &locale, QTime time);
QString dateText(const QLocale &locale, QDate date);

// The connection lamp and its words.
Colour connectionLamp(bool connected);
QString connectionText(bool connected);

} // namespace zelvo
