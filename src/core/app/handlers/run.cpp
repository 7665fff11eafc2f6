#include "app/actions.h"
#include "app/form1.h"
#include "base/failure.h"
#include "base/numbers.h"
#include "machine/endwords.h"
#include "machine/engine.h"
#include "runtoend/runtoend.h"

#include <cmath>
#include <limits>

namespace zelvo {

namespace {

// A table shorter than this is not parsed.
constexpr qsizetype shortestTable = 9;

// The machine of a RUN press: the window's boxes and tape themselves. Every
// step reads the state, the head and the head cell afresh, so whatever a
// handler changed while the press yielded is what the step sees; every step
// writes the boxes at once, as a press does.
class BoxMachine {
public:
    BoxMachine(Form1 &form, const CompiledTable &table, StepLog *log = nullptr)
        : form_(form), table_(table), log_(log) {}

    qint64 head() const { return form_.head(); }
    quint32 entryAt(qint64 head) const
    {
        return table_.entry(table_.stateId(form_.Text6), table_.symbolId(form_.tape[head]));
    }
    void apply(quint32 at, qint64 head)
    {
        fired_ = table_.slot(at);
        if (log_)
            log_->add(form_.Text2, {0, head, form_.Text6, form_.tape[head], fired_, table_.symbolText(table_.action(at).write),
                       table_.move(fired_), table_.stateText(table_.nextState(at))});
        form_.Text6 = table_.stateText(table_.nextState(at));
        const QString &written = table_.symbolText(table_.action(at).write);
        form_.tape.set(head, written);
        form_.Text1[Form1::headBox] = written;
    }
    void move(int delta) { form_.moveHead(delta); }

    // The line of the rule the last step ran; 0 before any.
    int fired() const { return fired_; }

private:
    Form1 &form_;
    const CompiledTable &table_;
    StepLog *log_;
    int fired_ = 0;
};

// The machine of a batch of presses: the engine's numbers, taken from the
// form once and put back once. The numbers are kept for the next batch
// (TapeNumbers): a tape that did not change since and a table not compiled
// again are not numbered again.
class NumberMachine : public Engine {
public:
    NumberMachine(Form1 &form, const CompiledTable &table, TapeNumbers &kept, const RunOptions &options,
                  RunOutcome &outcome)
        : Engine(table, options, outcome), form_(form), kept_(kept)
    {
        std::vector<quint16> cells;
        bool numbersKept = false;
        if (kept.tapeRevision == form.tape.revision() && kept.tableGeneration == table.generation()
            && kept.cells.size() == std::size_t(Tape::cellCount)) {
            cells = std::move(kept.cells);
            extraTexts_ = std::move(kept.extraTexts);
            numbersKept = true;
        } else {
            cells = numberTape(form.tape.cells());
        }
        kept.tapeRevision = 0;
        startHead_ = form.head();
        const LoopWatch *watch = options.loopWatch;
        const bool continues = numbersKept && watch && watch->tapeRevision == form.tape.revision();
        start(std::move(cells), table.stateId(form.Text6), startHead_, continues);
    }

    // Puts the machine back into the form, as the last press leaves it.
    void store();

private:
    void showWindowAt(qint64 head);
    void shiftPosition(qint64 delta)
    {
        const TapePosition now = form_.position();
        form_.setPosition({now.left + delta, now.head + delta, now.right + delta});
    }

