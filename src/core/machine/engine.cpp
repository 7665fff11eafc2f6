#include "machine/engine.h"

#include <algorithm>
#include <bit>
#include <cstring>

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

// The runs' arrays of the engines that ended on this thread, for the next
// ones: fresh memory for every run would cost its page faults again.
template <class T> std::vector<std::vector<T>> &spares()
{
    thread_local std::vector<std::vector<T>> kept;
    return kept;
}

template <class T> void takeSpare(std::vector<T> &buffer)
{
    std::vector<std::vector<T>> &kept = spares<T>();
    if (!kept.empty()) {
        buffer.swap(kept.back());
        kept.pop_back();
    }
    buffer.resize(Tape::cellCount);
}

template <class T> void giveSpare(std::vector<T> &buffer)
{
    std::vector<std::vector<T>> &kept = spares<T>();
    if (buffer.capacity() >= std::size_t(Tape::cellCount) && kept.size() < 8)
        kept.push_back(std::move(buffer));
}

} // namespace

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

Engine::Engine(const CompiledTable &table, const RunOptions &options, RunOutcome &outcome)
    : table_(table), options_(options), outcome_(outcome), longRun_(firstLongRun)
{
}

quint32 Engine::numberOf(const QString &text)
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

std::vector<quint16> Engine::numberTape(const std::vector<QString> &tape)
{
    std::vector<quint16> cells(tape.size());
    // Cells written together (ERASE, a load) share their texts' characters:
    // a cell that shares them with the one before has its number.
    const QString *previous = &tape[0];
    quint16 id = quint16(numberOf(*previous));
    cells[0] = id;
    for (std::size_t cell = 1; cell < cells.size(); ++cell) {
        const QString &text = tape[cell];
        if (text.constData() != previous->constData() || text.size() != previous->size())
            id = quint16(numberOf(text));
        cells[cell] = id;
        previous = &text;
    }
    return cells;
}

void Engine::start(std::vector<quint16> cells, quint32 state, qint64 head, bool continues)
{
    startCells_ = cells;
    cells_ = std::move(cells);
    state_ = state;
    head_ = head;
    lowestHead_ = highestHead_ = head;
    breaks_ = options_.breakpoints.any();
    widen();
    if (options_.findLoops)
        startWatch(continues);
}

void Engine::followHead()
{
    followHead_ = true;
}

// Beyond this many entries the fast loop runs on the compiled table, which
// has one column per symbol that rules read plus one shared by all others,
// at the cost of a clamp per step.
constexpr std::size_t fullWidthLimit = std::size_t(1) << 20;

void Engine::widen()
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

void Engine::trace(quint32 at, qint64 head)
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
static void fillCells(quint16 *from, std::size_t n, quint16 symbol)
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
static std::size_t runLength(const quint16 *from, int delta, quint16 symbol, std::size_t most)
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
template <bool Clamp, bool Watch, bool Sweeps> void Engine::fastSteps(qint64 until)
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
                    // The head passes the copy's head in the copy's state:
                    // the sweep stops there when the hash, as the cells
                    // before it will be written, is the copy's.
                    const std::ptrdiff_t toCopy = (copyAt - at) * delta;
                    if (row == copyRow && toCopy > 0 && std::size_t(toCopy) < most
                        && sweptHash(hash, std::size_t(at - cells), delta, std::size_t(toCopy), symbol,
                                     action->write) == copyHash)
                        most = std::size_t(toCopy);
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

