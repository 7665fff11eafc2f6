#pragma once

#include "base/sametext.h"
#include "machine/move.h"

#include <QString>
#include <QStringView>

#include <array>

namespace zelvo {

// One rule: S1, legge, scrive, va, S2.
using RuleSlot = std::array<QString, 5>;

// The machine's program as five parallel arrays of texts, slots 0..255.
// Slot 0 holds no rule; rules occupy slots 1, 2, ... in line order. The
// slots are never cleared: a parse overwrites only the slots it reads.
struct RuleTable {
    static constexpr int slotCount = 256;

    std::array<QString, slotCount> S1;      // current state
    std::array<QString, slotCount> legge;   // symbol read
    std::array<QString, slotCount> scrive;  // symbol written
    std::array<QString, slotCount> va;      // move: "d", "s", "stop" or anything else
    std::array<QString, slotCount> S2;      // next state; empty for a stop rule
    // What each slot's move does: moveOf(va[i]), read once by the parse
    // (and by setSlot) so that no one else compares the move's text.
    std::array<Move, slotCount> moves{};

    // Grows with every parse, so that a press sees when a handler that ran
    // while it yielded parsed the table again.
    quint64 revision = 0;
    // Grows whenever a parse changes the text of a slot, so that the undo
    // history compares the slots only after a parse that changed some.
    // Whatever else writes a slot counts it here too.
    quint64 rewrites = 0;

    RuleSlot slot(int index) const
    {
        const auto i = std::size_t(index);
        return {S1[i], legge[i], scrive[i], va[i], S2[i]};
    }
    // Writes a slot, counting a rewrite when a text changes.
    void setSlot(int index, const RuleSlot &rule)
    {
        if (sameSlot(index, rule))
            return;
        const auto i = std::size_t(index);
        S1[i] = rule[0];
        legge[i] = rule[1];
        scrive[i] = rule[2];
        va[i] = rule[3];
        S2[i] = rule[4];
        moves[i] = moveOf(va[i]);
        ++rewrites;
    }
    // The slot holds these texts; a text shared with the rule compares by
    // address.
    bool sameSlot(int index, const RuleSlot &rule) const
    {
        const auto i = std::size_t(index);
        return sameText(S1[i], rule[0]) && sameText(legge[i], rule[1]) && sameText(scrive[i], rule[2])
               && sameText(va[i], rule[3]) && sameText(S2[i], rule[4]);
    }
    bool sameSlot(int index, const RuleTable &other) const
    {
        const auto i = std::size_t(index);
        return sameText(S1[i], other.S1[i]) && sameText(legge[i], other.legge[i])
               && sameText(scrive[i], other.scrive[i]) && sameText(va[i], other.va[i])
               && sameText(S2[i], other.S2[i]);
    }
};

// Cuts text into slots 1, 2, ... of rules, line by line up to the first line
// that holds "fine", and returns the number of rules read. This is the
// parse's own reading of the table, without the scratch file; a line that
// does not parse throws Failure, leaving the slots read so far.
int readRules(QStringView text, RuleTable &rules);

// The parse of RUN: the table written to the scratch file "stati" in
// scratchFolder (the current folder when empty) and read back from it by
// readRules. Throws Failure when the file cannot be written or read, or a
// line does not parse.
int readRulesThroughScratch(const QString &table, const QString &scratchFolder, RuleTable &rules);

} // namespace zelvo
