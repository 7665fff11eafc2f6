#pragma once

#include <QList>
#include <QString>

namespace zelvo {

// A line of the rule table that the check marks, and why.
struct TableMark {
    enum class Kind {
        Error,   // RUN's parse refuses the table at this line
        Warning, // the line parses but cannot work as it seems meant to
    };
    int line = 0;    // from 1, as the table's lines and the rules' slots count
    Kind kind = Kind::Error;
    QString reason;  // in Italian, for the line's tooltip
    friend bool operator==(const TableMark &, const TableMark &) = default;
};

// Checks the table's text line by line as RUN's parse reads it, up to the
// first line holding "fine", without parsing it into the rule table and
// without changing anything. A text too short to be parsed ("Tabella
// vuota") has no marks. Marks come in line order, errors of a line first.
QList<TableMark> checkTable(const QString &text);

// When a line holding "fine" ends the table and that line is not "fine"
// alone, the first line below it, which the parse never reads; 0 otherwise
// (no such line, nothing below it, or a table too short to be parsed).
int unreadFrom(const QString &text);

// The first line the check marks as an error and its reason; line 0 when
// the check finds none (the parse may still fail: the scratch file).
TableMark firstFault(const QString &text);

} // namespace zelvo
