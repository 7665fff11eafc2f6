#pragma once

#include "grading/fieldtext.h"
#include "machine/runoutcome.h"
#include "outcomes.h"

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
    std::optional<Exit> status;     // the exit status when it is not the outcome's (a conversion)
};

// A cell counts as blank when it holds the blank character or nothing.
Report makeReport(const Form1 &form, const RunOutcome &result, const QString &blank);

// The quoting of values and the tape of a result line are the core's
// (grading/fieldtext.h).
using grading::jsonString;
using grading::quoted;
using grading::tapeText;
using grading::tapeTextLimit;
using grading::TapeText;

// One line, without its line break.
QString textLine(const Report &report);
QString jsonLine(const Report &report);
QString textLine(const RunStep &step);
QString jsonLine(const RunStep &step);

} // namespace zelvo::run
