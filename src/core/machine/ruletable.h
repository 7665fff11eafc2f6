#pragma once

#include <QString>
#include <QStringView>

#include <array>

namespace zelvo {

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

    // Grows with every parse, so that a press sees when a handler that ran
    // while it yielded parsed the table again.
    quint64 revision = 0;
    // Grows whenever a parse changes the text of a slot, so that the undo
    // history compares the slots only after a parse that changed some.
    // Whatever else writes a slot counts it here too.
    quint64 rewrites = 0;
};

// Cuts text into slots 1, 2, ... of rules, line by line up to the first line
// that holds "fine", and returns the number of rules read. This is the
// parse's own reading of the table, without the scratch file; a line that
// does not parse throws Failure, leaving the slots read so far.
int readRules(QStringView text, RuleTable &rules);

} // namespace zelvo
