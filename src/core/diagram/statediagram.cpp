#include "diagram/statediagram.h"

#include "base/failure.h"
#include "base/numbers.h"
#include "machine/move.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace zelvo {

namespace {

// The figure's full turn. It is 6.28, not 2 pi: the gap between the last
// state circle and circle 1 is a little wider than the others.
constexpr double turn = 6.28;
// The state circles are placed while their angle stays at or below this
// bound less one step.
constexpr double lastAngle = 6.29;
constexpr double ringRadius = 1500;      // state circles and transition ends
constexpr double loopDistance = 1800;    // centre of a self-loop ring
constexpr double loopLabelDistance = 2000;
constexpr double stopDistance = 500;     // end of a stop spoke
constexpr double stateRadius = 250;
constexpr double loopRadius = 250;
constexpr double dotRadius = 30;
constexpr double stopRadius = 20;
constexpr double numberOffset = 100;     // state number printed up and left of the centre
constexpr double downShift = -130;       // transitions to a lower state run on a shifted ring

constexpr Colour stateOutline{50, 0, 0};
constexpr Colour loopOutline{200, 100, 0};
constexpr Colour upColour{150, 150, 200};
constexpr Colour downColour{150, 200, 150};

struct Point {
    double x;
    double y;
};

constexpr Point centre{2500, 2500};

// A coordinate as the picture box takes it: single precision.
double single(double value)
{
    if (!std::isfinite(value) || std::fabs(value) > 3.4e38)
        throw Failure("diagram coordinate out of range");
    return double(float(value));
}

// The number of a state name, as the boxes read numbers. A name beyond the
// largest number (a hexadecimal name of hundreds of digits) is an overflow.
double stateNumber(const QString &name)
{
    const double number = parseNumber(name);
    if (!std::isfinite(number))
        throw Failure("state number out of range: " + name.toStdString());
    return number;
}

QString label(const RuleTable &table, int i)
{
    return table.legge[i] + table.scrive[i] + table.va[i];
}

class Painter {
public:
    Painter(PictureBox &box, double rotation, double angleStep)
        : box_(box), rotation_(rotation), angleStep_(angleStep)
    {
    }

    // Angle of the state with number x.
    double theta(double x) const
    {
        const double angle = (x - 1) * angleStep_ + rotation_;
        if (!std::isfinite(angle))
            throw Failure("state angle out of range");
        return angle;
    }

    static Point at(double radius, double angle, Point around = centre)
    {
        return {around.x + radius * std::cos(angle), around.y + radius * std::sin(angle)};
    }

    void stopSpoke(double angle)
    {
        const Point from = at(ringRadius, angle);
        const Point to = at(stopDistance, angle);
        box_.line(single(from.x), single(from.y), single(to.x), single(to.y));
        box_.circle(single(to.x), single(to.y), stopRadius, colours::red);
        box_.print(QStringLiteral("stop"));
    }

    void selfLoop(double angle, const QString &text)
    {
        const Point ring = at(loopDistance, angle);
        const Point mark = at(loopLabelDistance, angle);
        box_.circle(single(ring.x), single(ring.y), loopRadius, loopOutline);
        box_.pset(single(mark.x), single(mark.y));
        box_.foreColor = colours::black;
        box_.print(text);
    }

    void transition(double s1, double s2, const QString &text)
    {
        Point around = centre;
        if (s1 > s2) {
            box_.foreColor = downColour;
            around = {centre.x + downShift, centre.y + downShift};
        } else {
            box_.foreColor = upColour;
        }
        const Point a = at(ringRadius, theta(s1), around);
        const Point b = at(ringRadius, theta(s2), around);
        box_.line(single(a.x), single(a.y), single(b.x), single(b.y));
        const Point dot{0.2 * a.x + 0.8 * b.x, 0.2 * a.y + 0.8 * b.y};
        box_.fillStyle = PictureBox::FillStyle::Solid;
        box_.circle(single(dot.x), single(dot.y), dotRadius, colours::blue);
        box_.foreColor = colours::black;
        box_.print(text);
    }

    void stateCircles()
    {
        // The same walk as stateCircleCount: the end and the step are taken
        // once and the angle grows by repeated addition.
        const double end = lastAngle - angleStep_;
        int number = 1;
        for (double a = 0; a <= end && number <= maxStateCircles; a += angleStep_) {
            box_.fillStyle = PictureBox::FillStyle::Solid;
            box_.fillColor = colours::red;
            const Point c = at(ringRadius, a + rotation_);
            box_.circle(single(c.x), single(c.y), stateRadius, stateOutline);
            box_.currentX = single(box_.currentX - numberOffset);
            box_.currentY = single(box_.currentY - numberOffset);
            box_.foreColor = colours::white;
            box_.print(signedNumber(number));
            ++number;
        }
    }

private:
    PictureBox &box_;
    double rotation_;
    double angleStep_;
};

} // namespace

int stateCircleCount(double angleStep, int limit)
{
    const double end = lastAngle - angleStep;
    int count = 0;
    for (double a = 0; a <= end && count <= limit; a += angleStep)
        ++count;
    return count;
}

void drawStateDiagram(PictureBox &box, const RuleTable &table, int n, int hscroll1)
{
    n = std::clamp(n, 0, RuleTable::slotCount - 1);
    const double rotation = hscroll1 / 100.0 * turn;

    double maxState = 1;
    for (int i = 1; i <= n; ++i)
        maxState = std::max(maxState, stateNumber(table.S1[i]));

    const double angleStep = turn / maxState;
    if (stateCircleCount(angleStep) > maxStateCircles)
        throw Failure("too many state circles");

    box.cls();
    box.fillStyle = PictureBox::FillStyle::Transparent;
    box.foreColor = colours::black;
    box.fillColor = colours::black;

    Painter painter(box, rotation, angleStep);
    for (int i = 1; i <= n; ++i) {
        const double s1 = stateNumber(table.S1[i]);
        // Any move that names stop gets the spoke, not only the Stop move.
        if (namesStop(table.va[i]))
            painter.stopSpoke(painter.theta(s1));
        box.fillStyle = PictureBox::FillStyle::Transparent;
        const QString &to = table.S2[i];
        if (to == table.S1[i]) {
            painter.selfLoop(painter.theta(s1), label(table, i));
        } else if (to != QStringLiteral("0") && !to.isEmpty()) {
            painter.transition(s1, stateNumber(to), label(table, i));
        }
    }
    painter.stateCircles();
}

} // namespace zelvo
