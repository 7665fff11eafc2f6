// zelvo-run's exit statuses and its outcome table: how each end of a run is
// named, scored and explained in the text and JSON outputs.
#pragma once

#include "machine/runoutcome.h"

#include <QString>

namespace zelvo {
class Form1;
}

namespace zelvo::run {

// zelvo-run's exit statuses. Of several runs the highest counts.
enum class Exit : int {
    Finito = 0,      // the machine ran a "stop" rule; with --cases: every case right
    StatoVuoto = 1,  // no rule for the state and the symbol read
    CaseWrong = 1,   // with --cases: at least one case wrong
    RunFailed = 2,   // the error box, or an empty table
    StepLimit = 3,   // --max-steps reached without an end
    Loop = 4,        // the machine came back to where it was: it never stops ("CICLO")
    BadUsage = 64,   // EX_USAGE
    Unreadable = 66, // EX_NOINPUT
    CannotSave = 73, // EX_CANTCREAT: --save, --junit, or the run's own folder
    CannotWrite = 74 // EX_IOERR: standard output
};

// The higher of two statuses.
inline Exit worse(Exit a, Exit b)
{
    return int(a) >= int(b) ? a : b;
}

// What a run left, as the explanation of its end reads it.
struct RunEndFacts {
    const Form1 &form;
    const RunOutcome &result;
    qint64 maxSteps = 0;  // --max-steps
};

// One row of the outcome table.
struct OutcomeRow {
    RunEnd end;
    const char *word;      // esito= of the result line and of JSON (a graded case's word: grading/cases.h)
    Exit status;           // the exit status of the run
    // The line on standard error besides the result line; empty for none.
    QString (*explain)(const RunEndFacts &facts);
};

const OutcomeRow &outcomeRow(RunEnd end);

inline QString outcomeWord(RunEnd end)
{
    return QString::fromLatin1(outcomeRow(end).word);
}

inline Exit outcomeStatus(RunEnd end)
{
    return outcomeRow(end).status;
}

inline QString explainEnd(const Form1 &form, const RunOutcome &result, qint64 maxSteps)
{
    return outcomeRow(result.end).explain({form, result, maxSteps});
}

} // namespace zelvo::run
