// How a tape and a text are written in a result line and in a cases file:
// the quoting of field values, and the part of the tape that is not blank.
#pragma once

#include "tape/tape.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace zelvo::grading {

// value=... field quoting: a value of printable characters without blanks,
// double quotes or backslashes stands as it is; any other is quoted with
// C-style escapes.
QString quoted(const QString &value);

// A JSON string literal.
QString jsonString(const QString &value);

// The tape of a result line: its text as far as tapeTextLimit characters, the
// cells that text is made of (the last one cut where the text ends), and
// the length of the whole text. A line of a tape of one-character cells is
// never cut; one of symbols a rule made very long is, and says so
// (nastro_tagliato= with the whole length).
constexpr qsizetype tapeTextLimit = 20000;
struct TapeText {
    QString text;
    QStringList cells;
    qsizetype length = 0;
    bool cut() const { return length > text.size(); }
};
TapeText tapeText(const QStringList &cells);

// The stretch of the tape that is not blank: a cell counts as blank when it
// holds the blank character or nothing.
struct UsedTape {
    std::optional<int> first;  // leftmost cell that is not blank
    std::optional<int> last;   // rightmost cell that is not blank
    QStringList cells;         // the cells from first to last
};
UsedTape usedTape(const Tape &tape, const QString &blank);

} // namespace zelvo::grading
