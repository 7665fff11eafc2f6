#include "tape/tape.h"

#include "base/failure.h"
#include "base/sametext.h"

#include <atomic>

namespace zelvo {

void Tape::outside(qint64 index)
{
    throw Failure("cell index outside the tape: " + std::to_string(index));
}

Tape &Tape::operator=(const Tape &other)
{
    cells_ = other.cells_;
    rest_ = other.rest_;
    written_.clear();
    writtenAll_ = true;
    revision_ = other.revision_;
    changed_ = other.changed_;
    return *this;
}

void Tape::set(qint64 index, const QString &text)
{
    const QString &current = (*this)[index];
    // An empty text and no text at all are different cells (cell 0 starts
    // with none), so a write that changes only that is a change.
    if (current.isNull() == text.isNull() && sameText(current, text))
        return;
    makeWhole();
    cells_[std::size_t(index)] = text;
    changed_ = true;
    if (writtenAll_)
        return;
    if (written_.size() == writeLogLimit) {
        writtenAll_ = true;
        written_.clear();
        return;
    }
    written_.push_back(int(index));
}

qsizetype Tape::textLength() const
{
    if (cells_.empty())
        return qsizetype(lastCell) * rest_.size();
    qsizetype length = 0;
    for (const QString &cell : cells_)
        length += cell.size();
    return length;
}

void Tape::fill(const QString &text)
{
    if (cells_.empty()) {
        rest_ = text;
    } else {
        for (int cell = 1; cell <= lastCell; ++cell)
            cells_[std::size_t(cell)] = text;
    }
    changed_ = true;
    written_.clear();
    writtenAll_ = true;
}

const QString &Tape::noText()
{
    static const QString none;
    return none;
}

void Tape::makeWhole() const
{
    if (!cells_.empty())
        return;
    cells_.assign(std::size_t(cellCount), rest_);
    cells_.front() = QString();
}

quint64 Tape::revision() const
{
    static std::atomic<quint64> last{0};
    if (changed_) {
        revision_ = ++last;
        changed_ = false;
    }
    return revision_;
}

void Tape::clearWriteLog()
{
    written_.clear();
    writtenAll_ = false;
}

} // namespace zelvo
