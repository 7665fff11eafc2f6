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
    const QDateTime now = environment_.now ? environment_.now() : QDateTime::currentDateTime();
    Label4 = timeOfUse(startMoment.msecsTo(now));

    const QLocale locale = QLocale::system();
    Label5 = clockText(locale, now.time());
    Label6 = dateText(locale, now.date());

    const bool connected = environment_.connectionProbe && environment_.connectionProbe();
    Label7 = connectionLamp(connected);
    Label8 = connectionText(connected);
}

} // namespace zelvo
