#include "tape/typedcells.h"

#include "app/form1.h"

namespace zelvo {

std::bitset<33> typedNotStored(const Form1 &form)
{
    static_assert(Form1::cellBoxes == 33);
    std::bitset<33> typed;
    const qint64 left = form.position().left;
    for (int box = 0; box < Form1::cellBoxes; ++box) {
        const qint64 cell = left + box;
        if (Tape::isValid(cell) && form.Text1[std::size_t(box)] != form.tape[cell])
            typed.set(std::size_t(box));
    }
    return typed;
}

} // namespace zelvo
