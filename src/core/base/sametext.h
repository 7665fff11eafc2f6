#pragma once

#include <QString>

namespace zelvo {

// Equal texts. A text copied from another shares its characters with it, so
// an unchanged cell or slot compares by address and stops there.
inline bool sameText(const QString &a, const QString &b)
{
    if (a.size() != b.size())
        return false;
    if (a.constData() == b.constData())
        return true;
    // Most cells hold one character: compared here, without a call.
    if (a.size() == 1)
        return a.front() == b.front();
    return a == b;
}

} // namespace zelvo
