#include "tape/typedcells.h"

namespace zelvo {

std::bitset<33> typedNotStored(const Tape &tape, qint64 left, const std::array<QString, 33> &boxes)
{
    std::bitset<33> typed;
    for (std::size_t box = 0; box < boxes.size(); ++box) {
        const qint64 cell = left + qint64(box);
        if (Tape::isValid(cell) && boxes[box] != tape[cell])
            typed.set(box);
    }
    return typed;
}

} // namespace zelvo
