#pragma once

#include <QString>
#include <QtGlobal>

#include <bitset>
#include <functional>

namespace zelvo {

struct LoopWatch;

// How a run of RUN presses ended.
enum class RunEnd {
    Stopped,     // every press asked for ran all its steps
    Finished,    // a "stop" rule ran: "FINITO"
    EmptyState,  // no rule for the state and the head cell: "STATO VUOTO"
    EmptyTable,  // the table has fewer than 9 characters: "Tabella vuota"
    BadTable,    // the table does not parse (or the scratch file failed): the error box
    FailedLeft,  // the head or the window went past cell 0: the error box
    FailedRight, // the head or the window went past cell 10000: the error box
    TapeTooLong, // the text on the tape went past Tape::textLimit: the error box with its reason
    Loop,        // the machine came back to a configuration it was in: it never stops ("CICLO")
};

// What a run of one or more RUN presses did.
struct RunOutcome {
    RunEnd end = RunEnd::Stopped;
    qint64 steps = 0;        // steps that applied a rule, the stop rule and a move that failed included
    qint64 presses = 0;      // presses that ran all their steps: those the step counter added
    bool headOffTape = false; // FailedLeft/FailedRight: the head itself lay off the tape when the
                              // rules were searched (otherwise a move took the window past the end)
    int breakpoint = 0;       // Stopped right after the rule of this line fired, a breakpoint; 0: not so
    // Loop: after step loopStep the state, the head and every cell were as
    // after step loopStep - loopPeriod, the fewest steps that repeat. Steps
    // count from the start of the run (of the run to the end, when its
    // batches share a LoopWatch).
    qint64 loopStep = 0;
    qint64 loopPeriod = 0;

    bool failed() const
    {
        return end == RunEnd::BadTable || end == RunEnd::FailedLeft || end == RunEnd::FailedRight
               || end == RunEnd::TapeTooLong;
    }
};

// One executed step, as a trace reports it.
struct RunStep {
    qint64 number = 0;  // 1, 2, ... within the run
    qint64 head = 0;    // cell under the head when the step began
    QString state;      // the current state (the rule's S1)
    QString read;       // the head cell (the rule's legge)
    int slot = 0;       // the rule's slot, which is its line in the table
    QString written;    // scrive
    QString move;       // va
    QString next;       // S2, the new state
};

struct RunOptions {
    // Called for every executed step, before its effects. Slows the run.
    std::function<void(const RunStep &)> trace;
    // Called every few million steps with the steps executed so far.
    std::function<void(qint64 steps)> progress;
    // Rule lines (slots 1..255) after whose rule the run stops, as at the
    // end of the presses asked for: the press under way stays unfinished.
    std::bitset<256> breakpoints;
    // At most this many steps; 0: no limit beyond the presses asked for.
    qint64 maxSteps = 0;
    // Look for a return to an earlier configuration and end the run there
    // (RunEnd::Loop). A run that ends otherwise ends exactly as without.
    bool findLoops = false;
    // With findLoops: the watch a run made of several batches shares, so
    // that its copies fall on the same steps however it is cut. None: the
    // batch watches on its own, from its first step.
    LoopWatch *loopWatch = nullptr;
    // Run a sweep (a rule that keeps its state and moves over a run of the
    // symbol it reads) in one move instead of step by step. The machine
    // ends exactly as stepping leaves it; off only to compare the two.
    bool sweeps = true;
};

} // namespace zelvo