void Engine::fastSteps(qint64 until)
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
inline qint32 Engine::relabel(qint32 start, qint32 end, qint32 lo, qint32 hi, quint16 symbol)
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
template <bool Watch> void Engine::runSteps(qint64 until)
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
                    if (row == copyRow && toCopy > 0 && toCopy < n
                        && sweptHash(hash, std::size_t(head), delta, std::size_t(toCopy), symbol, write) == copyHash)
                        n = toCopy;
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
        if (followHead_) {
            lowestHead_ = std::min(lowestHead_, head);
            highestHead_ = std::max(highestHead_, head);
        }
        if constexpr (Watch) {
            if (hash == copyHash && head == copyHead && row == copyRow) [[unlikely]]
                break;
        }
        if (++moves == runsStretch && !followHead_) {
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
Engine::~Engine()
{
    giveSpare(endOf_);
    giveSpare(startOf_);
    giveSpare(symbolOf_);
}

void Engine::enterRuns()
{
    if (endOf_.size() != std::size_t(Tape::cellCount)) {
        takeSpare(endOf_);
        takeSpare(startOf_);
        takeSpare(symbolOf_);
    }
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
void Engine::flatten()
{
    if (!runs_ || !flatStale_)
        return;
    quint16 *const cells = cells_.data();
    for (qint32 start = 0; start < Tape::cellCount; start = endOf_[std::size_t(start)] + 1)
        fillCells(cells + start, std::size_t(endOf_[std::size_t(start)] + 1 - start), symbolOf_[std::size_t(start)]);
    flatStale_ = false;
}

// Back to the flat tape.
void Engine::leaveRuns()
{
    flatten();
    runs_ = false;
    wantRuns_ = false;
}

// The watch of this run: the one RunOptions::loopWatch holds, continued
// when the machine is where its last batch ended (same tape numbers, table,
// state and head), or a first copy of the machine as it is now.
void Engine::startWatch(bool continues)
{
    watch_ = options_.loopWatch ? options_.loopWatch : &ownWatch_;
    keys_ = tapeKeys().data();
    keySums_ = tapeKeySums().data();
    LoopWatch &watch = *watch_;
    if (continues && watch.taken && watch.tableGeneration == table_.generation() && watch.endState == state_
        && watch.endHead == head_) {
        watch.hash -= watch.endHash;
        return;
    }
    watch.gap = 1;
    takeCopy();
}

// The copy holds the cells that the steps up to the next copy can write:
// each step writes under the head and moves it by one cell at most.
void Engine::takeCopy()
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
    if (!runs_ || !flatStale_) {
        watch.asRuns = false;
        watch.cells.assign(cells_.begin() + watch.first, cells_.begin() + last + 1);
        return;
    }
    // Taken as the runs that cover the copy, from the head's run back to
    // the first cell and on to the last: a copy costs its runs, not its
    // cells.
    watch.asRuns = true;
    watch.runEnds.clear();
    watch.runSymbols.clear();
    qint32 start = runStart_;
    while (start > watch.first)
        start = startOf_[std::size_t(start - 1)];
    for (qint64 from = watch.first; from <= last;) {
        const qint64 end = std::min<qint64>(endOf_[std::size_t(start)], last);
        watch.runEnds.push_back(qint32(end));
        watch.runSymbols.push_back(symbolOf_[std::size_t(start)]);
        from = end + 1;
        start = qint32(from);
    }
}

bool Engine::sameAsCopy()
{
    const LoopWatch &watch = *watch_;
    if (hash_ != watch.hash || state_ != watch.state || head_ != watch.head)
        return false;
    flatten();
    if (!watch.asRuns)
        return std::equal(watch.cells.begin(), watch.cells.end(), cells_.begin() + watch.first);
    const quint16 *const cells = cells_.data();
    qint64 from = watch.first;
    for (std::size_t run = 0; run < watch.runEnds.size(); ++run) {
        const quint16 symbol = watch.runSymbols[run];
        const qint64 end = watch.runEnds[run];
        if (std::find_if(cells + from, cells + end + 1, [symbol](quint16 cell) { return cell != symbol; })
            != cells + end + 1)
            return false;
        from = end + 1;
    }
    return true;
}

StepEnd Engine::run(qint64 budget)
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
            const bool runs = wantRuns_ || followHead_;
            if (runs && !runs_)
                enterRuns();
            else if (!runs && runs_)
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
            if (outcome_.steps == until || (wantRuns_ || followHead_) != runs_)
                continue;
        }
        if (runs_)
            leaveRuns();
        const StepEnd end = step(table_, *this);
        if (appliedRule(end))
            ++outcome_.steps;
        if (followHead_ && Tape::isValid(head_))
            noteHead();
        if (end != StepEnd::Went)
            return end;
        if (breaks_ && options_.breakpoints.test(std::size_t(lastSlot_)))
            return StepEnd::Breakpoint;
        if (watch_ && sameAsCopy())
            return StepEnd::Loop;
    }
    return StepEnd::Went;
}

} // namespace zelvo
