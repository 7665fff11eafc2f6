#pragma once

#include <QLocale>
#include <QString>

namespace zelvo {

// The format of the status strip's clock: the locale's long time format
// (hours, minutes and seconds) without the time zone.
QString clockFormat(const QLocale &locale);

} // namespace zelvo
