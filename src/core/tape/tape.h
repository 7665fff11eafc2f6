#pragma once

#include <QString>

#include <vector>

namespace zelvo {

// The machine's tape: cell texts numbered 0 to 10000. Cells 1..10000 start
// as "0" at start-up; cell 0 starts empty and nothing initialises it.
class Tape {
public:
    static constexpr int firstCell = 0;
    static constexpr int lastCell = 10000;
    static constexpr int cellCount = lastCell + 1;

    static constexpr bool isValid(qint64 index) { return index >= firstCell && index <= lastCell; }

    // The cell at index; throws Failure when index lies outside 0..10000.
    QString &operator[](qint64 index);
    const QString &operator[](qint64 index) const;

    // Every cell, index 0..10000, for reading the tape whole.
    const std::vector<QString> &cells() const { return cells_; }

    // Sets cells 1..10000 (not cell 0) to text.
    void fill(const QString &text);

    friend bool operator==(const Tape &, const Tape &) = default;

private:
    std::vector<QString> cells_ = std::vector<QString>(cellCount);  // cell texts, index 0..10000
};

} // namespace zelvo
