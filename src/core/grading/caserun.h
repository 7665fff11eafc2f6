// Running a machine on the cases: the start a case's run begins from, how
// the cases run and what a run gave, the same for zelvo-run --cases and
// the Prove window. The machine that runs them is the window's model
// (app/caserun.h).
#pragma once

#include "grading/cases.h"
#include "machine/runoutcome.h"

#include <atomic>

namespace zelvo::grading {

// The start every case's run begins from, besides the machine's table: the
// state "1" and the head at cell 5000 as LOAD leaves them, the tape erased
// with the blank and the input written from the head by EDIT.
constexpr qint64 startHead = 5000;
inline const QString startState = QStringLiteral("1");

// How the cases run: by default as zelvo-run --cases runs them.
struct CaseSettings {
    qint64 maxSteps = 100'000'000;       // the step limit
    qint16 stepsPerPress = 10;           // the steps of a press, for the counter
    QString blank = QStringLiteral("0"); // the tape's blank

    // The presses that run maxSteps steps, the last one whole.
    qint64 presses() const { return maxSteps <= 0 ? 0 : (maxSteps - 1) / stepsPerPress + 1; }
};

// What running one case did.
struct CaseRun {
    RunOutcome result;
    CaseResult judged;
    bool interrupted = false;  // stop was set before the run ended: judged says nothing
};

// A machine that runs the cases of one rule table, each from the start
// above: what a batch of cases runs on its thread.
class CaseMachine {
public:
    virtual ~CaseMachine() = default;
    virtual bool isValid() const = 0;   // it can run cases (its scratch folder was made)
    // Runs the case and judges where it ended. With stop, the run goes in
    // slices of presses and ends early once stop is set.
    virtual CaseRun run(const Case &c, const std::atomic_bool *stop = nullptr) = 0;
};

} // namespace zelvo::grading
