#include "base/failure.h"
#include "app/actions.h"
#include "app/form1.h"
#include "runtoend/runtoend.h"
#include "base/numbers.h"
#include "machine/endwords.h"
#include "machine/loopwatch.h"
#include "machine/stepper.h"

#include <cmath>
#include <limits>

namespace zelvo {

namespace {

// A table shorter than this is not parsed.
constexpr qsizetype shortestTable = 9;

bool windowOnTape(qint64 head)
{
    return head >= lowestWindowHead && head <= highestWindowHead;
}

// How one step ended.
enum class StepEnd {
    Went,       // a rule ran and the machine goes on
    Finished,   // a "stop" rule ran
    EmptyState, // no rule for the state and the head cell
    HeadOff,    // the head lay off the tape when the rules were searched
    WindowOff,  // a rule ran and its move took the window past an end of the tape
    Breakpoint, // a rule on a breakpoint line ran and the machine could go on
    Loop,       // a rule ran and the machine is as it was after an earlier step
};

bool appliedRule(StepEnd end)
{
    return end == StepEnd::Went || end == StepEnd::Finished || end == StepEnd::WindowOff
           || end == StepEnd::Breakpoint;
}

// The one step of the machine, on a machine M that says where the head is,
// which entry of the compiled table the state and the head cell select, and
// carries out what the rule does:
//   qint64 head(); quint32 entryAt(qint64 head);
//   void apply(quint32 entry, qint64 head); void move(int delta);
// Searching the rules reads the head cell, so a head off the tape fails the
// search unless there is no rule to examine at all.
template <class M> StepEnd step(const CompiledTable &table, M &machine)
{
    const qint64 head = machine.head();
    if (!Tape::isValid(head))
        return table.total() > 0 ? StepEnd::HeadOff : StepEnd::EmptyState;
    const quint32 at = machine.entryAt(head);
    const CompiledTable::Action &action = table.action(at);
    if (action.kind == CompiledTable::NoRule)
        return StepEnd::EmptyState;
    machine.apply(at, head);
    if (action.kind == CompiledTable::Stop)
        return StepEnd::Finished;
    if (action.delta != 0) {
        machine.move(action.delta);
        if (!windowOnTape(head + action.delta))
            return StepEnd::WindowOff;
    }
    return StepEnd::Went;
}

// The end of a run whose last step ended it. A failure lies at the side of
// the tape the head went past.
void endWith(RunOutcome &outcome, StepEnd end, qint64 head)
{
    switch (end) {
    case StepEnd::Went:
    case StepEnd::Breakpoint:
        break;
    case StepEnd::Loop:
        outcome.end = RunEnd::Loop;
        break;
    case StepEnd::Finished:
        outcome.end = RunEnd::Finished;
        break;
    case StepEnd::EmptyState:
        outcome.end = RunEnd::EmptyState;
        break;
    case StepEnd::HeadOff:
    case StepEnd::WindowOff:
        outcome.end = head < lowestWindowHead ? RunEnd::FailedLeft : RunEnd::FailedRight;
        outcome.headOffTape = end == StepEnd::HeadOff;
        break;
    }
}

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

// The machine of a batch of presses: the tape as a row of symbol numbers and
// the state as a number, taken from the form once and put back once. Texts
// on the tape that the table does not know get numbers of their own, from
// symbolCount() on; a current state the table does not know has the number
// stateCount(). The numbers are kept for the next batch (TapeNumbers): a
// tape that did not change since and a table not compiled again are not
// numbered again.
class NumberMachine {
public:
    NumberMachine(Form1 &form, const CompiledTable &table, TapeNumbers &kept, const RunOptions &options,
                  RunOutcome &outcome)
        : form_(form), table_(table), kept_(kept), options_(options), outcome_(outcome)
    {
        state_ = table.stateId(form.Text6);
        if (kept.tapeRevision == form.tape.revision() && kept.tableGeneration == table.generation()
            && kept.cells.size() == std::size_t(Tape::cellCount)) {
            cells_ = std::move(kept.cells);
            extraTexts_ = std::move(kept.extraTexts);
            numbersKept_ = true;
        } else {
            cells_.resize(Tape::cellCount);
            const std::vector<QString> &tape = form.tape.cells();
            // Cells written together (ERASE, a load) share their texts'
            // characters: a cell that shares them with the one before has
            // its number.
            const QString *previous = &tape[0];
            quint16 id = quint16(symbolId(*previous));
            cells_[0] = id;
            for (std::size_t cell = 1; cell < cells_.size(); ++cell) {
                const QString &text = tape[cell];
                if (text.constData() != previous->constData() || text.size() != previous->size())
                    id = quint16(symbolId(text));
                cells_[cell] = id;
                previous = &text;
            }
        }
        kept.tapeRevision = 0;
        // At most 255 + 255 + 10001 symbols: they fit the cells' 16 bits.
        head_ = startHead_ = form.head();
        breaks_ = options.breakpoints.any();
        widen();
        if (options.findLoops)
            startWatch();
    }

