/*
 * Tests the main window's once-a-second status tick: the two lamps and the column of chaser
 * squares driven by a shared phase counter, the time-of-use, clock and date labels, the connection
 * lamp, the position of the splash tag, and that none of this touches the machine. Each test
 * builds a started window whose clock and connection probe are closures over fields the test then
 * changes, calls Timer1_Timer, and reads the resulting fields. The moment the window is built
 * counts as start-up, so time of use is the clock's later value minus that moment.
 */
#include "app/form1.h"
#include "fakeui.h"
#include "status/statusstrip.h"

#include <QScopeGuard>
#include <QTest>

#include <ctime>

using namespace zelvo;
using zelvo::test::FakeUi;

namespace zelvo {
// Lets QCOMPARE print a mismatched Colour as "(r, g, b)"; it sits in namespace zelvo so
// argument-dependent lookup finds it, and QTest frees the returned string.
char *toString(const Colour &c)
{
    return QTest::toString(QStringLiteral("(%1, %2, %3)").arg(c.red).arg(c.green).arg(c.blue));
}
} // namespace zelvo

namespace {

// A started main window whose clock and connection the test sets.
struct Fixture {
    // Declared before form, as are clock and connected, so all three exist before form's
    // constructor calls environment().
    FakeUi ui;
    // The start-up moment: tests that want another start build their own window instead, because
    // the constructor already loads the form with this value.
    QDateTime clock{QDate(2024, 3, 14), QTime(10, 0, 0)};
    bool connected = false;
    Form1 form{ui, environment()};

    // Form_Load runs here, so every test starts from a loaded window whose start-up time is
    // clock's value at construction.
    Fixture() { form.Form_Load(); }

    Environment environment()
    {
        // Starts from the system environment and swaps only the clock and the probe; the lambdas
        // capture this, so a later change to clock or connected is seen on the next tick.
        Environment e = Environment::system();
        e.now = [this] { return clock; };
        e.connectionProbe = [this] { return connected; };
        return e;
    }

    // Lists the indices of red chaser squares in order; any square that is neither red nor black
    // is added as -1-k, so one stray colour makes the list differ from an expected {k}.
    QList<int> redSquares() const
    {
        QList<int> red;
        for (int k = 0; k < Form1::chaserSquares; ++k) {
            if (form.Shape4[std::size_t(k)] == colours::red)
                red.append(k);
            else if (form.Shape4[std::size_t(k)] != colours::black)
                red.append(-1 - k);   // neither red nor black: shows as a negative entry
        }
        return red;
    }
};

} // namespace

class TestStatusStrip : public QObject {
    Q_OBJECT
private slots:
    void firstTick()
    {
        Fixture f;
        f.form.Timer1_Timer();
        QCOMPARE(f.form.Label4, QStringLiteral(" 0: 0: 0"));
        // At phase 0 the left lamp is mostly red and the right mostly green, the same pair with
        // its first two components swapped.
        QCOMPARE(f.form.Shape3[0], (Colour{127, 2, 0}));
        QCOMPARE(f.form.Shape3[1], (Colour{2, 127, 0}));
        // The first tick already lights square 1, not square 0.
        QCOMPARE(f.redSquares(), QList<int>{1});
        QCOMPARE(f.form.animationTick, qint16(1));
        QCOMPARE(f.form.Label7, (Colour{0, 0, 155}));
        QCOMPARE(f.form.Label8, QStringLiteral("Non connesso"));
        // The tick has overwritten the designer placeholders of the clock and date labels.
        QVERIFY(f.form.Label5 != QStringLiteral("Label5"));
        QVERIFY(f.form.Label6 != QStringLiteral("Label6"));
    }

    // The lamps take their colours from the phase on entry to the tick.
    void lamps_data()
    {
        QTest::addColumn<int>("tick");
        QTest::addColumn<Colour>("left");
        QTest::addColumn<Colour>("right");
        QTest::newRow("t 0") << 0 << Colour{127, 2, 0} << Colour{2, 127, 0};
        QTest::newRow("t 1") << 1 << Colour{139, 2, 0} << Colour{2, 139, 0};
        QTest::newRow("t 16") << 16 << Colour{253, 132, 0} << Colour{132, 253, 0};
        QTest::newRow("t 32") << 32 << Colour{119, 255, 0} << Colour{255, 119, 0};
        QTest::newRow("t 47") << 47 << Colour{0, 130, 0} << Colour{130, 0, 0};
        QTest::newRow("t 63") << 63 << Colour{129, 2, 0} << Colour{2, 129, 0};
    }
    void lamps()
    {
        QFETCH(int, tick);
        QFETCH(Colour, left);
        QFETCH(Colour, right);
        Fixture f;
        // Sets the phase before the tick, since the colours come from the phase the tick starts
        // with; 32 is where the two lamps have swapped their red and green.
        f.form.animationTick = qint16(tick);
        f.form.Timer1_Timer();
        QCOMPARE(f.form.Shape3[0], left);
        QCOMPARE(f.form.Shape3[1], right);
    }

