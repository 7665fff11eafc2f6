#include "app/form1.h"
#include "base/numbers.h"
#include "status/statusstrip.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace zelvo {

namespace {

constexpr int tagLeftOffset = 1190;   // the splash tag hangs this far left of the main window
constexpr int tagTopOffset = 200;     // and this far below its top edge
constexpr qint16 lastTick = 63;       // animationTick runs 1..63
constexpr Colour lampConnected{155, 0, 0};
constexpr Colour lampDisconnected{0, 0, 155};

// Time of use as hours, minutes and seconds, each with a sign position:
// " 0: 1: 5".
QString timeOfUse(qint64 elapsedMilliseconds)
{
    // Rounded once to whole seconds (a half to the even neighbour), so the
    // three numbers always agree: 59.6 s reads 0, 1, 0, never 0, 0, 0.
    // The hours start again from 0 after a whole day of use.
    const qint64 seconds = std::max<qint64>(0, roundHalfEven(double(elapsedMilliseconds) / 1000.0));
    const qint64 hours = seconds / 3600 % 24;
    const qint64 minutes = seconds / 60 % 60;
    return signedNumber(double(hours)) + u':' + signedNumber(double(minutes)) + u':'
        + signedNumber(double(seconds % 60));
}

} // namespace

void hangSplashTag(Form1 &form)
{
    form.Form3.Left = form.Left - tagLeftOffset;
    form.Form3.Top = form.Top + tagTopOffset;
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

// The status strip's 100 ms tick: the splash tag, the lamps beside the head,
// the chaser column, the time of use, the clock, the date and the
// connection lamp, in this order. It touches none of the machine's boxes.
void Form1::Timer1_Timer()
{
    hangSplashTag(*this);

    // Lamp colours from the phase on entry: x runs 0.1 .. 6.3 radians.
    const double x = double(float(animationTick)) / 10.0;
    const int a = int(std::floor(127.0 * std::sin(x) + 127.0));
    const int b = int(std::floor(256.0 - (127.0 * std::cos(x) + 127.0)));
    Shape3[0] = Colour{a, b, 0};
    Shape3[1] = Colour{b, a, 0};

    ++animationTick;
    if (animationTick > lastTick)
        animationTick = 1;

    // Every third tick the red square moves one place down the column.
    if (animationTick % 3 == 1) {
        Shape4.fill(colours::black);
        if (chaserIndex >= 0 && chaserIndex < chaserSquares)
            Shape4[std::size_t(chaserIndex)] = colours::red;
        ++chaserIndex;
        if (chaserIndex > chaserSquares - 1)
            chaserIndex = 0;
    }

    // Time of use, from the moment of start-up. It is measured as elapsed
    // time, not as a difference of two times of day, so it keeps growing
    // past midnight.
    const QDateTime now = environment_.now ? environment_.now() : QDateTime::currentDateTime();
    Label4 = timeOfUse(startMoment.msecsTo(now));

    const QLocale locale = QLocale::system();
    Label5 = locale.toString(now.time(), clockFormat(locale));
    Label6 = locale.toString(now.date(), QLocale::ShortFormat);

    const bool connected = environment_.connectionProbe && environment_.connectionProbe();
    Label7 = connected ? lampConnected : lampDisconnected;
    Label8 = connected ? QStringLiteral("Connesso") : QStringLiteral("Non connesso");
}

} // namespace zelvo
