#include "status/statusstrip.h"

#include "base/numbers.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace zelvo {

namespace {

constexpr int tagLeftOffset = 1190;   // the splash tag hangs this far left of the main window
constexpr int tagTopOffset = 200;     // and this far below its top edge
constexpr qint16 lastTick = 63;       // the phase runs 1..63
constexpr Colour lampConnected{155, 0, 0};
constexpr Colour lampDisconnected{0, 0, 155};

} // namespace

void hangSplashTag(AuxWindow &tag, int mainLeft, int mainTop)
{
    tag.Left = mainLeft - tagLeftOffset;
    tag.Top = mainTop + tagTopOffset;
}

std::array<Colour, 2> headLamps(qint16 tick)
{
    // x runs 0.1 .. 6.3 radians.
    const double x = double(float(tick)) / 10.0;
    const int a = int(std::floor(127.0 * std::sin(x) + 127.0));
    const int b = int(std::floor(256.0 - (127.0 * std::cos(x) + 127.0)));
    return {Colour{a, b, 0}, Colour{b, a, 0}};
}

qint16 nextTick(qint16 tick)
{
    ++tick;
    return tick > lastTick ? qint16(1) : tick;
}

void stepChaser(qint16 tick, qint16 &index, std::span<Colour> squares)
{
    if (tick % 3 != 1)
        return;
    std::fill(squares.begin(), squares.end(), colours::black);
    const qint64 count = qint64(squares.size());
    if (index >= 0 && index < count)
        squares[std::size_t(index)] = colours::red;
    ++index;
    if (index > count - 1)
        index = 0;
}

// The tick comes ten times a second and its texts change once a second at
// most: each is made again only when what it shows changes, and the last
// one made is kept with what it was made from.

QString timeOfUse(qint64 elapsedMilliseconds)
{
    // Rounded once to whole seconds (a half to the even neighbour), so the
    // three numbers always agree: 59.6 s reads 0, 1, 0, never 0, 0, 0.
    // The hours start again from 0 after a whole day of use.
    const qint64 seconds = std::max<qint64>(0, roundHalfEven(double(elapsedMilliseconds) / 1000.0));
    thread_local qint64 madeFor = -1;
    thread_local QString made;
    if (seconds != madeFor) {
        const qint64 hours = seconds / 3600 % 24;
        const qint64 minutes = seconds / 60 % 60;
        made = signedNumber(double(hours)) + u':' + signedNumber(double(minutes)) + u':'
            + signedNumber(double(seconds % 60));
        madeFor = seconds;
    }
    return made;
}

QString clockText(const QLocale &locale, QTime time)
{
    struct Made {
        QLocale locale;
        QString format;
        QTime time;
        QString text;
    };
    thread_local std::optional<Made> made;
    if (!made || made->locale != locale)
        made = Made{locale, clockFormat(locale), QTime(), QString()};
    // The format shows whole seconds unless it asks for milliseconds.
    const QTime shown = made->format.contains(u'z') ? time : QTime(time.hour(), time.minute(), time.second());
    if (shown != made->time || made->text.isNull()) {
        made->text = locale.toString(shown, made->format);
        made->time = shown;
    }
    return made->text;
}

QString dateText(const QLocale &locale, QDate date)
{
    struct Made {
        QLocale locale;
        QDate date;
        QString text;
    };
    thread_local std::optional<Made> made;
    if (!made || made->locale != locale || made->date != date)
        made = Made{locale, date, locale.toString(date, QLocale::ShortFormat)};
    return made->text;
}

QString clockFormat(const QLocale &locale)
{
    // The long time format carries the seconds, which the clock should show,
    // but also the time zone ("t"), which does not fit the label: drop every
    // unquoted "t" together with the blanks before it.
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString result;
    result.reserve(format.size());
    bool quoted = false;
    for (const QChar c : format) {
        if (c == u'\'')
            quoted = !quoted;
        if (!quoted && c == u't') {
            while (result.endsWith(u' ') || result.endsWith(QChar(0x00A0)) || result.endsWith(QChar(0x202F)))
                result.chop(1);
            continue;
        }
        result += c;
    }
    return result.trimmed();
}

Colour connectionLamp(bool connected)
{
    return connected ? lampConnected : lampDisconnected;
}

QString connectionText(bool connected)
{
    return connected ? QStringLiteral("Connesso") : QStringLiteral("Non connesso");
}

} // namespace zelvo