    void phaseWrapsFrom63To1()
    {
        Fixture f;
        f.form.animationTick = 62;
        f.form.Timer1_Timer();
        QCOMPARE(f.form.animationTick, qint16(63));
        f.form.Timer1_Timer();
        // After 63 the phase goes to 1, skipping 0, so 0 appears only before the first tick.
        QCOMPARE(f.form.animationTick, qint16(1));
    }

    // One chaser step every third tick, also across the phase's wrap; the
    // red square walks down to Shape4(36) and starts again at Shape4(0).
    void chaserRunsDownTheColumn()
    {
        Fixture f;
        int tick = 0;
        while (f.redSquares() != QList<int>{36} && tick < 1000) {
            f.form.Timer1_Timer();
            ++tick;
        }
        // Square 1 lights on tick 1 and each of the 35 further steps to square 36 takes three
        // ticks: 1 + 105 = 106.
        QCOMPARE(tick, 1 + 35 * 3);   // the 36th step, starting from Shape4(1)
        f.form.Timer1_Timer();
        f.form.Timer1_Timer();
        QCOMPARE(f.redSquares(), QList<int>{36});
        f.form.Timer1_Timer();
        QCOMPARE(f.redSquares(), QList<int>{0});
        // After showing square 0, the chaser's index already points at square 1 for the next step.
        QCOMPARE(f.form.chaserIndex, qint16(1));
    }

    void chaserKeepsItsPaceAcrossTheWrap()
    {
        Fixture f;
        QList<int> steps;   // ticks at which the red square moved
        int lastRed = -1;
        for (int tick = 1; tick <= 130; ++tick) {
            f.form.Timer1_Timer();
            // Takes the first red index, or -1 when none is red, so losing the red square also
            // counts as a move.
            const int red = f.redSquares().value(0, -1);
            if (red != lastRed)
                steps.append(tick);
            lastRed = red;
        }
        // ticks 1, 4, ..., 130: the wrap from 63 to 1 after tick 63 and
        // after tick 126 keeps the rhythm of three.
        QCOMPARE(steps.size(), 44);
        // 130 ticks at one step every three from tick 1 give ticks 1, 4, ..., 130, which is 44
        // steps.
        for (int i = 0; i < steps.size(); ++i)
            QCOMPARE(steps.at(i), 1 + 3 * i);
    }

    void timeOfUse_data()
    {
        QTest::addColumn<qint64>("elapsed");   // milliseconds since start-up
        QTest::addColumn<QString>("label");
        QTest::newRow("59 s") << qint64(59000) << " 0: 0: 59";
        QTest::newRow("60 s") << qint64(60000) << " 0: 1: 0";
        QTest::newRow("65 s") << qint64(65000) << " 0: 1: 5";
        QTest::newRow("one hour") << qint64(3600000) << " 1: 0: 0";
        QTest::newRow("one hour less a second") << qint64(3599000) << " 0: 59: 59";
        // Half seconds round to the even second: 0.5 s shows 0 and 1.5 s shows 2.
        QTest::newRow("half second rounds to even 0") << qint64(500) << " 0: 0: 0";
        QTest::newRow("1.5 s rounds to even 2") << qint64(1500) << " 0: 0: 2";
        QTest::newRow("59.6 s reads one minute") << qint64(59600) << " 0: 1: 0";
        QTest::newRow("59.4 s") << qint64(59400) << " 0: 0: 59";
        // A full day of use is dropped, leaving 5 s; a negative elapsed time shows as zero.
        QTest::newRow("a day and 5 s") << qint64(86405000) << " 0: 0: 5";
        QTest::newRow("clock set back") << qint64(-30000) << " 0: 0: 0";
    }
    void timeOfUse()
    {
        QFETCH(qint64, elapsed);
        QFETCH(QString, label);
        Fixture f;
        f.clock = f.clock.addMSecs(elapsed);
        f.form.Timer1_Timer();
        QCOMPARE(f.form.Label4, label);
    }

