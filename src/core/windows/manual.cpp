#include "windows/manual.h"

namespace zelvo {

QString contactAddress()
{
    return QStringLiteral(ZELVO_CONTACT);
}

QString manualText()
{
    return QString();
}

} // namespace zelvo
