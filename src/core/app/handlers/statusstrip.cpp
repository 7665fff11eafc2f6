#include "app/form1.h"
#include "status/statusstrip.h"

#include <QLocale>

namespace zelvo {

// The status strip's 100 ms tick: the splash tag, the lamps beside the head,
// the chaser column, the time of use, the clock, the date and the
// connection lamp, in this order. It touches none of the machine's boxes.
void Form1::Timer1_Timer()
{
    hangSplashTag(Form3, Left, Top);

    // The lamps take the phase on entry, the chaser the next one.
    const std::array<Colour, 2> lamps = headLamps(animationTick);
    Shape3[0] = lamps[0];
    Shape3[1] = lamps[1];
    animationTick = nextTick(animationTick);
    stepChaser(animationTick, chaserIndex, Shape4);

    // Time of use, from the moment of start-up. It is measured as elapsed
    // time, not as a difference of two times of day, so it keeps growing
    // past midnight.
    const QDateTime now = environment_.now ? environment_.now() : QDateTime::currentDateTimeUtc();
    const qint64 moment = now.toMSecsSinceEpoch();
    Label4 = timeOfUse(moment - startMoment.toMSecsSinceEpoch());

    // The clock and the date show local time. Its offset from UTC is read
    // once a second (a zone changes its offset only on a whole second);
    // in between, local time is the moment moved by that offset.
    constexpr qint64 msPerDay = 24 * 3600 * 1000;
    // Whole units counted down from the epoch, before 1970 too.
    const auto floorDivide = [](qint64 a, qint64 b) { return a / b - (a % b < 0 ? 1 : 0); };
    const qint64 second = floorDivide(moment, 1000);
    if (second != zoneSecond_) {
        zoneSecond_ = second;
        zoneOffsetMs_ = qint64(now.toLocalTime().offsetFromUtc()) * 1000;
    }
    const qint64 local = moment + zoneOffsetMs_;
    const qint64 day = floorDivide(local, msPerDay);
    const QLocale locale = QLocale::system();
    Label5 = clockText(locale, QTime::fromMSecsSinceStartOfDay(int(local - day * msPerDay)));
    Label6 = dateText(locale, QDate::fromJulianDay(QDate(1970, 1, 1).toJulianDay() + day));

    const bool connected = environment_.connectionProbe && environment_.connectionProbe();
    Label7 = connectionLamp(connected);
    Label8 = connectionText(connected);
}

} // namespace zelvo
