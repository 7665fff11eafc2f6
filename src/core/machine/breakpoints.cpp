#include "machine/breakpoints.h"

#include <QList>

#include <algorithm>

namespace zelvo {

namespace {

// Where each line of a text begins, lines ending at CR LF, CR or LF as the
// parse cuts them. A text always has a first line, even an empty one.
QList<qsizetype> lineStarts(const QString &text)
{
    QList<qsizetype> starts{0};
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar c = text.at(at);
        if (c == u'\r' && at + 1 < text.size() && text.at(at + 1) == u'\n')
            ++at;
        if (c == u'\r' || c == u'\n')
            starts.append(at + 1);
    }
    return starts;
}

// The line (from 1) holding the character at offset.
int lineAt(const QList<qsizetype> &starts, qsizetype offset)
{
    return int(std::upper_bound(starts.begin(), starts.end(), offset) - starts.begin());
}

} // namespace

bool Breakpoints::toggle(int line)
{
    if (line < 1)
        return false;
    if (lines_.erase(line) > 0)
        return false;
    lines_.insert(line);
    return true;
}

std::bitset<256> Breakpoints::ruleLines() const
{
    std::bitset<256> bits;
    for (int line : lines_) {
        if (line >= 1 && line <= 255)
            bits.set(std::size_t(line));
    }
    return bits;
}

void Breakpoints::follow(const QString &before, const QString &after)
{
    if (lines_.empty() || before == after)
        return;
    // The edit is what lies between the text both share at the start and
    // the text both share at the end: [prefix, oldEnd) of before became
    // [prefix, newEnd) of after.
    const qsizetype shortest = std::min(before.size(), after.size());
    qsizetype prefix = 0;
    while (prefix < shortest && before.at(prefix) == after.at(prefix))
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < shortest - prefix && before.at(before.size() - 1 - suffix) == after.at(after.size() - 1 - suffix))
        ++suffix;
    const qsizetype oldEnd = before.size() - suffix;
    const qsizetype newEnd = after.size() - suffix;

    const QList<qsizetype> oldStarts = lineStarts(before);
    const QList<qsizetype> newStarts = lineStarts(after);
    std::set<int> moved;
    for (int line : lines_) {
        if (line > oldStarts.size())
            continue;   // beyond the text: no line to follow
        const qsizetype start = oldStarts.at(line - 1);
        // Where the next line begins; the last line has no break and ends
        // with the text.
        const bool last = line == oldStarts.size();
        const qsizetype next = last ? before.size() : oldStarts.at(line);
        qsizetype end = next;   // the end of the line's own text
        if (!last)
            end -= (end >= 2 && before.at(end - 2) == u'\r' && before.at(end - 1) == u'\n') ? 2 : 1;
        if (start >= oldEnd) {
            moved.insert(lineAt(newStarts, start + (newEnd - oldEnd)));  // below the edit
        } else if (start <= prefix) {
            // Begins above the edit: kept, unless the edit took the whole
            // line with its break, beginning right where the line did.
            if (!(start == prefix && !last && next <= oldEnd))
                moved.insert(lineAt(newStarts, start));
        } else if (end > oldEnd) {
            moved.insert(lineAt(newStarts, newEnd));  // the rest of its text follows what the edit put in
        }
    }
    lines_ = std::move(moved);
}

} // namespace zelvo
