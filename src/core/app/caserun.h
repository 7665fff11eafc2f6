// The cases run on the window's model: zelvo-run --cases and the Prove
// window run a case so.
#pragma once

#include "app/form1.h"
#include "base/headlessui.h"
#include "grading/caserun.h"

#include <QTemporaryDir>

#include <atomic>
#include <functional>
#include <memory>

namespace zelvo::grading {

// The input on the tape: ERASE with the blank, then EDIT with the input.
void writeInput(Form1 &form, const QString &blank, const QString &input);

// Case after case on one machine: the start erased once with the blank,
// and before each case put back as it was by writing back only what the
// last case changed (the cells its tape logged as written, the boxes, the
// table's slots), so that a case costs its own steps rather than a copy of
// the 10001 cells and a fill of them. with(input) is the machine a copy of
// the start would be after writeInput(copy, blank, input).
class CaseForm {
public:
    CaseForm(const Form1 &start, const QString &blank);
    CaseForm(const CaseForm &) = delete;
    CaseForm &operator=(const CaseForm &) = delete;

    Form1 &with(const QString &input);

private:
    Form1 form_;
    Machine erased_;
};

// Runs form, its input written, for presses and judges where it ended. With
// stop, the run goes in slices of presses and ends early once stop is set.
CaseRun runCase(Form1 &form, const Case &c, qint64 presses, const RunOptions &options, const QString &blank,
                const std::atomic_bool *stop = nullptr);

// The cases of one rule table, run on machines of their own: what the Prove
// window runs off the window's thread. It owns its scratch folder and a Ui
// that shows nothing.
class CaseRunner : public CaseMachine {
public:
    // environment's scratch folder is replaced by a folder of the runner's.
    CaseRunner(const QString &table, const CaseSettings &settings, Environment environment);
    CaseRunner(const CaseRunner &) = delete;
    CaseRunner &operator=(const CaseRunner &) = delete;

    bool isValid() const override { return folder_.isValid(); } // its scratch folder was made
    CaseRun run(const Case &c, const std::atomic_bool *stop = nullptr) override;

private:
    static Environment withFolder(Environment environment, const QString &folder);

    CaseSettings settings_;
    QTemporaryDir folder_;
    HeadlessUi ui_;
    Form1 start_;
    std::unique_ptr<CaseForm> cases_;
};

// What makes the runner of a batch of cases, on the batch's thread.
std::function<std::unique_ptr<CaseMachine>()> caseRunners(const QString &table, const CaseSettings &settings,
                                                         const Environment &environment);

} // namespace zelvo::grading
