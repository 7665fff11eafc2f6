#include "machine/batchmachine.h"

#include "app/failure.h"
#include "app/form1.h"
#include "app/numbers.h"

#include <QDir>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <vector>

namespace zelvo {

namespace {

// The head positions whose 33-cell window lies wholly on the tape. A move
// that takes the head outside this range makes the window's refresh reach a
// cell outside 0..10000, and the press fails there.
constexpr qint64 lowestHead = Tape::firstCell + Form1::headBox;
constexpr qint64 highestHead = Tape::lastCell - (Form1::cellBoxes - 1 - Form1::headBox);

bool windowOnTape(qint64 head)
{
    return head >= lowestHead && head <= highestHead;
}

bool whole(double value)
{
    return std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e9;
}

// Texts numbered in the order they are first met.
class Names {
public:
    quint32 intern(const QString &text)
    {
        const auto found = ids_.constFind(text);
        if (found != ids_.constEnd())
            return *found;
        const quint32 id = quint32(texts_.size());
        ids_.insert(text, id);
        texts_.push_back(text);
        return id;
    }
    quint32 find(const QString &text) const { return ids_.value(text, quint32(texts_.size())); }
    quint32 size() const { return quint32(texts_.size()); }
    const QString &text(quint32 id) const { return texts_[id]; }

private:
    QHash<QString, quint32> ids_;
    std::vector<QString> texts_;
};

enum Kind : quint8 { NoRule = 0, Go = 1, Stop = 2 };

// What the first rule for one (state, symbol) pair does: the part the
// stepping loop reads, in 8 bytes.
struct Action {
    quint32 nextRow = 0; // first entry of the new state's row in the table
    quint16 write = 0;   // the symbol written
    qint8 delta = 0;     // +1 "d", -1 "s", 0 any other move
    Kind kind = NoRule;
};
static_assert(sizeof(Action) == 8);

// Beyond this many entries the table gets one column per symbol that rules
// read plus one shared by all other symbols, at the cost of a clamp per step.
constexpr std::size_t fullWidthLimit = std::size_t(1) << 20;

class Engine {
public:
    Engine(Form1 &form, const BatchMachine::Options &options, BatchMachine::Result &result)
        : form_(form), options_(options), result_(result)
    {
    }

    void run(qint64 budget);

private:
    void compile();
    quint32 row(quint32 state) const { return std::min(state, ruleStates_) * columns_; }
    quint32 column(quint32 symbol) const { return clamp_ ? std::min(symbol, ruleSymbols_) : symbol; }
    quint32 entry(quint32 state, quint32 symbol) const { return row(state) + column(symbol); }
    bool slowStep();
    template <bool Clamp> void fastSteps(qint64 until);
    void finish();

    Form1 &form_;
    const BatchMachine::Options &options_;
    BatchMachine::Result &result_;

    Names states_;
    Names symbols_;
    quint32 ruleStates_ = 0;   // states 0..ruleStates_-1 are S1 of some rule; one row each,
                               // and one row more, of no rules, for every other state
    quint32 ruleSymbols_ = 0;  // symbols 0..ruleSymbols_-1 are legge of some rule
    quint32 columns_ = 1;
    bool clamp_ = false;       // symbols from ruleSymbols_ on share the last column
    std::vector<Action> table_;
    std::vector<quint32> nextState_; // per entry: the new state
    std::vector<quint16> slot_;      // per entry: the rule's slot

