#include "tape/tape.h"

#include "app/failure.h"

namespace zelvo {

namespace {
void check(qint64 index)
{
    if (!Tape::isValid(index))
        throw Failure("cell index outside the tape: " + std::to_string(index));
}
} // namespace

QString &Tape::operator[](qint64 index)
{
    check(index);
    return cells_[std::size_t(index)];
}

const QString &Tape::operator[](qint64 index) const
{
    check(index);
    return cells_[std::size_t(index)];
}

void Tape::fill(const QString &text)
{
    for (int cell = 1; cell <= lastCell; ++cell)
        cells_[std::size_t(cell)] = text;
}

} // namespace zelvo
