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

// The largest whole number roundHalfEven gives: 2^53, up to which a double
// holds every whole number. Far beyond any cell of the tape, and far enough
// below the 64-bit limit that a cell index plus or minus a window or a
// section of the tape cannot overflow.
inline constexpr qint64 wholeLimit = qint64(1) << 53;

// Rounds to the nearest whole number, a half to the even neighbour, as the
// boxes' numbers are rounded when they are used as cell indices or counters.
// A value beyond +-wholeLimit gives the nearer limit, and a value that is not
// a number gives -wholeLimit: such an index lies off the tape, and the tape
// refuses it as it refuses any other.
qint64 roundHalfEven(double value);

} // namespace zelvo
