#pragma once

#include "machine/runoutcome.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace zelvo {
class Form1;
}

namespace zelvo::run {

// What one batch run left, as zelvo-run reports it.
struct Report {
    std::optional<QString> input;   // the --input text of this run, if any
    RunEnd outcome = RunEnd::Stopped; // how the run ended (its word and status: outcomes.h)
    QString info;                   // Text5
    QString state;                  // Text6
    QString head;                   // Text4(1), as plain decimal text
    qint64 steps = 0;               // steps executed
    qint64 loopStep = 0;            // CICLO: after this step the machine was as
    qint64 loopPeriod = 0;          // this many steps before
    QString counter;                // Text7 read as a number, as plain decimal text
    std::optional<int> first;       // leftmost cell that is not blank
    std::optional<int> last;        // rightmost cell that is not blank
    QStringList cells;              // the cells from first to last
    std::optional<QStringList> renamings; // --da: what the import renamed (perhaps nothing)
};

// A cell counts as blank when it holds the blank character or nothing.
Report makeReport(const Form1 &form, const RunOutcome &result, const QString &blank);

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

// One line, without its line break.
QString textLine(const Report &report);
QString jsonLine(const Report &report);
QString textLine(const RunStep &step);
QString jsonLine(const RunStep &step);

// value=... field quoting: a value of printable characters without blanks,
// double quotes or backslashes stands as it is; any other is quoted with
// C-style escapes.
QString quoted(const QString &value);

// A JSON string literal.
QString jsonString(const QString &value);

} // namespace zelvo::run
