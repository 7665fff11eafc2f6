#include "app/form1.h"
#include "diagram/statediagram.h"
#include "fakeui.h"

#include <QDir>
#include <QTest>

#include <cmath>

using namespace zelvo;
using zelvo::test::FakeUi;

Q_DECLARE_METATYPE(zelvo::DrawItem)
Q_DECLARE_METATYPE(QList<zelvo::DrawItem>)

namespace {

constexpr Colour black = colours::black;
constexpr Colour white = colours::white;
constexpr Colour red = colours::red;
constexpr Colour blue = colours::blue;
constexpr Colour darkRed{50, 0, 0};       // state circle outline
constexpr Colour orange{200, 100, 0};     // self-loop ring
constexpr Colour violet{150, 150, 200};   // transition to a higher state
constexpr Colour green{150, 200, 150};    // transition to a lower state

DrawItem line(double x1, double y1, double x2, double y2, Colour colour)
{
    DrawItem item;
    item.kind = DrawItem::Kind::Line;
    item.from = {x1, y1};
    item.to = {x2, y2};
    item.colour = colour;
    return item;
}

DrawItem circle(double x, double y, double radius, Colour outline, bool filled = false,
                Colour fill = black)
{
    DrawItem item;
    item.kind = DrawItem::Kind::Circle;
    item.from = {x, y};
    item.radius = radius;
    item.colour = outline;
    item.filled = filled;
    item.fill = fill;
    return item;
}

DrawItem point(double x, double y, Colour colour)
{
    DrawItem item;
    item.kind = DrawItem::Kind::Point;
    item.from = {x, y};
    item.colour = colour;
    return item;
}

DrawItem text(double x, double y, const QString &content, Colour colour)
{
    DrawItem item;
    item.kind = DrawItem::Kind::Text;
    item.from = {x, y};
    item.text = content;
    item.colour = colour;
    return item;
}

QString describe(const DrawItem &item)
{
    static const char *kinds[] = {"line", "circle", "point", "text"};
    return QStringLiteral("%1 (%2, %3)-(%4, %5) r %6 colour %7 filled %8 fill %9 \"%10\"")
        .arg(QLatin1String(kinds[int(item.kind)]))
        .arg(item.from.x()).arg(item.from.y()).arg(item.to.x()).arg(item.to.y())
        .arg(item.radius).arg(item.colour.value()).arg(item.filled).arg(item.fill.value())
        .arg(item.text);
}

bool near(QPointF a, QPointF b)
{
    return std::fabs(a.x() - b.x()) <= 1.0 && std::fabs(a.y() - b.y()) <= 1.0;
}

// Places within one twip, everything else exactly; the inside colour only
// where the circle is filled.
bool matches(const DrawItem &actual, const DrawItem &expected)
{
    return actual.kind == expected.kind && near(actual.from, expected.from)
        && near(actual.to, expected.to) && actual.radius == expected.radius
        && actual.colour == expected.colour && actual.filled == expected.filled
        && (!expected.filled || actual.fill == expected.fill) && actual.text == expected.text;
}

QString compareLists(const QList<DrawItem> &actual, const QList<DrawItem> &expected)
{
    for (qsizetype i = 0; i < std::min(actual.size(), expected.size()); ++i) {
        if (!matches(actual[i], expected[i]))
            return QStringLiteral("item %1 is %2, expected %3")
                .arg(i).arg(describe(actual[i]), describe(expected[i]));
    }
    if (actual.size() != expected.size())
        return QStringLiteral("%1 items, expected %2").arg(actual.size()).arg(expected.size());
    return {};
}

bool isStateCircle(const DrawItem &item)
{
    return item.kind == DrawItem::Kind::Circle && item.radius == 250 && item.colour == darkRed
        && item.filled && item.fill == red;
}

const QString workedExample = QStringLiteral("1,0,0,d,2\r\n2,1,1,s,1\r\n2,0,0,stop\r\nfine");

const QList<DrawItem> workedExampleFigure = {
    line(3997.04, 2594.14, 1002.81, 2408.25, violet),
    circle(1601.66, 2445.42, 30, blue, true, black),
    text(1601.66, 2445.42, "00d", black),
    line(872.81, 2278.25, 3867.04, 2464.14, green),
    circle(3268.20, 2426.96, 30, blue, true, black),
    text(3268.20, 2426.96, "11s", black),
    line(1002.81, 2408.25, 2000.94, 2469.42, black),
    circle(2000.94, 2469.42, 20, red, true, black),
    text(2000.94, 2469.42, "stop", black),
    circle(3997.04, 2594.14, 250, darkRed, true, red),
    text(3897.04, 2494.14, " 1", white),
    circle(1002.81, 2408.25, 250, darkRed, true, red),
    text(902.81, 2308.25, " 2", white),
};

// A drawing that no press makes, to see whether a press cleared the box.
const QList<DrawItem> earlierDrawing = {text(0, 0, "VIEW", black)};

} // namespace