    // Runs up to budget steps; returns how the last step ended.
    StepEnd run(qint64 budget);
    // Puts the machine back into the form, as the last press leaves it.
    void store();
    // The line of the rule the last step ran; 0 before any.
    int lastSlot() const { return lastSlot_; }
    // After StepEnd::Loop: the step of the run that repeats and its period.
    void noteLoop(RunOutcome &outcome) const
    {
        outcome.loopStep = runStep();
        outcome.loopPeriod = runStep() - watch_->copyStep;
    }

    // The machine as step() sees it.
    qint64 head() const { return head_; }
    quint32 entryAt(qint64 head) const { return table_.entry(state_, cells_[std::size_t(head)]); }
    void apply(quint32 at, qint64 head)
    {
        const CompiledTable::Action &action = table_.action(at);
        lastSlot_ = table_.slot(at);
        if (options_.trace)
            trace(at, head);
        state_ = table_.nextState(at);
        if (watch_)
            hash_ += quint64(qint64(action.write) - qint64(cells_[std::size_t(head)])) * keys_[head];
        cells_[std::size_t(head)] = action.write;
    }
    void move(int delta)
    {
        const qint64 from = head_;
        head_ += delta;
        if (windowOnTape(head_))
            moved_ = true;
        else
            failedFrom_ = from;
    }

private:
    quint32 symbolId(const QString &text)
    {
        const quint32 known = table_.symbolId(text);
        if (known < table_.symbolCount())
            return known;
        if (text.size() == 1 && text.front().unicode() < extraUnits_.size()) {
            // A one-unit text numbered by its unit: the number plus one, 0
            // while it has none.
            quint32 &id = extraUnits_[text.front().unicode()];
            if (id == 0) {
                id = table_.symbolCount() + quint32(extraTexts_.size()) + 1;
                extraTexts_.push_back(text);
            }
            return id - 1;
        }
        const auto found = extraIds_.constFind(text);
        if (found != extraIds_.constEnd())
            return *found;
        const quint32 id = table_.symbolCount() + quint32(extraTexts_.size());
        extraIds_.insert(text, id);
        extraTexts_.push_back(text);
        return id;
    }
    const QString &symbolText(quint32 id) const
    {
        return id < table_.symbolCount() ? table_.symbolText(id) : extraTexts_[id - table_.symbolCount()];
    }
    void trace(quint32 at, qint64 head);
    void widen();
    template <bool Clamp, bool Watch> void fastSteps(qint64 until);
    void fastSteps(qint64 until);
    void startWatch();
    void takeCopy();
    bool sameAsCopy() const;
    qint64 runStep() const { return watch_->runSteps + outcome_.steps; }
    void showWindowAt(qint64 head);
    void shiftPosition(qint64 delta)
    {
        const TapePosition now = form_.position();
        form_.setPosition({now.left + delta, now.head + delta, now.right + delta});
    }

    Form1 &form_;
    const CompiledTable &table_;
    TapeNumbers &kept_;
    const RunOptions &options_;
    RunOutcome &outcome_;

    std::array<quint32, 256> extraUnits_{};
    QHash<QString, quint32> extraIds_;
    std::vector<QString> extraTexts_;
    std::vector<quint16> cells_;
    quint32 state_ = 0;
    qint64 head_ = 0;
    qint64 startHead_ = 0;
    int lastSlot_ = 0;          // the line of the rule the last step ran
    bool breaks_ = false;       // some rule lines are breakpoints
    bool moved_ = false;        // a move of this batch refreshed the window
    qint64 failedFrom_ = -1;    // the head before a move that took the window off the tape
    bool numbersKept_ = false;  // the cells are the numbers the last batch left

    // With findLoops: the watch (the run's, or this batch's own) and the
    // tape's hash, relative to the tape this batch started with.
    LoopWatch ownWatch_;
    LoopWatch *watch_ = nullptr;
    const quint64 *keys_ = nullptr;
    quint64 hash_ = 0;

