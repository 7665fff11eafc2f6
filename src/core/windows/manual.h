#pragma once

#include <QString>

namespace zelvo {

// The maker group's name, shown by the author window and the splash tag.
inline const QString makerName = QStringLiteral("Kertho");

// The contact address of the author window, a setting of the build.
QString contactAddress();

// The Italian user's guide shown by the manual window: sections separated
// by rows of hyphens, lines ended by CR LF.
QString manualText();

} // namespace zelvo
