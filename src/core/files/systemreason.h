#pragma once

#include <QString>

namespace zelvo {

// The system's usual reasons for a failed file operation, as the C library
// words them in English (under the C locale of servers and containers), in
// Italian; any other text comes back as it was. Every occurrence in a
// message is turned, so a whole line can be passed.
QString italianSystemReasons(const QString &message);

} // namespace zelvo
