#include "machine/endwords.h"

namespace zelvo {

QString endWord(RunEnd end)
{
    switch (end) {
    case RunEnd::Finished:
        return QStringLiteral("FINITO");
    case RunEnd::EmptyState:
        return QStringLiteral("STATO VUOTO");
    case RunEnd::EmptyTable:
        return QStringLiteral("Tabella vuota");
    case RunEnd::Loop:
        return QStringLiteral("CICLO");
    case RunEnd::Stopped:
    case RunEnd::BadTable:
    case RunEnd::FailedLeft:
    case RunEnd::FailedRight:
    case RunEnd::TapeTooLong:
        break;
    }
    return {};
}

} // namespace zelvo
