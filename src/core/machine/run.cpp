#include "base/failure.h"
#include "app/actions.h"
#include "app/form1.h"
#include "runtoend/runtoend.h"
#include "base/numbers.h"
#include "machine/endwords.h"
#include "machine/loopwatch.h"
#include "machine/stepper.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace zelvo {

namespace {

// A sweep this long sends the run on with the tape held as runs. Held as
// runs, the machine goes back to the flat tape when a stretch of
// runsStretch moves (steps or sweeps) made fewer than minimumGain steps
// each; the next sweep that sends it to runs must then be four times as
// long, so that a machine whose long sweeps are rare does not go to and fro.
constexpr std::size_t firstLongRun = 32;
constexpr qint64 runsStretch = 1024;
constexpr qint64 minimumGain = 8;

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
        startCells_ = cells_;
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
    template <bool Clamp, bool Watch, bool Sweeps> void fastSteps(qint64 until);
    void fastSteps(qint64 until);
    template <bool Watch> void runSteps(qint64 until);
    void enterRuns();
    void leaveRuns();
    void flatten();
    Q_ALWAYS_INLINE qint32 relabel(qint32 start, qint32 end, qint32 lo, qint32 hi, quint16 symbol);
    void startWatch();
    void takeCopy();
    bool sameAsCopy();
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
    std::vector<quint16> startCells_; // the numbers the batch started with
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
    const quint64 *keySums_ = nullptr;
    quint64 hash_ = 0;

    // The table the fast loop runs on: one column per symbol when that stays
    // small, so that no symbol needs clamping to the last column; otherwise
    // the compiled table itself, or a copy of it when rules are breakpoints.
    // Rules on breakpoint lines are Break there.
    bool clamp_ = true;
    quint32 columns_ = 1;
    std::vector<CompiledTable::Action> actions_;
    const CompiledTable::Action *fastTable_ = nullptr;