    std::vector<quint16> cells_; // the tape as symbol numbers
    quint32 state_ = 0;
    qint64 head_ = 0;
    qint64 startHead_ = 0;
    bool moved_ = false;        // a move of this batch refreshed the window
    bool failedMove_ = false;   // the last step moved and its refresh failed
    qint64 failedFrom_ = 0;     // the head before that move
    bool ended_ = false;
};

void Engine::compile()
{
    const int total = form_.ruleTotal;
    const RuleTable &rules = form_.ruleTable;
    for (int slot = 1; slot <= total; ++slot)
        states_.intern(rules.S1[slot]);
    ruleStates_ = states_.size();
    for (int slot = 1; slot <= total; ++slot)
        states_.intern(rules.S2[slot]);
    state_ = states_.intern(form_.Text6);

    for (int slot = 1; slot <= total; ++slot)
        symbols_.intern(rules.legge[slot]);
    ruleSymbols_ = symbols_.size();
    for (int slot = 1; slot <= total; ++slot)
        symbols_.intern(rules.scrive[slot]);
    cells_.resize(Tape::cellCount);
    for (int cell = Tape::firstCell; cell <= Tape::lastCell; ++cell)
        cells_[std::size_t(cell)] = quint16(symbols_.intern(form_.tape[cell]));
    // At most 255 + 255 + 10001 symbols: they fit the cells' 16 bits.

    clamp_ = std::size_t(ruleStates_ + 1) * symbols_.size() > fullWidthLimit;
    columns_ = clamp_ ? ruleSymbols_ + 1 : symbols_.size();
    const std::size_t entries = std::size_t(ruleStates_ + 1) * columns_;
    table_.assign(entries, Action{});
    nextState_.assign(entries, 0);
    slot_.assign(entries, 0);
    // Filling in table order and keeping the first entry gives the first
    // matching rule.
    for (int slot = 1; slot <= total; ++slot) {
        const quint32 at = entry(states_.find(rules.S1[slot]), symbols_.find(rules.legge[slot]));
        Action &action = table_[at];
        if (action.kind != NoRule)
            continue;
        nextState_[at] = states_.find(rules.S2[slot]);
        slot_[at] = quint16(slot);
        action.nextRow = row(nextState_[at]);
        action.write = quint16(symbols_.find(rules.scrive[slot]));
        const QString &va = rules.va[slot];
        action.kind = va == QLatin1String("stop") ? Stop : Go;
        action.delta = va == QLatin1String("d") ? 1 : va == QLatin1String("s") ? -1 : 0;
    }
}

// One step as a press runs it, for any head position, with the trace.
// Returns false when the step ended the batch.
bool Engine::slowStep()
{
    if (!Tape::isValid(head_)) {
        // The search reads the head cell for every rule it examines: with no
        // rule at all there is nothing to examine and so nothing to fail.
        if (form_.ruleTotal > 0) {
            result_.outcome = BatchMachine::Outcome::Failure;
            result_.failure = BatchMachine::FailurePoint::HeadOffTape;
        } else {
            result_.outcome = BatchMachine::Outcome::StatoVuoto;
        }
        return false;
    }
    const quint32 read = cells_[std::size_t(head_)];
    const quint32 at = entry(state_, read);
    const Action &action = table_[at];
    if (action.kind == NoRule) {
        result_.outcome = BatchMachine::Outcome::StatoVuoto;
        return false;
    }
    if (options_.trace) {
        const RuleTable &rules = form_.ruleTable;
        BatchMachine::Step step;
        step.number = result_.steps + 1;
        step.head = head_;
        step.state = states_.text(state_);
        step.read = symbols_.text(read);
        step.slot = slot_[at];
        step.written = symbols_.text(action.write);
        step.move = rules.va[step.slot];
        step.next = states_.text(nextState_[at]);
        options_.trace(step);
    }
    state_ = nextState_[at];
    cells_[std::size_t(head_)] = action.write;
    ++result_.steps;
    if (action.kind == Stop) {
        result_.outcome = BatchMachine::Outcome::Finito;
        return false;
    }
    if (action.delta != 0) {
        const qint64 from = head_;
        head_ += action.delta;
        if (!windowOnTape(head_)) {
            failedMove_ = true;
            failedFrom_ = from;
            result_.outcome = BatchMachine::Outcome::Failure;
            result_.failure = BatchMachine::FailurePoint::WindowOffTape;
            return false;
        }
        moved_ = true;
    }
    return true;
}

// Steps while the window stays on the tape, up to the step number until or
// the first step that needs a closer look (no rule, a stop rule, a move off
// the tape). The head is on the tape's inner range on entry.
template <bool Clamp> void Engine::fastSteps(qint64 until)
{
    quint16 *const cells = cells_.data();
    const Action *const table = table_.data();
    const quint32 lastColumn = ruleSymbols_;
    quint32 rowBase = row(state_);
    const Action *last = nullptr;
    qint64 head = head_;
    qint64 steps = result_.steps;
    int moves = 0;
    while (steps < until) {
        const quint32 symbol = cells[head];
        const Action *const action = table + rowBase + (Clamp ? std::min(symbol, lastColumn) : symbol);
        if (action->kind != Go)
            break;
        cells[head] = action->write;
        rowBase = action->nextRow;
        last = action;
        head += action->delta;
        ++steps;
        if (quint64(head - lowestHead) > quint64(highestHead - lowestHead)) {
            failedMove_ = true;
            failedFrom_ = head - action->delta;
            result_.outcome = BatchMachine::Outcome::Failure;
            result_.failure = BatchMachine::FailurePoint::WindowOffTape;
            ended_ = true;
            break;
        }
        moves |= action->delta;
    }
    if (last)
        state_ = nextState_[std::size_t(last - table)];
    head_ = head;
    result_.steps = steps;
    if (moves != 0)
        moved_ = true;
}

void Engine::run(qint64 budget)
{
    compile();
    head_ = startHead_ = roundHalfEven(parseNumber(form_.Text4[1]));

    constexpr qint64 chunk = qint64(1) << 22;
    while (!ended_ && result_.steps < budget) {
        if (options_.trace || !windowOnTape(head_)) {
            ended_ = !slowStep();
            continue;
        }
        const qint64 until = std::min(budget, result_.steps + chunk);
        if (clamp_)
            fastSteps<true>(until);
        else
            fastSteps<false>(until);
        if (ended_)
            break;
        if (result_.steps < budget) {
            // Either the chunk ended or the next step needs the slow path
            // (no rule or a stop rule): see which.
            if (table_[entry(state_, cells_[std::size_t(head_)])].kind != Go)
                ended_ = !slowStep();
        }
        if (options_.progress)
            options_.progress(result_.steps);
    }
    if (!ended_)
        result_.outcome = BatchMachine::Outcome::StepLimit;
    finish();
}

// Puts the batch's end into the boxes, as the last press leaves them.
void Engine::finish()
{
    const qint64 steps = result_.steps;
    const qint64 perPress = form_.stepsPerRun;
    // Presses that ran all their steps. The step that ended the batch lies
    // in a press left unfinished: it is step number `steps` counted from 0
    // when it applied no rule (no match, head off the tape), `steps - 1`
    // when it did (the stop rule, a move whose refresh failed).
    const bool lastStepRan = result_.outcome == BatchMachine::Outcome::Finito || failedMove_;
    if (result_.outcome == BatchMachine::Outcome::StepLimit)
        result_.presses = steps / perPress;
    else
        result_.presses = (lastStepRan ? steps - 1 : steps) / perPress;

    form_.Text6 = states_.text(state_);
    if (steps > 0) {
        for (int cell = Tape::firstCell; cell <= Tape::lastCell; ++cell)
            form_.tape[cell] = symbols_.text(cells_[std::size_t(cell)]);
    }

    auto showWindowAt = [this](qint64 head) {
        for (int box = 0; box < Form1::cellBoxes; ++box) {
            const qint64 cell = head - Form1::headBox + box;
            if (!Tape::isValid(cell))
                break;
            form_.Text1[std::size_t(box)] = symbols_.text(cells_[std::size_t(cell)]);
        }
    };
    if (failedMove_) {
        // The boxes as they stood before the failing move (the head box
        // already shows what the step wrote), then the refresh up to the
        // first cell off the tape: none at all when that is the left edge.
        if (moved_)
            showWindowAt(failedFrom_);
        else
            form_.Text1[Form1::headBox] = symbols_.text(cells_[std::size_t(failedFrom_)]);
        if (head_ - Form1::headBox >= Tape::firstCell)
            showWindowAt(head_);
    } else if (moved_) {
        showWindowAt(head_);
    } else if (steps > 0) {
        form_.Text1[Form1::headBox] = symbols_.text(cells_[std::size_t(head_)]);
    }

    if (moved_ || failedMove_) {
        const qint64 shift = head_ - startHead_;
        for (QString &box : form_.Text4)
            box = plainNumber(parseNumber(box) + double(shift));
    }

    switch (result_.outcome) {
    case BatchMachine::Outcome::Finito:
        form_.Text5 = QStringLiteral("FINITO");
        break;
    case BatchMachine::Outcome::StatoVuoto:
        form_.Text5 = QStringLiteral("STATO VUOTO");
        break;
    case BatchMachine::Outcome::Failure:
        form_.ui().messageBox(errorPrompt, errorTitle, Ui::Buttons::Ok);
        break;
    default:
        break;
    }

    if (result_.presses > 0) {
        // Below 1e15 the counter's text is its exact whole number, so the
        // presses' additions add up to one.
        const double counter = parseNumber(form_.Text7);
        const double added = double(result_.presses) * double(perPress);
        if (counter == std::floor(counter) && std::fabs(counter) < 1e15 && std::fabs(counter + added) < 1e15) {
            form_.Text7 = plainNumber(counter + added);
        } else {
            // Any other counter goes through the text once per press,
            // rounded as each press rounds it.
            for (qint64 press = 0; press < result_.presses; ++press)
                form_.Text7 = plainNumber(parseNumber(form_.Text7) + double(perPress));
        }
    }
}

// Makes a folder current for as long as it lives.
class CurrentFolder {
public:
    explicit CurrentFolder(const QString &folder)
    {
        if (!folder.isEmpty()) {
            previous_ = QDir::currentPath();
            if (!QDir::setCurrent(folder))
                previous_.clear();
        }
    }
    ~CurrentFolder()
    {
        if (!previous_.isEmpty())
            QDir::setCurrent(previous_);
    }
    CurrentFolder(const CurrentFolder &) = delete;
    CurrentFolder &operator=(const CurrentFolder &) = delete;

private:
    QString previous_;
};

} // namespace

bool BatchMachine::supports(const Form1 &form)
{
    const double left = parseNumber(form.Text4[0]);
    const double head = parseNumber(form.Text4[1]);
    const double right = parseNumber(form.Text4[2]);
    return whole(left) && whole(head) && whole(right) && left == head - Form1::headBox
           && right == head + (Form1::cellBoxes - 1 - Form1::headBox) && form.stepsPerRun > 0;
}

BatchMachine::Result BatchMachine::run(Form1 &form, const Options &options)
{
    Result result;
    if (!supports(form))
        return result;

    const qint64 perPress = form.stepsPerRun;
    const qint64 presses = options.maxSteps <= 0 ? 0 : (options.maxSteps - 1) / perPress + 1;
    if (presses == 0) {
        result.outcome = Outcome::StepLimit;
        return result;
    }

    // The first press up to its steps; every later press would parse the
    // same text into the same slots.
    form.Text5.clear();
    if (form.Text2.size() < 9) {
        form.Text5 = QStringLiteral("Tabella vuota");
        result.outcome = Outcome::TabellaVuota;
        return result;
    }
    try {
        CurrentFolder scratch(options.scratchFolder);
        form.ruleTotal = form.ParseRuleTable();
    } catch (const Failure &) {
        form.ui().messageBox(errorPrompt, errorTitle, Ui::Buttons::Ok);
        result.outcome = Outcome::Failure;
        result.failure = FailurePoint::Parse;
        return result;
    }

    Engine engine(form, options, result);
    engine.run(presses * perPress);
    return result;
}

} // namespace zelvo