    // Started 30 s before midnight, 45 s after it: the time of use keeps
    // counting instead of turning negative.
    void timeOfUseAcrossMidnight()
    {
        // Builds its own window because Fixture loads at 10:00; clock is declared before form so
        // the captured reference outlives it.
        FakeUi ui;
        QDateTime clock(QDate(2024, 3, 14), QTime(23, 59, 30));
        Environment e = Environment::system();
        e.now = [&clock] { return clock; };
        Form1 form(ui, e);
        form.Form_Load();
        clock = QDateTime(QDate(2024, 3, 15), QTime(0, 0, 45));
        form.Timer1_Timer();
        // 23:59:30 to 00:00:45 is 30 s plus 45 s, shown as 1 min 15 s rather than a negative time.
        QCOMPARE(form.Label4, QStringLiteral(" 0: 1: 15"));
        clock = QDateTime(QDate(2024, 3, 15), QTime(2, 0, 30));
        form.Timer1_Timer();
        QCOMPARE(form.Label4, QStringLiteral(" 2: 1: 0"));
    }

    void clockAndDate()
    {
        Fixture f;
        f.clock = QDateTime(QDate(2024, 3, 14), QTime(13, 5, 9));
        f.form.Timer1_Timer();
        // Checks only the zero-padded minutes and seconds, since the hour and separators depend on
        // the system locale.
        QVERIFY2(f.form.Label5.contains(QStringLiteral("05")) && f.form.Label5.contains(QStringLiteral("09")),
                 qPrintable(f.form.Label5));
        QCOMPARE(f.form.Label6, QLocale::system().toString(QDate(2024, 3, 14), QLocale::ShortFormat));
    }

    // Tick after tick the strip follows the clock: ticks within one second
    // show the same texts, the next second, minute and day new ones, and a
    // clock set back the earlier ones again.
    void textsFollowTheClockTickByTick()
    {
        Fixture f;
        const QDateTime start = f.clock;
        const QLocale locale = QLocale::system();
        // Each entry pairs a clock reading with the time of use expected from the start at 10:00.
        const struct {
            QDateTime at;
            const char *use;
        } ticks[] = {
            {start.addMSecs(100), " 0: 0: 0"},  {start.addMSecs(400), " 0: 0: 0"},
            {start.addMSecs(1000), " 0: 0: 1"}, {start.addMSecs(1100), " 0: 0: 1"},
            {start.addSecs(61), " 0: 1: 1"},    {start.addDays(1).addSecs(5), " 0: 0: 5"},
            {start.addSecs(2), " 0: 0: 2"},
        };
        for (const auto &tick : ticks) {
            f.clock = tick.at;
            f.form.Timer1_Timer();
            const QString at = tick.at.toString(Qt::ISODateWithMs);
            // The failure message gives the tick's moment with the shown text, so a bad tick can
            // be found in the list.
            QVERIFY2(f.form.Label4 == QLatin1String(tick.use), qPrintable(at + u' ' + f.form.Label4));
            QVERIFY2(f.form.Label5 == locale.toString(tick.at.time(), zelvo::clockFormat(locale)),
                     qPrintable(at + u' ' + f.form.Label5));
            QVERIFY2(f.form.Label6 == locale.toString(tick.at.date(), QLocale::ShortFormat),
                     qPrintable(at + u' ' + f.form.Label6));
        }
    }

    // The clock reads local time from the moment the environment gives in
    // UTC, across a change of the zone's offset: the tick on the second
    // of the change, and the ones after it within that second, show the
    // new local time.
    void clockAcrossAnOffsetChange_data()
    {
        QTest::addColumn<QDateTime>("change");   // the first moment of the new offset, in UTC
        QTest::addColumn<QTime>("before");       // local time 100 ms before it
        QTest::addColumn<QTime>("after");        // local time 500 ms after it
        QTest::newRow("clocks forward in spring")
            << QDateTime(QDate(2024, 3, 31), QTime(1, 0), Qt::UTC) << QTime(1, 59, 59, 900)
            << QTime(3, 0, 0, 500);
        QTest::newRow("clocks back in autumn")
            << QDateTime(QDate(2024, 10, 27), QTime(1, 0), Qt::UTC) << QTime(2, 59, 59, 900)
            << QTime(2, 0, 0, 500);
    }
    void clockAcrossAnOffsetChange()
    {
        QFETCH(QDateTime, change);
        QFETCH(QTime, before);
        QFETCH(QTime, after);
        // Keeps the old TZ; isNull tells an unset variable from an empty one, so the guard below
        // can either unset it or put it back.
        const QByteArray zone = qgetenv("TZ");
        qputenv("TZ", "Europe/Rome");
        // tzset makes the C library reread TZ, so local-time conversions in this process use
        // Rome's rules from here on.
        tzset();
        // Restores the zone on every exit from the test, failures included, so later tests see the
        // original local time.
        const auto restore = qScopeGuard([&zone] {
            if (zone.isNull())
                qunsetenv("TZ");
            else
                qputenv("TZ", zone);
            tzset();
        });
        FakeUi ui;
        // The window starts an hour before the change, so the whole test stays on one UTC date.
        QDateTime clock = change.addSecs(-3600);
        Environment e = Environment::system();
        e.now = [&clock] { return clock; };
        Form1 form(ui, e);
        form.Form_Load();
        const QLocale locale = QLocale::system();
        const QString format = zelvo::clockFormat(locale);
        // Spring: 00:59:59.9 UTC is 01:59:59.9 local at +1 and 01:00:00.5 UTC is 03:00:00.5 at +2.
        // The last step goes back to before the change and expects the earlier time again.
        for (const auto &[offset, shown] : {std::pair{-100, before}, std::pair{0, after.addMSecs(-500)},
                                            std::pair{500, after}, std::pair{-100, before}}) {
            clock = change.addMSecs(offset);
            form.Timer1_Timer();
            QCOMPARE(form.Label5, locale.toString(shown, format));
            QCOMPARE(form.Label6, locale.toString(change.date(), QLocale::ShortFormat));
        }
    }