    // The tape as runs of equal symbols, for machines that spend their steps
    // crossing long runs: a sweep is then one move whatever its length. A
    // run from cell s to cell e has endOf_[s] == e, startOf_[e] == s and
    // symbolOf_[s] its symbol; the entries of other cells mean nothing.
    // While runs_ holds, the runs are the tape; cells_ follows them again
    // after flatten() (flatStale_ says whether it must).
    bool runs_ = false;
    bool wantRuns_ = false;   // the fast loop just crossed a long run
    bool flatStale_ = false;
    std::size_t longRun_ = firstLongRun; // a flat sweep this long goes to runs
    qint32 runStart_ = 0;     // the run under the head
    std::vector<qint32> endOf_;
    std::vector<qint32> startOf_;
    std::vector<quint16> symbolOf_;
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

// Writes symbol into n cells from `from` on, four at a time.
void fillCells(quint16 *from, std::size_t n, quint16 symbol)
{
    const quint64 four = quint64(symbol) * 0x0001000100010001ull;
    std::size_t k = 0;
    for (; k + 4 <= n; k += 4)
        std::memcpy(from + k, &four, sizeof four);
    for (; k < n; ++k)
        from[k] = symbol;
}

// How many cells from `from` on, in the direction `delta` (+1 or -1), hold
// `symbol`, up to `most`. Compares four cells at a time.
std::size_t runLength(const quint16 *from, int delta, quint16 symbol, std::size_t most)
{
    const quint64 four = quint64(symbol) * 0x0001000100010001ull;
    std::size_t n = 0;
    if (delta > 0) {
        while (n + 4 <= most) {
            quint64 word;
            std::memcpy(&word, from + n, sizeof word);
            const quint64 differ = word ^ four;
            if (differ != 0) {
                if constexpr (std::endian::native == std::endian::little)
                    return n + std::size_t(std::countr_zero(differ)) / 16;
                break;
            }
            n += 4;
        }
        while (n < most && from[n] == symbol)
            ++n;
        return n;
    }
    while (n + 4 <= most) {
        quint64 word;
        std::memcpy(&word, from - n - 3, sizeof word);
        const quint64 differ = word ^ four;
        if (differ != 0) {
            if constexpr (std::endian::native == std::endian::little)
                return n + std::size_t(std::countl_zero(differ)) / 16;
            break;
        }
        n += 4;
    }
    while (n < most && *(from - n) == symbol)
        ++n;
    return n;
}

// A sweep starts once the same rule has run this many times in a row: the
// machine is then crossing a run of equal cells in one state. Fewer would
// send the short runs of a counter's digits through the sweep, which costs
// more than the steps it saves there.
constexpr unsigned sweepAfter = 2;


// Steps that run a rule and keep the window on the tape, up to the step
// number until or the first step that is anything else (no rule, a stop
// rule, a move off the tape), which is left undone for step(). The head's
// window lies on the tape on entry.
//
// With Sweeps, a rule that runs again on the cell it moved to (it keeps the
// state and reads what it read before) is run over the whole run of that
// symbol ahead at once: the cells written, the head moved, the steps and
// the hash added as those steps would, stopping exactly where a step would
// stop the loop (until, the edge of the tape the window may reach, the
// watch's copy).
template <bool Clamp, bool Watch, bool Sweeps> void NumberMachine::fastSteps(qint64 until)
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
    quint16 *const lowest = cells + lowestWindowHead;
    const std::size_t span = std::size_t(highestWindowHead - lowestWindowHead);
    const quint16 *const start = at;
    qint64 steps = outcome_.steps;
    std::ptrdiff_t moves = 0;
    unsigned repeats = 0; // steps in a row that ran the rule of the step before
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
        if constexpr (Sweeps) {
            // The same rule again: the state is kept and the cell read is
            // the symbol read before.
            repeats = action == last ? repeats + 1 : 0;
            if (repeats >= sweepAfter) [[unlikely]] {
                repeats = 0;
                const int delta = action->delta;
                const qint64 left = until - steps;
                if (delta == 0) {
                    // The head stays on a cell the rule leaves as it is:
                    // nothing changes up to the end of the batch.
                    steps = until;
                    break;
                }
                // The steps the window allows: the head may go as far as
                // the last cell it may stand on; and not past the copy's
                // head when in the copy's state.
                const std::ptrdiff_t here = at - lowest;
                std::size_t most = std::size_t(delta > 0 ? std::ptrdiff_t(span) - here : here);
                most = std::min<std::size_t>(most, std::size_t(left));
                if constexpr (Watch) {
                    const std::ptrdiff_t toCopy = (copyAt - at) * delta;
                    if (row == copyRow && toCopy > 0)
                        most = std::min(most, std::size_t(toCopy));
                }
                const std::size_t n = runLength(at, delta, quint16(symbol), most);
                const quint16 write = action->write;
                quint16 *const first = delta > 0 ? at : at - (n - 1);
                if (write != symbol) {
                    fillCells(first, n, write);
                    if constexpr (Watch) {
                        const quint64 *const sums = keySums_;
                        const std::size_t from = std::size_t(first - cells);
                        hash += quint64(qint64(write) - qint64(symbol)) * (sums[from + n] - sums[from]);
                    }
                }
                at += std::ptrdiff_t(n) * delta;
                moves |= delta;
                steps += qint64(n);
                if constexpr (Watch) {
                    if (hash == copyHash && at == copyAt && row == copyRow) [[unlikely]]
                        break;
                }
                if (!Clamp && n >= longRun_) {
                    // The machine crosses long runs: from here the tape is
                    // better held as runs.
                    wantRuns_ = true;
                    break;
                }
                continue;
            }
        }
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
    const bool watch = watch_ != nullptr;
    const bool sweeps = options_.sweeps;
    if (clamp_) {
        if (watch)
            sweeps ? fastSteps<true, true, true>(until) : fastSteps<true, true, false>(until);
        else
            sweeps ? fastSteps<true, false, true>(until) : fastSteps<true, false, false>(until);
    } else {
        if (watch)
            sweeps ? fastSteps<false, true, true>(until) : fastSteps<false, true, false>(until);
        else
            sweeps ? fastSteps<false, false, true>(until) : fastSteps<false, false, false>(until);
    }
}

