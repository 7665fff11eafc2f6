#pragma once

// The rule table compiled for the engine (machine/engine.h): states and
// symbols numbered once, and what each (state, symbol) pair does.
//
// A run of the window goes through Form1::runPress (one RUN press, which
// steps the boxes themselves and yields before each step) or
// Form1::runPresses (presses back to back on the engine); both show their
// end through Form1::showRunEnd (app/handlers/run.cpp).

#include "machine/ruletable.h"

#include <QHash>
#include <QString>

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

namespace zelvo {

// The rule table with its states and symbols numbered once, and an action
// table indexed by (state, symbol) that gives the first matching rule in
// table order at once.
//
// States are numbered S1 states first (0 .. ruleStates()-1), then states
// that occur only as S2; symbols legge symbols first (0 .. ruleSymbols()-1),
// then symbols that are only written. A state that is not an S1 has the
// last row, a symbol that is not a legge the last column; both hold no rule.
class CompiledTable {
public:
    // Break is never in the compiled table: a run's own copy of the actions
    // gives it to a Go rule on a breakpoint line, so that the fast loop,
    // which runs only Go rules, leaves that rule to the step that stops.
    enum Kind : quint8 { NoRule = 0, Go = 1, Stop = 2, Break = 3 };

    // What the first rule for one (state, symbol) pair does, in 8 bytes.
    struct Action {
        quint32 nextRow = 0; // first entry of the new state's row
        quint16 write = 0;   // the symbol written
        qint8 delta = 0;     // +1 "d", -1 "s", 0 any other move
        Kind kind = NoRule;
    };

    // Compiles slots 1..total of rules; keeps the compiled table when those
    // slots hold what it was compiled from.
    void update(const RuleTable &rules, int total);

    int total() const { return int(rules_.size()); }
    quint32 stateCount() const { return quint32(stateTexts_.size()); }
    quint32 symbolCount() const { return quint32(symbolTexts_.size()); }
    quint32 ruleStates() const { return ruleStates_; }
    quint32 ruleSymbols() const { return ruleSymbols_; }

    // The number of a text, or stateCount() / symbolCount() when the table
    // does not know it. A symbol of one UTF-16 unit below 256 (nearly every
    // cell) is looked up by that unit, without hashing the text.
    quint32 stateId(const QString &text) const { return stateIds_.value(text, stateCount()); }
    quint32 symbolId(const QString &text) const
    {
        if (text.size() == 1 && text.front().unicode() < unitIds_.size())
            return unitIds_[text.front().unicode()];
        return symbolIds_.value(text, symbolCount());
    }
    // A number of this compile that no other compile of any table has:
    // the same number, the same numbering of states and symbols.
    quint64 generation() const { return generation_; }
    const QString &stateText(quint32 id) const { return stateTexts_[id]; }
    const QString &symbolText(quint32 id) const { return symbolTexts_[id]; }

    quint32 columns() const { return ruleSymbols_ + 1; }
    quint32 rowOf(quint32 state) const { return std::min(state, ruleStates_) * columns(); }
    quint32 entry(quint32 state, quint32 symbol) const { return rowOf(state) + std::min(symbol, ruleSymbols_); }
    const Action &action(quint32 entry) const { return actions_[entry]; }
    quint32 nextState(quint32 entry) const { return nextStates_[entry]; }
    int slot(quint32 entry) const { return slots_[entry]; }
    // The move text of a slot 1..total.
    const QString &move(int slot) const { return rules_[std::size_t(slot - 1)][3]; }

private:
    using Slot = RuleSlot;

    std::vector<Slot> rules_;            // the slots compiled, 1..total
    QHash<QString, quint32> stateIds_;
    QHash<QString, quint32> symbolIds_;
    std::vector<QString> stateTexts_;
    std::vector<QString> symbolTexts_;
    std::array<quint32, 256> unitIds_{}; // symbol numbers of the one-unit texts, symbolCount() if unknown
    quint64 generation_ = 0;
    quint32 ruleStates_ = 0;
    quint32 ruleSymbols_ = 0;
    std::vector<Action> actions_{Action{}};
    std::vector<quint32> nextStates_{0};
    std::vector<quint16> slots_{0};
};

// The tape as symbol numbers of a compiled table, kept between runs: while
// the tape's revision and the table's generation are those noted here, the
// numbers stand for the tape as it is and need not be taken again.
struct TapeNumbers {
    quint64 tapeRevision = 0;        // Tape::revision() of the tape numbered
    quint64 tableGeneration = 0;     // CompiledTable::generation() that numbered it
    std::vector<quint16> cells;      // symbol number of each cell, 0..10000
    std::vector<QString> extraTexts; // texts the table does not know, numbered from its symbolCount() on
};

// The head positions whose 33-cell window lies wholly on the tape. A move
// that takes the head outside this range makes the window reach a cell
// outside 0..10000, and the press fails there.
inline constexpr qint64 lowestWindowHead = 16;
inline constexpr qint64 highestWindowHead = 10000 - 16;

} // namespace zelvo
