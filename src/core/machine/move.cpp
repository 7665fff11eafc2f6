/*
 * Maps a move text to its Move by exact match, and tests whether any text contains "stop".
 */
#include "machine/move.h"

namespace zelvo {

Move moveOf(QStringView va)
{
    if (va == u"d")
        return Move::Right;
    if (va == u"s")
        return Move::Left;
    if (va == u"stop")
        return Move::Stop;
    return Move::Other;
}

bool namesStop(QStringView va)
{
    return va.contains(u"stop");
}

} // namespace zelvo