// Cells lo..hi of the run start..end now hold symbol: the run is cut
// around them, and they join the runs either side that hold it. Returns the
// start of the run that holds them.
inline qint32 NumberMachine::relabel(qint32 start, qint32 end, qint32 lo, qint32 hi, quint16 symbol)
{
    qint32 *const endOf = endOf_.data();
    qint32 *const startOf = startOf_.data();
    quint16 *const symbolOf = symbolOf_.data();
    const quint16 was = symbolOf[start];
    qint32 first = lo;
    qint32 last = hi;
    if (lo > start) {
        endOf[start] = lo - 1;
        startOf[lo - 1] = start;
    } else if (start > Tape::firstCell && symbolOf[startOf[start - 1]] == symbol) {
        first = startOf[start - 1];
    }
    if (hi < end) {
        endOf[hi + 1] = end;
        startOf[end] = hi + 1;
        symbolOf[hi + 1] = was;
    } else if (end < Tape::lastCell && symbolOf[end + 1] == symbol) {
        last = endOf[end + 1];
    }
    endOf[first] = last;
    startOf[last] = first;
    symbolOf[first] = symbol;
    flatStale_ = true;
    return first;
}

// Runs the machine on the tape held as runs, as fastSteps() does on the
// flat tape: up to the step number until or the first step that is
// anything but a rule that keeps the window on the tape. A rule that keeps
// its state and moves crosses the rest of the run under the head in one
// move; any other rule is one step.
template <bool Watch> void NumberMachine::runSteps(qint64 until)
{
    const CompiledTable::Action *const table = fastTable_;
    qint32 *const endOf = endOf_.data();
    qint32 *const startOf = startOf_.data();
    const quint16 *const symbolOf = symbolOf_.data();
    const CompiledTable::Action *row = table + std::size_t(std::min(state_, table_.ruleStates())) * columns_;
    const CompiledTable::Action *last = nullptr;
    qint64 head = head_;
    qint32 start = runStart_;
    qint64 steps = outcome_.steps;
    bool moved = false;
    quint64 hash = hash_;
    const quint64 *const keySums = keySums_;
    quint64 copyHash = 0;
    qint64 copyHead = -1;
    const CompiledTable::Action *copyRow = nullptr;
    if constexpr (Watch) {
        copyHash = watch_->hash;
        copyHead = watch_->head;
        copyRow = table + std::size_t(std::min(watch_->state, table_.ruleStates())) * columns_;
    }
    qint64 moves = 0;
    qint64 stretchSteps = steps;
    while (steps < until) {
        const qint32 end = endOf[start];
        const quint16 symbol = symbolOf[start];
        const CompiledTable::Action *const action = row + symbol;
        const int delta = action->delta;
        if (action->kind != CompiledTable::Go || !windowOnTape(head + delta))
            break;
        const CompiledTable::Action *const nextRow = table + action->nextRow;
        const quint16 write = action->write;
        qint64 n = 1;
        if (nextRow == row) {
            if (delta == 0) {
                if (write == symbol && action == last) {
                    // The head stays on a cell the rule leaves as it is,
                    // and the step before did the same (and was compared
                    // with the watch's copy): nothing changes up to the end
                    // of the batch.
                    steps = until;
                    break;
                }
            } else {
                // A sweep over the rest of the run, as far as the window,
                // the batch and the copy's head allow.
                n = delta > 0 ? end - head + 1 : head - start + 1;
                n = std::min(n, delta > 0 ? highestWindowHead - head : head - lowestWindowHead);
                n = std::min(n, until - steps);
                if constexpr (Watch) {
                    const qint64 toCopy = (copyHead - head) * delta;
                    if (row == copyRow && toCopy > 0)
                        n = std::min(n, toCopy);
                }
            }
        }
        if (write != symbol) {
            const qint32 lo = qint32(delta < 0 ? head - (n - 1) : head);
            const qint32 hi = qint32(lo + n - 1);
            if constexpr (Watch)
                hash += quint64(qint64(write) - qint64(symbol)) * (keySums[hi + 1] - keySums[lo]);
            start = relabel(start, end, lo, hi, write);
        }
        head += n * delta;
        steps += n;
        row = nextRow;
        last = action;
        moved |= delta != 0;
        // The head is in the run it was in or next to it.
        if (head > endOf[start])
            start = endOf[start] + 1;
        else if (head < start)
            start = startOf[start - 1];
        if constexpr (Watch) {
            if (hash == copyHash && head == copyHead && row == copyRow) [[unlikely]]
                break;
        }
        if (++moves == runsStretch) {
            if (steps - stretchSteps < runsStretch * minimumGain) {
                wantRuns_ = false;
                longRun_ *= 4;
                break;
            }
            moves = 0;
            stretchSteps = steps;
        }
    }
    hash_ = hash;
    if (last) {
        const std::size_t index = std::size_t(last - table);
        const quint32 entry = table_.entry(quint32(index / columns_), quint32(index % columns_));
        state_ = table_.nextState(entry);
        lastSlot_ = table_.slot(entry);
    }
    head_ = head;
    runStart_ = start;
    outcome_.steps = steps;
    if (moved)
        moved_ = true;
}

