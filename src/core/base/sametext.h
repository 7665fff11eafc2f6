#pragma once

#include <QString>

namespace zelvo {

// Equal texts. A text copied from another shares its characters with it, so
// an unchanged cell or slot compares by address and stops there.
inline bool sameText(const QString &a, const QString &b)
{
    return (a.size() == b.size() && a.constData() == b.constData()) || a == b;
}

} // namespace zelvo