class TestDiagram : public QObject {
    Q_OBJECT

private slots:

    // Every figure as a whole display list, in drawing order.
    void press_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("scroll");
        QTest::addColumn<QString>("information");
        QTest::addColumn<QList<DrawItem>>("figure");

        QTest::newRow("worked example") << workedExample << 1 << "" << workedExampleFigure;
        QTest::newRow("worked example, outside the code page below fine")
            << workedExample + QStringLiteral("\r\nnota: \u4E2D") << 1 << "" << workedExampleFigure;

        const QList<DrawItem> circleOne = {
            circle(3997.04, 2594.14, 250, darkRed, true, red),
            text(3897.04, 2494.14, " 1", white),
        };
        QTest::newRow("empty table") << "" << 1 << "Tabella vuota" << circleOne;
        QTest::newRow("eight characters") << "a,b,c,d," << 1 << "Tabella vuota" << circleOne;
        QTest::newRow("first line holds fine") << "fine\r\n1,0,0,d,2\r\n2,0,0,d,1" << 1 << ""
                                               << circleOne;
        QTest::newRow("scroll at 50") << "" << 50 << "Tabella vuota"
                                      << QList<DrawItem>{
                                             circle(1000.00, 2502.39, 250, darkRed, true, red),
                                             text(900.00, 2402.39, " 1", white),
                                         };
        QTest::newRow("scroll at 100")
            << "1,0,0,d,2\r\n2,1,1,s,1\r\nfine" << 100 << ""
            << QList<DrawItem>{
                   line(3999.99, 2495.22, 1000.02, 2507.17, violet),
                   circle(1600.01, 2504.78, 30, blue, true, black),
                   text(1600.01, 2504.78, "00d", black),
                   line(870.02, 2377.17, 3869.99, 2365.22, green),
                   circle(3270.00, 2367.61, 30, blue, true, black),
                   text(3270.00, 2367.61, "11s", black),
                   circle(3999.99, 2495.22, 250, darkRed, true, red),
                   text(3899.99, 2395.22, " 1", white),
                   circle(1000.02, 2507.17, 250, darkRed, true, red),
                   text(900.02, 2407.17, " 2", white),
               };
        QTest::newRow("only non-numeric states")
            << "q0,0,1,d,q1\r\nq1,1,1,d,q1\r\nfine" << 1 << ""
            << QList<DrawItem>{
                   line(3996.74, 2598.91, 3996.74, 2598.91, violet),
                   circle(3996.74, 2598.91, 30, blue, true, black),
                   text(3996.74, 2598.91, "01d", black),
                   circle(4296.08, 2618.69, 250, orange),
                   point(4495.65, 2631.87, black),
                   text(4495.65, 2631.87, "11d", black),
                   circle(3997.04, 2594.14, 250, darkRed, true, red),
                   text(3897.04, 2494.14, " 1", white),
               };
        QTest::newRow("next state 0 draws no line, 0 to 0 loops")
            << "1,0,0,d,0\r\n0,1,1,s,0\r\nfine" << 1 << ""
            << QList<DrawItem>{
                   circle(4296.08, 2618.69, 250, orange),
                   point(4495.65, 2631.87, black),
                   text(4495.65, 2631.87, "11s", black),
                   circle(3997.04, 2594.14, 250, darkRed, true, red),
                   text(3897.04, 2494.14, " 1", white),
               };
        QTest::newRow("states 1 and 01 are no loop")
            << "1,0,0,d,01\r\nfine" << 1 << ""
            << QList<DrawItem>{
                   line(3997.04, 2594.14, 3997.04, 2594.14, violet),
                   circle(3997.04, 2594.14, 30, blue, true, black),
                   text(3997.04, 2594.14, "00d", black),
                   circle(3997.04, 2594.14, 250, darkRed, true, red),
                   text(3897.04, 2494.14, " 1", white),
               };
        QTest::newRow("target with no circle of its own")
            << "1,0,0,d,2\r\n2,0,0,d,3\r\nfine" << 1 << ""
            << QList<DrawItem>{
                   line(3997.04, 2594.14, 1002.81, 2408.25, violet),
                   circle(1601.66, 2445.42, 30, blue, true, black),
                   text(1601.66, 2445.42, "00d", black),
                   line(1002.81, 2408.25, 3997.34, 2589.37, violet),
                   circle(3398.43, 2553.14, 30, blue, true, black),
                   text(3398.43, 2553.14, "00d", black),
                   circle(3997.04, 2594.14, 250, darkRed, true, red),
                   text(3897.04, 2494.14, " 1", white),
                   circle(1002.81, 2408.25, 250, darkRed, true, red),
                   text(902.81, 2308.25, " 2", white),
               };
        QTest::newRow("stop rule first: ring not filled")
            << "2,0,0,stop\r\n1,0,0,d,2\r\nfine" << 1 << ""
            << QList<DrawItem>{
                   line(1002.81, 2408.25, 2000.94, 2469.42, black),
                   circle(2000.94, 2469.42, 20, red, false),
                   text(2000.94, 2469.42, "stop", black),
                   line(3997.04, 2594.14, 1002.81, 2408.25, violet),
                   circle(1601.66, 2445.42, 30, blue, true, black),
                   text(1601.66, 2445.42, "00d", black),
                   circle(3997.04, 2594.14, 250, darkRed, true, red),
                   text(3897.04, 2494.14, " 1", white),
                   circle(1002.81, 2408.25, 250, darkRed, true, red),
                   text(902.81, 2308.25, " 2", white),
               };
        QTest::newRow("move nostop: spoke and loop; Stop: no spoke")
            << "1,0,0,nostop,1\r\n1,1,1,Stop,2\r\nfine" << 1 << ""
            << QList<DrawItem>{
                   line(3997.04, 2594.14, 2999.01, 2531.38, black),
                   circle(2999.01, 2531.38, 20, red, false),
                   text(2999.01, 2531.38, "stop", black),
                   circle(4296.45, 2612.97, 250, orange),
                   point(4496.06, 2625.52, black),
                   text(4496.06, 2625.52, "00nostop", black),
                   line(3997.04, 2594.14, 3997.34, 2589.37, violet),
                   circle(3997.28, 2590.32, 30, blue, true, black),
                   text(3997.28, 2590.32, "11Stop", black),
                   circle(3997.04, 2594.14, 250, darkRed, true, red),
                   text(3897.04, 2494.14, " 1", white),
               };
    }
    void press()
    {
        QFETCH(QString, table);
        QFETCH(int, scroll);
        QFETCH(QString, information);
        QFETCH(QList<DrawItem>, figure);

        FakeUi ui;
        Form1 form(ui);
        form.Form_Load();
        form.Picture1.print(QStringLiteral("VIEW"));
        form.Text5 = QStringLiteral("FINITO");
        form.Text2 = table;
        form.HScroll1 = scroll;

        form.Command6_Click();

        QVERIFY(ui.messages.isEmpty());
        QCOMPARE(form.Picture1.picture, PictureBox::Picture::None);
        QCOMPARE(form.Text5, information);
        const QString difference = compareLists(form.Picture1.items(), figure);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // The drawing state a press leaves behind (white text, solid red fill)
    // must not reach the next press.
    void secondPressDrawsTheSame_data()
    {
        QTest::addColumn<QString>("table");
        QTest::newRow("worked example") << workedExample;
        QTest::newRow("stop rule first") << "2,0,0,stop\r\n1,0,0,d,2\r\n2,1,1,s,1\r\nfine";
    }
    void secondPressDrawsTheSame()
    {
        QFETCH(QString, table);
        FakeUi ui;
        Form1 form(ui);
        form.Text2 = table;
        form.Command6_Click();
        const QList<DrawItem> first = form.Picture1.items();
        form.Command6_Click();
        QCOMPARE(form.Picture1.items(), first);
        QVERIFY(ui.messages.isEmpty());
        QCOMPARE(first.size(), 13);
    }

    // Slots of a longer earlier table stay in the rule table but are not drawn.
    void shorterTableDrawsOnlyItsRules()
    {
        FakeUi ui;
        Form1 form(ui);
        form.Text2 = workedExample;
        form.Command6_Click();
        form.Text2 = QStringLiteral("1,0,0,d,1\r\nfine");
        form.Command6_Click();
        const QList<DrawItem> figure = {
            circle(4296.45, 2612.97, 250, orange),
            point(4496.06, 2625.52, black),
            text(4496.06, 2625.52, "00d", black),
            circle(3997.04, 2594.14, 250, darkRed, true, red),
            text(3897.04, 2494.14, " 1", white),
        };
        const QString difference = compareLists(form.Picture1.items(), figure);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // The circles are counted by repeated addition of the angle step up to
    // 6.29 less a step: one too many from 628 on, one too few for a
    // fractional largest state.
    void stateCircles_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("circles");
        QTest::newRow("5") << "5" << 5;
        QTest::newRow("627") << "627" << 627;
        QTest::newRow("628") << "628" << 629;
        QTest::newRow("1000") << "1000" << 1001;
        QTest::newRow("2.5") << "2.5" << 2;
        QTest::newRow("largest the counter numbers") << "32715" << 32767;
    }
    void stateCircles()
    {
        QFETCH(QString, state);
        QFETCH(int, circles);
        FakeUi ui;
        Form1 form(ui);
        form.Text2 = QStringLiteral("1,0,0,d,1\r\n%1,0,0,stop\r\nfine").arg(state);
        form.Command6_Click();
        QVERIFY(ui.messages.isEmpty());

        int count = 0;
        const QList<DrawItem> &items = form.Picture1.items();
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (!isStateCircle(items[i]))
                continue;
            ++count;
            // Each circle carries its number, printed in white just after it.
            QVERIFY(i + 1 < items.size());
            QCOMPARE(items[i + 1].text, QStringLiteral(" %1").arg(count));
            QCOMPARE(items[i + 1].colour, white);
            QCOMPARE(items[i + 1].from, items[i].from - QPointF(100, 100));
        }
        QCOMPARE(count, circles);
        // The circles come last, after the loop and the stop spoke.
        QCOMPARE(items.size(), 6 + 2 * circles);
        QVERIFY(isStateCircle(items[6]));
    }

    // A failing press shows the error box once and stops where it failed:
    // before the clear for the parse, an absurd current state or too many
    // circles; in the middle of the figure for a target state whose angle
    // overflows.
    void failure_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QList<DrawItem>>("left");

        const QList<DrawItem> firstRule = {
            line(3997.04, 2594.14, 1002.81, 2408.25, violet),
            circle(1601.66, 2445.42, 30, blue, true, black),
            text(1601.66, 2445.42, "00d", black),
        };
        QTest::newRow("move stop with a trailing blank") << "1,0,0,stop \r\nfine" << earlierDrawing;
        QTest::newRow("line with two commas") << "1,0,0,d,2\r\n2,0\r\nfine" << earlierDrawing;
        QTest::newRow("empty last line") << "1,0,0,d,2\r\n" << earlierDrawing;
        QTest::newRow("one circle too many") << "1,0,0,d,1\r\n32716,0,0,d,1\r\nfine"
                                             << earlierDrawing;
        QTest::newRow("absurd state number") << "1e300,0,0,d,1\r\nfine" << earlierDrawing;
        // 300 hexadecimal digits make a number beyond the largest double.
        const QString tooLarge = QStringLiteral("&H") + QString(300, u'F');
        QTest::newRow("current state too large for a number")
            << tooLarge + QStringLiteral(",0,0,d,1\r\nfine") << earlierDrawing;
        QTest::newRow("target too large for a number")
            << QStringLiteral("1,0,0,d,2\r\n2,0,0,d,") + tooLarge + QStringLiteral("\r\nfine")
            << firstRule;
        QTest::newRow("target angle overflows") << "1,0,0,d,2\r\n2,0,0,d,1e308\r\nfine"
                                                << firstRule;
    }
    void failure()
    {
        QFETCH(QString, table);
        QFETCH(QList<DrawItem>, left);

        FakeUi ui;
        Form1 form(ui);
        form.Form_Load();
        form.Picture1.print(QStringLiteral("VIEW"));
        form.Text5 = QStringLiteral("FINITO");
        form.Text2 = table;

        form.Command6_Click();

        QCOMPARE(ui.messages.size(), 1);
        QCOMPARE(ui.messages[0].prompt, errorPrompt);
        QCOMPARE(ui.messages[0].title, errorTitle);
        QCOMPARE(ui.messages[0].buttons, Ui::Buttons::Ok);
        QCOMPARE(form.Picture1.picture, PictureBox::Picture::None);
        QCOMPARE(form.Text5, QString());
        const QString difference = compareLists(form.Picture1.items(), left);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // The count the guard relies on, for steps far beyond what a press
    // accepts: it stops one past the limit instead of walking on.
    void circleCountStopsPastTheLimit_data()
    {
        QTest::addColumn<double>("angleStep");
        QTest::addColumn<int>("count");
        QTest::newRow("one turn") << 6.28 << 1;
        QTest::newRow("just past the limit") << 6.28 / 32716 << 32768;
        QTest::newRow("tiny step") << 6.28 / 1e300 << 32768;
        QTest::newRow("zero step") << 0.0 << 32768;
    }
    void circleCountStopsPastTheLimit()
    {
        QFETCH(double, angleStep);
        QFETCH(int, count);
        QCOMPARE(stateCircleCount(angleStep), count);
    }
};

QTEST_GUILESS_MAIN(TestDiagram)
#include "tst_diagram.moc"
