#pragma once

namespace zelvo {

// The rule lines the window marks in the table: the rule that fired last
// and the rule that fires next. A rule's line is its slot: line k of the
// table holds the rule of slot k. 0 is no line.
struct RuleMarks {
    int fired = 0; // the rule the last step ran
    int next = 0;  // the rule the state and the head cell select now; 0 when none matches
    friend bool operator==(const RuleMarks &, const RuleMarks &) = default;
};

} // namespace zelvo
