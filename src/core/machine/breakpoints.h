#pragma once

#include <QString>

#include <bitset>
#include <set>

namespace zelvo {

// The lines of the rule table that hold a breakpoint: a run to the end or a
// run at speed stops right after the rule of such a line fires. Lines count
// from 1, as rule slots do. The lines belong to a text of the table and
// follow their line when that text is edited around it.
class Breakpoints {
public:
    // Sets or removes the breakpoint of a line; true when the line has one now.
    bool toggle(int line);
    bool contains(int line) const { return lines_.contains(line); }
    bool isEmpty() const { return lines_.empty(); }
    const std::set<int> &lines() const { return lines_; }
    void clear() { lines_.clear(); }

    // The lines that can hold a rule (1..255), as a run tests them.
    std::bitset<256> ruleLines() const;

    // Moves the lines along an edit of the table from before to after: a
    // line keeps its breakpoint while some of its text stays; text put in
    // or taken out above it moves it; a line removed whole loses it.
    void follow(const QString &before, const QString &after);

private:
    std::set<int> lines_;
};

} // namespace zelvo
