#pragma once

#include <QString>

namespace zelvo {

// The lenient number parse used for every number kept in a box: blanks, tabs
// and line feeds are skipped wherever they stand; an optional "&H" or "&O"
// prefix, an optional sign, digits with at most one decimal point and an
// optional exponent (E or D, either case). Reading stops at the first
// character that does not fit; a text with no number reads as 0.
double parseNumber(const QString &text);

// Plain decimal text: no leading blank, a minus sign only for a negative
// value, no decimal point for a whole number (5001, -1).
QString plainNumber(double value);

// Sign-position text: one leading blank before a number that is not
// negative, a minus sign otherwise (" 1", "-1").
QString signedNumber(double value);

// Rounds to the nearest whole number, a half to the even neighbour, as the
// boxes' numbers are rounded when they are used as cell indices or counters.
qint64 roundHalfEven(double value);

} // namespace zelvo