    Form1 &form_;
    TapeNumbers &kept_;
    qint64 startHead_ = 0;
};

void NumberMachine::showWindowAt(qint64 head)
{
    for (int box = 0; box < Form1::cellBoxes; ++box) {
        const qint64 cell = head - Form1::headBox + box;
        if (!Tape::isValid(cell))
            break;
        form_.Text1[std::size_t(box)] = symbolText(cells_[std::size_t(cell)]);
    }
}

void NumberMachine::store()
{
    flatten();
    if (state_ < table_.stateCount())
        form_.Text6 = table_.stateText(state_);
    if (outcome_.steps > 0) {
        // Each step writes the head cell and moves the head by one cell at
        // most: the cells written lie within that many cells of the start.
        const qint64 first = std::max<qint64>(Tape::firstCell, startHead_ - outcome_.steps);
        const qint64 last = std::min<qint64>(Tape::lastCell, startHead_ + outcome_.steps);
        // A cell whose number did not change keeps its text, unless one of
        // the two is no text at all, which a write changes.
        for (qint64 cell = first; cell <= last; ++cell) {
            const quint16 now = cells_[std::size_t(cell)];
            const QString &text = symbolText(now);
            if (now != startCells_[std::size_t(cell)] || text.isNull() || form_.tape[cell].isNull())
                form_.tape.set(cell, text);
        }
    }

    if (failedFrom_ >= 0) {
        // The boxes as they stood before the failing move (the head box
        // already shows what the step wrote), then the move's refresh up to
        // the first cell off the tape.
        if (moved_)
            showWindowAt(failedFrom_);
        else
            form_.Text1[Form1::headBox] = symbolText(cells_[std::size_t(failedFrom_)]);
        shiftPosition(failedFrom_ - startHead_);
        form_.moveHead(int(head_ - failedFrom_));
    } else if (moved_) {
        shiftPosition(head_ - startHead_);
        showWindowAt(head_);
    } else if (outcome_.steps > 0) {
        form_.Text1[Form1::headBox] = symbolText(cells_[std::size_t(head_)]);
    }

    kept_.cells = std::move(cells_);
    kept_.extraTexts = std::move(extraTexts_);
    kept_.tapeRevision = form_.tape.revision();
    kept_.tableGeneration = table_.generation();

    if (watch_) {
        LoopWatch &watch = *watch_;
        watch.runSteps += outcome_.steps;
        watch.tapeRevision = kept_.tapeRevision;
        watch.tableGeneration = kept_.tableGeneration;
        watch.endState = state_;
        watch.endHead = head_;
        watch.endHash = hash_;
    }
}

} // namespace

// Text2 into the rule table, through the scratch file.
int Form1::ParseRuleTable()
{
    ruleTotal = readRulesThroughScratch(Text2, environment_.scratchFolder, ruleTable);
    return ruleTotal;
}

// The information line, the error box and the step counter after a run.
// The counter adds stepsPerRun as it stands now for every press that ran all
// its steps, through its text as each press would.
void Form1::showRunEnd(const RunOutcome &outcome)
{
    switch (outcome.end) {
    case RunEnd::Stopped:
        break;
    case RunEnd::Finished:
    case RunEnd::EmptyState:
    case RunEnd::EmptyTable:
        Text5 = endWord(outcome.end);
        break;
    case RunEnd::Loop:
        Text5 = loopText(outcome.loopStep, outcome.loopPeriod);
        break;
    case RunEnd::BadTable:
        ui().messageBox(errorPrompt, errorTitle, Ui::Buttons::Ok);
        noteTableFault();
        break;
    case RunEnd::FailedLeft:
    case RunEnd::FailedRight:
        ui().messageBox(errorPrompt, errorTitle, Ui::Buttons::Ok);
        break;
    case RunEnd::TapeTooLong:
        ui().messageBox(tapeTooLongPrompt, errorTitle, Ui::Buttons::Ok);
        break;
    }

    if (outcome.presses <= 0)
        return;
    const double perPress = stepsPerRun;
    // Below 1e15 the counter's text is its exact whole number, so the
    // presses' additions add up to one.
    const double counter = parseNumber(Text7);
    const double added = double(outcome.presses) * perPress;
    if (counter == std::floor(counter) && std::fabs(counter) < 1e15 && std::fabs(counter + added) < 1e15) {
        Text7 = plainNumber(counter + added);
        return;
    }
    for (qint64 press = 0; press < outcome.presses; ++press)
        Text7 = plainNumber(parseNumber(Text7) + perPress);
}

// A run that left more text on the tape than Tape::textLimit ends as an
// error of its own, whatever ended it otherwise. The cells stay as the run
// left them: they share the rule's symbol, so they hold little memory.
void Form1::boundTape(RunOutcome &outcome) const
{
    if (tape.textLength() > Tape::textLimit) {
        outcome.end = RunEnd::TapeTooLong;
        outcome.breakpoint = 0;
    }
}

// The start of a run: clears the information line and parses the table.
// False when the run ends here (the outcome says how).
bool Form1::startRun(RunOutcome &outcome)
{
    Text5 = QString();
    if (Text2.size() < shortestTable) {
        outcome.end = RunEnd::EmptyTable;
        return false;
    }
    try {
        const int total = ParseRuleTable();
        compiled_.update(ruleTable, total);
    } catch (const Failure &) {
        outcome.end = RunEnd::BadTable;
        return false;
    }
    return true;
}

void Form1::Command1_Click()
{
    if (!allowed(*this, Action::Run))
        return;
    const MachineChange change(*this);
    runPress();
}

// RUN: parses the table, then runs stepsPerRun steps, reading the head, the
// state and the tape afresh from the boxes at every step. Pending events run
// at the start of each step, so a click (even a second RUN) is handled there
// to its end before the step goes on. The counter grows only after the last
// step.
RunOutcome Form1::runPress()
{
    const RunScope scope(*this);
    RunOutcome outcome;
    if (startRun(outcome)) {
        const int total = compiled_.total();
        const int steps = stepsPerRun;
        BoxMachine machine(*this, compiled_, &stepLog);
        for (int k = 0; k < steps; ++k) {
            const quint64 revision = ruleTable.revision;
            ui().doEvents();
            if (ruleTable.revision != revision) {
                // A handler parsed the table again: this press goes on with
                // the slots as they are now, up to its own rule count.
                compiled_.update(ruleTable, total);
            }
            const StepEnd end = step(compiled_, machine);
            if (appliedRule(end))
                ++outcome.steps;
            if (end != StepEnd::Went) {
                endWith(outcome, end, machine.head());
                break;
            }
        }
        if (outcome.end == RunEnd::Stopped)
            outcome.presses = 1;
        boundTape(outcome);
        markRules(machine.fired());
    }
    showRunEnd(outcome);
    return outcome;
}

RunOutcome Form1::runPresses(qint64 presses, const RunOptions &options)
{
    RunOutcome outcome;
    if (presses <= 0 || stepsPerRun <= 0)
        return outcome;
    if (startRun(outcome)) {
        const qint64 perPress = stepsPerRun;
        NumberMachine machine(*this, compiled_, tapeNumbers_, options, outcome);
        qint64 budget = presses > std::numeric_limits<qint64>::max() / perPress
                            ? std::numeric_limits<qint64>::max()
                            : presses * perPress;
        if (options.maxSteps > 0)
            budget = std::min(budget, options.maxSteps);
        const StepEnd end = machine.run(budget);
        endWith(outcome, end, machine.head());
        if (end == StepEnd::Breakpoint)
            outcome.breakpoint = machine.lastSlot();
        if (end == StepEnd::Loop)
            machine.noteLoop(outcome);
        machine.store();
        markRules(machine.lastSlot());
        // Presses that ran all their steps. The step that ended the run lies
        // in a press left unfinished: it is step number `steps` counted from
        // 0 when it applied no rule, `steps - 1` when it did (a step after
        // which the machine repeats itself did).
        if (outcome.end == RunEnd::Stopped)
            outcome.presses = outcome.steps / perPress;
        else
            outcome.presses = (appliedRule(end) || end == StepEnd::Loop ? outcome.steps - 1 : outcome.steps) / perPress;
        boundTape(outcome);
    }
    showRunEnd(outcome);
    return outcome;
}

} // namespace zelvo