    // The table the fast loop runs on: one column per symbol when that stays
    // small, so that no symbol needs clamping to the last column; otherwise
    // the compiled table itself, or a copy of it when rules are breakpoints.
    // Rules on breakpoint lines are Break there.
    bool clamp_ = true;
    quint32 columns_ = 1;
    std::vector<CompiledTable::Action> actions_;
    const CompiledTable::Action *fastTable_ = nullptr;
};

// Beyond this many entries the fast loop runs on the compiled table, which
// has one column per symbol that rules read plus one shared by all others,
// at the cost of a clamp per step.
constexpr std::size_t fullWidthLimit = std::size_t(1) << 20;

void NumberMachine::widen()
{
    const quint32 symbols = table_.symbolCount() + quint32(extraTexts_.size());
    const std::size_t entries = std::size_t(table_.ruleStates() + 1) * symbols;
    if (entries > fullWidthLimit) {
        clamp_ = true;
        columns_ = table_.columns();
        fastTable_ = &table_.action(0);
        if (breaks_) {
            const std::size_t compiled = std::size_t(table_.ruleStates() + 1) * columns_;
            actions_.assign(fastTable_, fastTable_ + compiled);
            for (std::size_t at = 0; at < compiled; ++at) {
                if (actions_[at].kind == CompiledTable::Go && options_.breakpoints.test(std::size_t(table_.slot(quint32(at)))))
                    actions_[at].kind = CompiledTable::Break;
            }
            fastTable_ = actions_.data();
        }
        return;
    }
    clamp_ = false;
    columns_ = symbols;
    actions_.assign(entries, CompiledTable::Action{});
    for (quint32 state = 0; state < table_.ruleStates(); ++state) {
        for (quint32 symbol = 0; symbol < table_.ruleSymbols(); ++symbol) {
            const quint32 at = table_.entry(state, symbol);
            CompiledTable::Action action = table_.action(at);
            action.nextRow = std::min(table_.nextState(at), table_.ruleStates()) * columns_;
            if (breaks_ && action.kind == CompiledTable::Go && options_.breakpoints.test(std::size_t(table_.slot(at))))
                action.kind = CompiledTable::Break;
            actions_[std::size_t(state) * columns_ + symbol] = action;
        }
    }
    fastTable_ = actions_.data();
}

void NumberMachine::trace(quint32 at, qint64 head)
{
    RunStep step;
    step.number = outcome_.steps + 1;
    step.head = head;
    step.state = table_.stateText(state_);
    step.read = symbolText(cells_[std::size_t(head)]);
    step.slot = table_.slot(at);
    step.written = table_.symbolText(table_.action(at).write);
    step.move = table_.move(step.slot);
    step.next = table_.stateText(table_.nextState(at));
    options_.trace(step);
}

// Steps that run a rule and keep the window on the tape, up to the step
// number until or the first step that is anything else (no rule, a stop
// rule, a move off the tape), which is left undone for step(). The head's
// window lies on the tape on entry.
template <bool Clamp, bool Watch> void NumberMachine::fastSteps(qint64 until)
{
    quint16 *const cells = cells_.data();
    const CompiledTable::Action *const table = fastTable_;
    const quint32 lastColumn = table_.ruleSymbols();
    // The loop is as short a chain as the machine allows: the head cell,
    // the rule in the state's row, the head's next place. What it keeps
    // besides (the step count, whether the head moved, the last rule) stays
    // off that chain.
    const CompiledTable::Action *row = table + std::size_t(std::min(state_, table_.ruleStates())) * columns_;
    const CompiledTable::Action *last = nullptr;
    // The head as a pointer to its cell, and the cells it may step onto
    // without taking the window off the tape.
    quint16 *at = cells + head_;
    const quint16 *const lowest = cells + lowestWindowHead;
    const std::size_t span = std::size_t(highestWindowHead - lowestWindowHead);
    const quint16 *const start = at;
    qint64 steps = outcome_.steps;
    std::ptrdiff_t moves = 0;
    // With the watch: the hash, and the copy's head and state row; the loop
    // leaves to run() the step after which all three agree.
    quint64 hash = hash_;
    const quint64 *const keys = keys_;
    quint64 copyHash = 0;
    const quint16 *copyAt = nullptr;
    const CompiledTable::Action *copyRow = nullptr;
    if constexpr (Watch) {
        copyHash = watch_->hash;
        copyAt = cells + watch_->head;
        copyRow = table + std::size_t(std::min(watch_->state, table_.ruleStates())) * columns_;
    }
    while (steps < until) {
        const quint32 symbol = *at;
        const CompiledTable::Action *const action = row + (Clamp ? std::min(symbol, lastColumn) : symbol);
        quint16 *const next = at + action->delta;
        if (action->kind != CompiledTable::Go || std::size_t(next - lowest) > span)
            break;
        if constexpr (Watch)
            hash += quint64(qint64(action->write) - qint64(symbol)) * keys[at - cells];
        *at = action->write;
        row = table + action->nextRow;
        moves |= next - at;
        last = action;
        at = next;
        ++steps;
        if constexpr (Watch) {
            if (hash == copyHash && at == copyAt && row == copyRow) [[unlikely]]
                break;
        }
    }
    hash_ = hash;
    const qint64 head = head_ + (at - start);
    if (last) {
        // The state is the row the last rule went to; its number is the
        // compiled table's next state of that rule.
        const std::size_t index = std::size_t(last - table);
        const quint32 rowNumber = quint32(index / columns_);
        const quint32 column = quint32(index % columns_);
        const quint32 entry = table_.entry(rowNumber, column);
        state_ = table_.nextState(entry);
        lastSlot_ = table_.slot(entry);
    }
    head_ = head;
    outcome_.steps = steps;
    if (moves != 0)
        moved_ = true;
}

void NumberMachine::fastSteps(qint64 until)
{
    if (watch_)
        clamp_ ? fastSteps<true, true>(until) : fastSteps<false, true>(until);
    else
        clamp_ ? fastSteps<true, false>(until) : fastSteps<false, false>(until);
}

// The watch of this batch: the run's, continued when this batch starts
// where the last one ended (same tape numbers, table, state and head), or a
// first copy of the machine as it is now.
void NumberMachine::startWatch()
{
    watch_ = options_.loopWatch ? options_.loopWatch : &ownWatch_;
    keys_ = tapeKeys().data();
    LoopWatch &watch = *watch_;
    const bool continues = watch.taken && numbersKept_ && watch.tapeRevision == form_.tape.revision()
                           && watch.tableGeneration == table_.generation() && watch.endState == state_
                           && watch.endHead == head_;
    if (continues) {
        watch.hash -= watch.endHash;
        return;
    }
    watch.gap = 1;
    takeCopy();
}

// The copy holds the cells that the steps up to the next copy can write:
// each step writes under the head and moves it by one cell at most.
void NumberMachine::takeCopy()
{
    LoopWatch &watch = *watch_;
    watch.taken = true;
    watch.copyStep = runStep();
    watch.state = state_;
    watch.head = head_;
    watch.hash = hash_;
    const qint64 reach = std::min<qint64>(watch.gap, Tape::cellCount);
    watch.first = std::max<qint64>(Tape::firstCell, head_ - reach);
    const qint64 last = std::min<qint64>(Tape::lastCell, head_ + reach);
    watch.cells.assign(cells_.begin() + watch.first, cells_.begin() + last + 1);
}

bool NumberMachine::sameAsCopy() const
{
    const LoopWatch &watch = *watch_;
    return hash_ == watch.hash && state_ == watch.state && head_ == watch.head
           && std::equal(watch.cells.begin(), watch.cells.end(), cells_.begin() + watch.first);
}

StepEnd NumberMachine::run(qint64 budget)
{
    constexpr qint64 chunk = qint64(1) << 22;
    while (outcome_.steps < budget) {
        qint64 limit = budget;
        if (watch_) {
            // Brent's schedule: a new copy, twice as far from the next.
            if (runStep() >= watch_->copyStep + watch_->gap) {
                watch_->gap *= 2;
                takeCopy();
            }
            limit = std::min(limit, watch_->copyStep + watch_->gap - watch_->runSteps);
        }
        if (!options_.trace && windowOnTape(head_)) {
            const qint64 before = outcome_.steps;
            const qint64 until = std::min(limit, outcome_.steps + chunk);
            fastSteps(until);
            if (options_.progress)
                options_.progress(outcome_.steps);
            if (watch_ && outcome_.steps > before && sameAsCopy())
                return StepEnd::Loop;
            if (outcome_.steps == until)
                continue;
        }
        const StepEnd end = step(table_, *this);
        if (appliedRule(end))
            ++outcome_.steps;
        if (end != StepEnd::Went)
            return end;
        if (breaks_ && options_.breakpoints.test(std::size_t(lastSlot_)))
            return StepEnd::Breakpoint;
        if (watch_ && sameAsCopy())
            return StepEnd::Loop;
    }
    return StepEnd::Went;
}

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
    if (state_ < table_.stateCount())
        form_.Text6 = table_.stateText(state_);
    if (outcome_.steps > 0) {
        // Each step writes the head cell and moves the head by one cell at
        // most: the cells written lie within that many cells of the start.
        const qint64 first = std::max<qint64>(Tape::firstCell, startHead_ - outcome_.steps);
        const qint64 last = std::min<qint64>(Tape::lastCell, startHead_ + outcome_.steps);
        for (qint64 cell = first; cell <= last; ++cell)
            form_.tape.set(cell, symbolText(cells_[std::size_t(cell)]));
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