// The flat tape as runs, from now on the tape.
void NumberMachine::enterRuns()
{
    endOf_.resize(Tape::cellCount);
    startOf_.resize(Tape::cellCount);
    symbolOf_.resize(Tape::cellCount);
    const quint16 *const cells = cells_.data();
    qint32 start = 0;
    for (qint32 cell = 1; cell <= Tape::cellCount; ++cell) {
        if (cell == Tape::cellCount || cells[cell] != cells[start]) {
            endOf_[std::size_t(start)] = cell - 1;
            startOf_[std::size_t(cell - 1)] = start;
            symbolOf_[std::size_t(start)] = cells[start];
            if (head_ >= start && head_ < cell)
                runStart_ = start;
            start = cell;
        }
    }
    runs_ = true;
    flatStale_ = false;
}

// The cells as the runs hold them.
void NumberMachine::flatten()
{
    if (!runs_ || !flatStale_)
        return;
    quint16 *const cells = cells_.data();
    for (qint32 start = 0; start < Tape::cellCount; start = endOf_[std::size_t(start)] + 1)
        fillCells(cells + start, std::size_t(endOf_[std::size_t(start)] + 1 - start), symbolOf_[std::size_t(start)]);
    flatStale_ = false;
}

// Back to the flat tape.
void NumberMachine::leaveRuns()
{
    flatten();
    runs_ = false;
    wantRuns_ = false;
}

// The watch of this batch: the run's, continued when this batch starts
// where the last one ended (same tape numbers, table, state and head), or a
// first copy of the machine as it is now.
void NumberMachine::startWatch()
{
    watch_ = options_.loopWatch ? options_.loopWatch : &ownWatch_;
    keys_ = tapeKeys().data();
    keySums_ = tapeKeySums().data();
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
    flatten();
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

bool NumberMachine::sameAsCopy()
{
    const LoopWatch &watch = *watch_;
    if (hash_ != watch.hash || state_ != watch.state || head_ != watch.head)
        return false;
    flatten();
    return std::equal(watch.cells.begin(), watch.cells.end(), cells_.begin() + watch.first);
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
            if (wantRuns_ && !runs_)
                enterRuns();
            else if (!wantRuns_ && runs_)
                leaveRuns();
            if (runs_)
                watch_ ? runSteps<true>(until) : runSteps<false>(until);
            else
                fastSteps(until);
            if (options_.progress)
                options_.progress(outcome_.steps);
            if (watch_ && outcome_.steps > before && sameAsCopy())
                return StepEnd::Loop;
            // The batch's end, or a change between the flat tape and runs.
            if (outcome_.steps == until || wantRuns_ != runs_)
                continue;
        }
        if (runs_)
            leaveRuns();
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
    if (runs_)
        leaveRuns();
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
