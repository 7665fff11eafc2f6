/*
 * Runs grading cases on a window model that shows nothing. CaseRunner builds one start form:
 * loaded, steps per press set, and the table, state and head written. On its first case it makes a
 * CaseForm, which erases that form once and keeps the erased machine. Before each case, CaseForm
 * puts back only what the previous case wrote and then edits in the new input. runCase runs the
 * presses, in slices when it is given a stop flag, and judges the end, the used tape and the step
 * count. caseRunners hands out a factory, so each batch thread builds its own runner.
 */
#include "app/caserun.h"

#include "grading/fieldtext.h"
#include "machine/loopwatch.h"

#include <QDir>

namespace zelvo::grading {

namespace {

// Presses of one slice of a run that may be stopped: a few milliseconds.
constexpr qint64 slicePresses = 1 << 14;

// Template for QTemporaryDir: TMPDIR cleaned, or /tmp when TMPDIR is unset or empty, followed by a
// name whose trailing XXXXXX QTemporaryDir replaces.
QString runnerFolder()
{
    const QString named = qEnvironmentVariable("TMPDIR");
    return (named.isEmpty() ? QStringLiteral("/tmp") : QDir::cleanPath(named)) + QStringLiteral("/zelvo-casi-XXXXXX");
}

} // namespace

namespace {

// ERASE with the blank.
void erase(Form1 &form, const QString &blank)
{
    // ERASE fills with the text of Text8, so the blank must be placed there before the click.
    form.Text8 = blank;
    form.Command8_Click();
}

} // namespace

void writeInput(Form1 &form, const QString &blank, const QString &input)
{
    erase(form, blank);
    form.editTape(input);
}

CaseForm::CaseForm(const Form1 &start, const QString &blank) : form_(start)
{
    erase(form_, blank);
    // The snapshot is taken after the erase, and the write log is cleared after it, so the log
    // holds only what cases write.
    erased_ = form_.machine();
    form_.tape.clearWriteLog();
}

Form1 &CaseForm::with(const QString &input)
{
    // When every cell was logged as written, the whole machine is put back; otherwise only the
    // logged cells and all the non-cell parts are.
    if (form_.tape.writtenAll()) {
        form_.setMachine(erased_);
    } else {
        MachineDifference written = MachineDifference::allButCells();
        written.cells = form_.tape.writeLog();
        form_.setMachine(erased_, written);
    }
    // The log is cleared before the input is edited in, so the input's own writes are logged and
    // undone before the next case.
    form_.tape.clearWriteLog();
    form_.editTape(input);
    return form_;
}

CaseRun runCase(Form1 &form, const Case &c, qint64 presses, const RunOptions &options, const QString &blank,
                const std::atomic_bool *stop)
{
    CaseRun run;
    if (!stop) {
        run.result = form.runPresses(presses, options);
    } else {
        // Slices of presses back to back run as the presses would at once,
        // and watch for a loop as one run.
        RunOptions sliced = options;
        // The watch lives across the whole loop, so a loop spanning two slices is still found; it
        // is used only when loops are asked for and the options carry no watch.
        LoopWatch watch;
        if (sliced.findLoops && !sliced.loopWatch)
            sliced.loopWatch = &watch;
        for (qint64 left = presses; left > 0;) {
            // The flag is checked before each slice. An interrupted run returns unjudged, holding
            // only the slices already run.
            if (stop->load(std::memory_order_relaxed)) {
                run.interrupted = true;
                return run;
            }
            // For example, 40000 presses run as slices of 16384, 16384 and 7232.
            const qint64 slice = std::min(left, slicePresses);
            const RunOutcome part = form.runPresses(slice, sliced);
            // Steps and presses add up across slices; every other field comes from the latest
            // slice.
            run.result.end = part.end;
            run.result.steps += part.steps;
            run.result.presses += part.presses;
            run.result.headOffTape = part.headOffTape;
            run.result.breakpoint = part.breakpoint;
            run.result.loopStep = part.loopStep;
            run.result.loopPeriod = part.loopPeriod;
            left -= slice;
            // Only a slice ending as RunEnd::Stopped with no breakpoint lets the next slice run.
            if (part.end != RunEnd::Stopped || part.breakpoint != 0)
                break;
        }
    }
    // The verdict uses the summed steps and the cells usedTape finds with the blank.
    run.judged = judge(c, run.result.end, usedTape(form.tape, blank).cells, run.result.steps);
    return run;
}

Environment CaseRunner::withFolder(Environment environment, const QString &folder)
{
    // Called in the member initializer list; folder_ is declared before start_, so the folder
    // already exists when start_ receives its path.
    environment.scratchFolder = folder;
    return environment;
}

CaseRunner::CaseRunner(const QString &table, const CaseSettings &settings, Environment environment)
    : settings_(settings), folder_(runnerFolder()), start_(ui_, withFolder(std::move(environment), folder_.path()))
{
    // Runs before Form_Load and the writes below, so none of them is recorded in the undo history.
    start_.history.setRecording(false);  // nothing here takes a change back
    start_.Form_Load();
    start_.HScroll2_Change(settings.stepsPerPress);
    start_.Text2 = table;
    start_.Text6 = startState;
    start_.setHead(startHead);
}

CaseRun CaseRunner::run(const Case &c, const std::atomic_bool *stop)
{
    // The CaseForm is made lazily, as a copy of start_, and is reused by every later case.
    if (!cases_)
        cases_ = std::make_unique<CaseForm>(start_, settings_.blank);
    Form1 &form = cases_->with(c.input);
    RunOptions options;
    options.findLoops = true;   // a machine that never stops is named CICLO at once
    return runCase(form, c, settings_.presses(), options, settings_.blank, stop);
}

std::function<std::unique_ptr<CaseMachine>()> caseRunners(const QString &table, const CaseSettings &settings,
                                                         const Environment &environment)
{
    // Table, settings and environment are captured by value, so each call builds an independent
    // runner.
    return [table, settings, environment]() -> std::unique_ptr<CaseMachine> {
        return std::make_unique<CaseRunner>(table, settings, environment);
    };
}

} // namespace zelvo::grading