    void clockFormat_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("format");
        QTest::newRow("C") << "C" << "HH:mm:ss";
        QTest::newRow("Italian") << "it_IT" << "HH:mm:ss";
        // The American locale gets a 12-hour hour with AM/PM; the other locales shown use a
        // two-digit 24-hour hour.
        QTest::newRow("American") << "en_US" << "h:mm:ss AP";
        QTest::newRow("German") << "de_DE" << "HH:mm:ss";
    }
    void clockFormat()
    {
        QFETCH(QString, locale);
        QFETCH(QString, format);
        QCOMPARE(zelvo::clockFormat(QLocale(locale)), format);
    }

    void connectionLamp_data()
    {
        QTest::addColumn<bool>("connected");
        QTest::addColumn<Colour>("lamp");
        QTest::addColumn<QString>("text");
        QTest::newRow("up") << true << Colour{155, 0, 0} << "Connesso";
        QTest::newRow("down") << false << Colour{0, 0, 155} << "Non connesso";
    }
    void connectionLamp()
    {
        QFETCH(bool, connected);
        QFETCH(Colour, lamp);
        QFETCH(QString, text);
        Fixture f;
        // The first tick sees the opposite state, so the second must actually switch the lamp and
        // label rather than keep whatever they started with.
        f.connected = !connected;
        f.form.Timer1_Timer();
        f.connected = connected;
        f.form.Timer1_Timer();
        QCOMPARE(f.form.Label7, lamp);
        QCOMPARE(f.form.Label8, text);
    }

    // The splash tag follows the main window at the next tick.
    void splashTagFollowsMainWindow()
    {
        Fixture f;
        f.form.Left = 4000;
        f.form.Top = 3000;
        f.form.Timer1_Timer();
        // The tag sits 1190 left of and 200 below the window: 4000 - 1190 = 2810 and 3000 + 200 =
        // 3200; the same offset gives 100 - 1190 = -1090, so a negative Left is kept.
        QCOMPARE(f.form.Form3.Left, 2810);
        QCOMPARE(f.form.Form3.Top, 3200);
        f.form.Left = 100;
        f.form.Top = 50;
        f.form.Timer1_Timer();
        QCOMPARE(f.form.Form3.Left, -1090);
        QCOMPARE(f.form.Form3.Top, 250);
        QCOMPARE(f.form.Form3.Width, 1275);
        QCOMPARE(f.form.Form3.Height, 750);
    }

    // The tick leaves the machine alone, even in the middle of a run.
    void machineBoxesUntouched()
    {
        Fixture f;
        f.form.Text6 = QStringLiteral("q7");
        f.form.Text1[16] = QStringLiteral("x");
        f.form.Text4 = {QStringLiteral("84"), QStringLiteral("100"), QStringLiteral("116")};
        f.form.Text7 = QStringLiteral("12");
        f.form.Text5 = QStringLiteral("FINITO");
        const Tape before = f.form.tape;
        // 70 ticks go past the phase's wrap after 63 and through many chaser steps, while the
        // machine boxes must stay as set.
        for (int i = 0; i < 70; ++i)
            f.form.Timer1_Timer();
        QCOMPARE(f.form.Text6, QStringLiteral("q7"));
        QCOMPARE(f.form.Text1[16], QStringLiteral("x"));
        QCOMPARE(f.form.Text4[1], QStringLiteral("100"));
        QCOMPARE(f.form.Text7, QStringLiteral("12"));
        QCOMPARE(f.form.Text5, QStringLiteral("FINITO"));
        QVERIFY(f.form.tape == before);
    }
};

QTEST_GUILESS_MAIN(TestStatusStrip)
#include "tst_statusstrip.moc"