namespace zelvo {

// ---- Marks of the rules -------------------------------------------------

// The rule the state and the head cell select in the table of the last
// parse, or 0 when none does (or the head lies off the tape).
int Form1::nextRule() const
{
    const qint64 at = head();
    if (compiled_.total() == 0 || !Tape::isValid(at))
        return 0;
    return compiled_.slot(compiled_.entry(compiled_.stateId(Text6), compiled_.symbolId(tape[at])));
}

void Form1::markRules(int fired)
{
    const RuleMarks before = ruleMarks();
    setRuleMarks({fired > 0 ? fired : before.fired, nextRule()});
}

void Form1::setRuleMarks(RuleMarks marks)
{
    marks_ = marks;
    marksTable_ = Text2;
    marksState_ = Text6;
    marksHead_ = head();
    marksCell_ = Tape::isValid(marksHead_) ? tape[marksHead_] : QString();
}

// The marks hold while the table, the state, the head and its cell are as
// the run left them: an edit of any of them (typing, EDIT, an arrow) makes
// them go until the next step. Annulla and Ripeti set the marks of the
// machine they put back.
RuleMarks Form1::ruleMarks() const
{
    const qint64 at = head();
    if (marks_ == RuleMarks{} || at != marksHead_ || Text6 != marksState_ || Text2 != marksTable_)
        return {};
    if (Tape::isValid(at) ? tape[at] != marksCell_ : !marksCell_.isNull())
        return {};
    return marks_;
}

// ---- Run at speed ----------------------------------------------------------

namespace {
const QString speedCaption = QStringLiteral("Esegui a &velocità scelta");
const QString speedStopCaption = QStringLiteral("&Ferma l'esecuzione a velocità scelta");
} // namespace


// Starts a run at speed, or stops the one under way. The run is one change
// to the machine, as a run to the end is.
void Form1::Velocita_Click()
{
    if (!allowed(*this, Action::RunAtSpeed))
        return;   // a RUN press is yielding, or a run to the end goes on
    if (runAtSpeed.active) {
        runAtSpeed.stopAsked = true;
        return;
    }
    history.begin(*this);
    ++runDepth_;
    noteRunStart();
    const int speed = runAtSpeed.stepsPerSecond;
    runAtSpeed = RunAtSpeed{};
    runAtSpeed.stepsPerSecond = speed;
    runAtSpeed.active = true;
    Velocita = speedStopCaption;
}

void Form1::setRunSpeed(int stepsPerSecond)
{
    runAtSpeed.stepsPerSecond = std::clamp(stepsPerSecond, RunAtSpeed::slowest, RunAtSpeed::fastest);
}

// One step of the run at speed, as the press under way would run it: a
// press parses the table and clears the information line before its first
// step and adds to the counter after its last, so the boxes after n steps
// are those after the same presses. A stop asked for finishes the press
// under way at once; a breakpoint ends the run right after its rule, with
// the press under way unfinished, as at "FINITO".
bool Form1::runAtSpeedStep()
{
    if (!runAtSpeed.active)
        return false;
    bool over = false;
    bool stopped = false;   // by the user, F5 or Esc, with the press under way finished
    do {
        RunOutcome outcome;
        if (runAtSpeed.stepInPress == 0) {
            if (runAtSpeed.stopAsked) {
                over = stopped = true;
                break;
            }
            if (!startRun(outcome)) {
                showRunEnd(outcome);
                markRules(0);
                over = true;
                break;
            }
            runAtSpeed.pressSteps = stepsPerRun;
        }
        runAtSpeed.loops.start(Text6, head(), tape);
        BoxMachine machine(*this, compiled_, &stepLog);
        const StepEnd end = step(compiled_, machine);
        ++runAtSpeed.stepInPress;
        if (appliedRule(end))
            ++runAtSpeed.steps;
        if (end != StepEnd::Went) {
            endWith(outcome, end, machine.head());
            showRunEnd(outcome);
            over = true;
        } else if (runAtSpeed.stepInPress >= runAtSpeed.pressSteps) {
            outcome.presses = 1;
            showRunEnd(outcome);
            runAtSpeed.stepInPress = 0;
        }
        if (!over) {
            RunOutcome bounded;
            boundTape(bounded);
            if (bounded.end == RunEnd::TapeTooLong) {
                showRunEnd(bounded);
                over = true;
            }
        }
        markRules(machine.fired());
        if (!over && machine.fired() > 0 && breakpoints().contains(machine.fired())) {
            Text5 = breakpointText(machine.fired());
            over = true;
        }
        if (!over && end == StepEnd::Went && runAtSpeed.loops.after(runAtSpeed.steps, Text6, head(), tape)) {
            RunOutcome loop;
            loop.end = RunEnd::Loop;
            loop.loopStep = runAtSpeed.steps;
            loop.loopPeriod = runAtSpeed.steps - runAtSpeed.loops.copyStep();
            showRunEnd(loop);
            over = true;
        }
    } while (!over && runAtSpeed.stopAsked && runAtSpeed.stepInPress != 0);
    stopped = stopped || (!over && runAtSpeed.stopAsked);
    if (stopped)
        Text5 = stoppedMessage(runAtSpeed.steps);   // as a stopped run to the end says
    if (over || runAtSpeed.stopAsked) {
        runAtSpeed.active = false;
        Velocita = speedCaption;
        --runDepth_;
        noteRunEnd();
        history.end(*this);
        return false;
    }
    return true;
}

} // namespace zelvo
