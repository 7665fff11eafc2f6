#pragma once

#include <QString>

#include <vector>

namespace zelvo {

// The machine's tape: cell texts numbered 0 to 10000. Cells 1..10000 start
// as "0" at start-up; cell 0 starts empty and nothing initialises it.
//
// The tape notes which cells it wrote since the log was last cleared, so the
// undo history looks at those cells only instead of the whole tape after
// every change.
class Tape {
public:
    static constexpr int firstCell = 0;
    static constexpr int lastCell = 10000;
    static constexpr int cellCount = lastCell + 1;

    // The most text a run may leave on the tape, all cells together, in
    // characters (UTF-16 units): some 1600 times what 10000 one-character
    // cells hold. A rule may write a symbol of any length; a tape past this
    // ends the run as an error, so that what comes after it (the result
    // line, SAVE, the window's boxes) never has to hold gigabytes.
    static constexpr qsizetype textLimit = qsizetype(16) * 1024 * 1024;

    static constexpr bool isValid(qint64 index) { return index >= firstCell && index <= lastCell; }

    Tape() = default;
    // A tape that takes over another's cells counts them all as written.
    Tape(const Tape &other)
        : cells_(other.cells_), rest_(other.rest_), writtenAll_(true), revision_(other.revision_),
          changed_(other.changed_)
    {
    }
    Tape &operator=(const Tape &other);

    // The cell at index; throws Failure when index lies outside 0..10000.
    const QString &operator[](qint64 index) const
    {
        if (!isValid(index))
            outside(index);
        if (cells_.empty())
            return index == firstCell ? noText() : rest_;
        return cells_[std::size_t(index)];
    }
    // Writes the cell at index; throws Failure outside 0..10000. Writing the
    // text a cell already holds changes nothing and is not logged.
    void set(qint64 index, const QString &text);

    // Every cell, index 0..10000, for reading the tape whole.
    const std::vector<QString> &cells() const
    {
        makeWhole();
        return cells_;
    }

    // The length of all the cells' texts together, cell 0 included.
    qsizetype textLength() const;

    // Sets cells 1..10000 (not cell 0) to text.
    void fill(const QString &text);

    // The cells written since clearWriteLog(), in order of writing, a cell
    // perhaps more than once; meaningful only when !writtenAll(), which
    // holds after fill(), a copy, or more writes than the log keeps.
    const std::vector<int> &writeLog() const { return written_; }
    bool writtenAll() const { return writtenAll_; }
    void clearWriteLog();

    // A number for the cells as they are now: it changes whenever a cell's
    // text changes and no other tape (a copy aside) ever has it, so a run
    // can keep its symbol numbers of the tape while the number holds.
    quint64 revision() const;

    // The same cells; the write logs do not count.
    friend bool operator==(const Tape &a, const Tape &b)
    {
        if (a.cells_.empty() && b.cells_.empty())
            return a.rest_ == b.rest_;
        return a.cells() == b.cells();
    }

private:
    [[noreturn]] static void outside(qint64 index);

    // Gives every cell its own place in cells_, from rest_.
    void makeWhole() const;
    static const QString &noText();

    // Beyond this many writes the log gives up and names the whole tape.
    static constexpr std::size_t writeLogLimit = 4096;

    // The cell texts, index 0..10000; empty while cell 0 holds no text and
    // cells 1..10000 all hold rest_ (a fresh or just filled tape: the
    // start-up's). One cell written, or the tape read whole, gives each
    // cell its place. Like revision(), that happens in a const function: a
    // tape is read on one thread at a time.
    mutable std::vector<QString> cells_;
    QString rest_;
    std::vector<int> written_;     // cells written since the log was cleared
    bool writtenAll_ = true;       // nothing is known of what was written: a fresh tape
    mutable quint64 revision_ = 0; // the number revision() last gave
    mutable bool changed_ = true;  // a cell changed since: the next revision() takes a new number
};

} // namespace zelvo
