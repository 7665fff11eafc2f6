// Running a machine on the cases: the start a case's run begins from and
// the run itself, the same for zelvo-run --cases and the Prove window.
#pragma once

#include "app/form1.h"
#include "base/headlessui.h"
#include "grading/cases.h"

#include <QTemporaryDir>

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

// The input on the tape: ERASE with the blank, then EDIT with the input.
void writeInput(Form1 &form, const QString &blank, const QString &input);

// What running one case did.
struct CaseRun {
    RunOutcome result;
    CaseResult judged;
    bool interrupted = false;  // stop was set before the run ended: judged says nothing
};

// Runs form, its input written, for presses and judges where it ended. With
// stop, the run goes in slices of presses and ends early once stop is set.
CaseRun runCase(Form1 &form, const Case &c, qint64 presses, const RunOptions &options, const QString &blank,
                const std::atomic_bool *stop = nullptr);

// The cases of one rule table, run on machines of their own: what the Prove
// window runs off the window's thread. It owns its scratch folder and a Ui
// that shows nothing.
class CaseRunner {
public:
    // environment's scratch folder is replaced by a folder of the runner's.
    CaseRunner(const QString &table, const CaseSettings &settings, Environment environment);
    CaseRunner(const CaseRunner &) = delete;
    CaseRunner &operator=(const CaseRunner &) = delete;

    bool isValid() const { return folder_.isValid(); } // its scratch folder was made
    CaseRun run(const Case &c, const std::atomic_bool *stop = nullptr);

private:
    static Environment withFolder(Environment environment, const QString &folder);

    CaseSettings settings_;
    QTemporaryDir folder_;
    HeadlessUi ui_;
    Form1 start_;
};

} // namespace zelvo::grading
