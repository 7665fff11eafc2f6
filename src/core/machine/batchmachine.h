#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

namespace zelvo {

class Form1;

// Runs the machine held by a Form1 as an unbroken row of RUN presses and
// leaves every box exactly as pressing RUN again and again would leave it:
// current state, position boxes, cell boxes, tape, information line, step
// counter, and the error box when a press fails.
//
// Nothing can touch the window between the presses of a batch, so the rule
// table is parsed only once, by the same ParseRuleTable as a press (same
// scratch file, same failures), and then compiled: states and symbols become
// small integers, the tape a row of symbol numbers, and a table indexed by
// (state, symbol) gives the first matching rule in table order at once.
class BatchMachine {
public:
    enum class Outcome {
        Finito,       // a "stop" rule ran; Text5 reads "FINITO"
        StatoVuoto,   // no rule for the state and the head cell; Text5 reads "STATO VUOTO"
        Failure,      // a press failed and showed the error box
        TabellaVuota, // the table has fewer than 9 characters; Text5 reads "Tabella vuota"
        StepLimit,    // the presses allowed by the step budget all ran to their end
        Unsupported,  // the position boxes do not hold a whole-number window around the head,
                      // or stepsPerRun is not positive; nothing was done
    };

    // Where a press failed.
    enum class FailurePoint {
        None,
        Parse,        // ParseRuleTable failed: malformed line, 256th rule, scratch file
        HeadOffTape,  // the head was outside 0..10000 when the rules were searched
        WindowOffTape // after a move the window reached past an end of the tape
    };

    // One executed step: the rule that matched and what it did.
    struct Step {
        qint64 number = 0;  // 1, 2, ... within this batch
        qint64 head = 0;    // cell under the head when the step began
        QString state;      // the current state (the rule's S1)
        QString read;       // the head cell (the rule's legge)
        int slot = 0;       // the rule's slot, which is its line in the table
        QString written;    // scrive
        QString move;       // va
        QString next;       // S2, the new state
    };

    struct Options {
        // The batch stops at the end of the first press after which this many
        // steps have run; a press is never cut short. 0 runs no press at all.
        qint64 maxSteps = 100'000'000;
        // Called for every executed step, before its effects. Slows the run.
        std::function<void(const Step &)> trace;
        // Called every few million steps with the steps executed so far.
        std::function<void(qint64 steps)> progress;
        // Folder made current while the rule table is parsed, so that the
        // scratch file "stati" goes there; empty: the current folder.
        QString scratchFolder;
    };

    struct Result {
        Outcome outcome = Outcome::Unsupported;
        FailurePoint failure = FailurePoint::None;
        qint64 steps = 0;   // steps executed: rules applied, the stop rule and a step
                            // whose move failed included
        qint64 presses = 0; // presses that ran all their steps (those Text7 counts)
    };

    static Result run(Form1 &form, const Options &options);

    // True when run() can take the form as it is: whole-number position boxes
    // with the edges at head - 16 and head + 16, and stepsPerRun above 0.
    // Every action of the program keeps the boxes so.
    static bool supports(const Form1 &form);
};

} // namespace zelvo
