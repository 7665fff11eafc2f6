#pragma once

// The engine every run goes through: the machine as symbol numbers of a
// compiled table (the tape as 10001 numbers, the state as a number), run
// for a budget of steps, exactly as RUN would step it.
//
// A batch of RUN presses (Form1::runPresses), zelvo-run, grading and the
// Storia del nastro number their machine (numberOf), start() it and run()
// it; Form1's RUN press steps the boxes themselves with the same step().
//
// Three things make a run faster than its steps without changing what it
// does:
// - the fast loop (fastSteps) runs the rules that keep the window on the
//   tape as a short chain of loads, leaving every other step to step();
// - a sweep, a rule that keeps its state and moves over a run of the symbol
//   it reads, crosses the whole run at once (RunOptions::sweeps); a machine
//   whose sweeps are long runs on the tape held as runs of equal symbols
//   (runSteps), where a sweep costs the same whatever its length;
// - with RunOptions::findLoops, the watch of loopwatch.h ends a run that
//   came back to a configuration it was in (StepEnd::Loop).
// Every stop lands on its exact step: the budget, a breakpoint, the step
// where the window would leave the tape, the watch's copies.

#include "machine/loopwatch.h"
#include "machine/runoutcome.h"
#include "machine/stepper.h"
#include "tape/tape.h"

#include <QHash>
#include <QString>

#include <array>
#include <cstddef>
#include <vector>

namespace zelvo {

inline bool windowOnTape(qint64 head)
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

inline bool appliedRule(StepEnd end)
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
void endWith(RunOutcome &outcome, StepEnd end, qint64 head);


// The machine as numbers, and the run of it. Texts on the tape that the
// table does not know get numbers of their own, from the table's
// symbolCount() on (numberOf); a state the table does not know has the
// number stateCount(). At most 255 + 255 + 10001 symbols: they fit the
// cells' 16 bits.
class Engine {
public:
    Engine(const CompiledTable &table, const RunOptions &options, RunOutcome &outcome);
    ~Engine();
    Engine(const Engine &) = delete;
    Engine &operator=(const Engine &) = delete;

    // The number of a cell's text, giving it one of its own when the table
    // does not know it; and the text of a number.
    quint32 numberOf(const QString &text);
    const QString &symbolText(quint32 id) const
    {
        return id < table_.symbolCount() ? table_.symbolText(id) : extraTexts_[id - table_.symbolCount()];
    }
    // The numbers of a tape's 10001 cells.
    std::vector<quint16> numberTape(const std::vector<QString> &tape);
    // The texts numbered from symbolCount() on.
    const std::vector<QString> &extraTexts() const { return extraTexts_; }

    // Starts the run on this machine: Tape::cellCount numbers, the state's
    // number and the head. With findLoops the run watches from here, or
    // goes on with the watch of RunOptions::loopWatch when `continues` (the
    // machine is the one the watch's last batch left).
    void start(std::vector<quint16> cells, quint32 state, qint64 head, bool continues = false);
    // Keeps the tape as runs from the first step on, and notes the lowest
    // and highest cell the head stands on (lowestHead, highestHead).
    void followHead();

    // Runs until outcome.steps reaches budget or a step ends the run;
    // returns how the last step ended (Went: the budget was reached). After
    // anything but Went or Breakpoint the run is over.
    StepEnd run(qint64 budget);

    // The line of the rule the last step ran; 0 before any.
    int lastSlot() const { return lastSlot_; }
    // After StepEnd::Loop: the step of the run that repeats and its period.
    void noteLoop(RunOutcome &outcome) const
    {
        outcome.loopStep = runStep();
        outcome.loopPeriod = runStep() - watch_->copyStep;
    }
    quint32 state() const { return state_; }
    // The cells as numbers now.
    const std::vector<quint16> &cells()
    {
        flatten();
        return cells_;
    }
    // The cells as numbers when the run started.
    const std::vector<quint16> &startCells() const { return startCells_; }
    qint64 lowestHead() const { return lowestHead_; }
    qint64 highestHead() const { return highestHead_; }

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

protected:
    void trace(quint32 at, qint64 head);
    void widen();
    template <bool Clamp, bool Watch, bool Sweeps> void fastSteps(qint64 until);
    void fastSteps(qint64 until);
    template <bool Watch> void runSteps(qint64 until);
    void enterRuns();
    void leaveRuns();
    void flatten();
    Q_ALWAYS_INLINE qint32 relabel(qint32 start, qint32 end, qint32 lo, qint32 hi, quint16 symbol);
    void startWatch(bool continues);
    void takeCopy();
    bool sameAsCopy();
    // The tape's hash after a sweep from cell `from` in the direction delta
    // wrote `write` over n cells that held `symbol`.
    quint64 sweptHash(quint64 hash, std::size_t from, int delta, std::size_t n, quint32 symbol, quint32 write) const
    {
        const std::size_t first = delta > 0 ? from : from + 1 - n;
        return hash + quint64(qint64(write) - qint64(symbol)) * (keySums_[first + n] - keySums_[first]);
    }
    qint64 runStep() const { return watch_->runSteps + outcome_.steps; }
    void noteHead()
    {
        lowestHead_ = std::min(lowestHead_, head_);
        highestHead_ = std::max(highestHead_, head_);
    }

    const CompiledTable &table_;
    const RunOptions &options_;
    RunOutcome &outcome_;

    std::array<quint32, 256> extraUnits_{};
    QHash<QString, quint32> extraIds_;
    std::vector<QString> extraTexts_;
    std::vector<quint16> cells_;
    std::vector<quint16> startCells_; // the cells when the run started
    quint32 state_ = 0;
    qint64 head_ = 0;
    int lastSlot_ = 0;          // the line of the rule the last step ran
    bool breaks_ = false;       // some rule lines are breakpoints
    bool moved_ = false;        // a move of this run took the head to another cell
    qint64 failedFrom_ = -1;    // the head before a move that took the window off the tape

    // With findLoops: the watch (the run's, or this run's own) and the
    // tape's hash, relative to the tape this run started with.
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
    bool wantRuns_ = false;     // the fast loop just crossed a long run
    bool flatStale_ = false;
    bool followHead_ = false;   // runs from the first step, the head's reach noted
    std::size_t longRun_;       // a flat sweep this long goes to runs
    qint32 runStart_ = 0;       // the run under the head
    std::vector<qint32> endOf_;
    std::vector<qint32> startOf_;
    std::vector<quint16> symbolOf_;
    qint64 lowestHead_ = 0;
    qint64 highestHead_ = 0;
};

} // namespace zelvo
