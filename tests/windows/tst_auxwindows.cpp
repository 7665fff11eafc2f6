#include "app/form1.h"
#include "fakeui.h"

#include <QTest>

using namespace zelvo;
using zelvo::test::FakeUi;

namespace zelvo {
char *toString(const Colour &c)
{
    return QTest::toString(QStringLiteral("(%1, %2, %3)").arg(c.red).arg(c.green).arg(c.blue));
}
} // namespace zelvo

namespace {

// The ramp of the callers' arguments (255 bands, step 255) in one colour
// component: a full band (which rounds to no row on a small window), then
// black rising almost to full colour at the bottom, rows covered from top to
// bottom. The other components stay 0.
void verifyRamp(const AuxWindow &window, int Colour::*component)
{
    QVERIFY(!window.background.isEmpty());
    int top = 0;
    int previous = -1;
    for (qsizetype i = 0; i < window.background.size(); ++i) {
        const GradientBand &band = window.background.at(i);
        QCOMPARE(band.top, top);
        top = band.bottom;
        const int value = band.colour.*component;
        QCOMPARE(band.colour.red + band.colour.green + band.colour.blue, value);
        if (i == 0 && value == 255)
            continue;
        QVERIFY(value > previous);
        previous = value;
    }
    QCOMPARE(top, window.Height / AuxWindow::twipsPerPixel);
    QVERIFY(previous >= 250);
}

void verifyRedRamp(const AuxWindow &window)
{
    verifyRamp(window, &Colour::red);
}

} // namespace

class TestAuxWindows : public QObject {
    Q_OBJECT
private slots:
    // Start-up shows the blue splash tag and paints the two hidden windows red.
    void startUp()
    {
        FakeUi ui;
        Form1 form(ui);
        form.Form_Load();
        QVERIFY(form.Form3.visible);
        verifyRamp(form.Form3, &Colour::blue);
        QVERIFY(!form.form2.visible);
        QVERIFY(!form.Autore.visible);
        verifyRedRamp(form.form2);
        verifyRedRamp(form.Autore);
        // The manual is tall enough for the full red top band (two rows).
        QCOMPARE(form.form2.background.first(), (GradientBand{0, 2, 526, Colour{255, 0, 0}}));
        QCOMPARE(form.form2.background.at(1).colour, (Colour{0, 0, 0}));
    }

    void opensCentred_data()
    {
        QTest::addColumn<bool>("manual");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::newRow("MANUALE") << true << 3000 + 4620 - 3945 << 2000 + 3705 - 3780;
        QTest::newRow("AUTORE") << false << 3000 + 4620 - 1575 << 2000 + 3705 - 825;
    }
    void opensCentred()
    {
        QFETCH(bool, manual);
        QFETCH(int, left);
        QFETCH(int, top);
        FakeUi ui;
        Form1 form(ui);
        form.Form_Load();
        form.Left = 3000;
        form.Top = 2000;
        AuxWindow &window = manual ? form.form2 : form.Autore;
        AuxWindow &other = manual ? form.Autore : form.form2;
        const int painted = window.paintCount;
        manual ? form.Man_Click() : form.AUT_Click();
        QVERIFY(window.visible);
        QCOMPARE(window.showCount, 1);
        QCOMPARE(window.Left, left);
        QCOMPARE(window.Top, top);
        QCOMPARE(window.paintCount, painted + 1);
        verifyRedRamp(window);
        QVERIFY(!other.visible);
        QCOMPARE(other.showCount, 0);
    }

    // Choosing "MANUALE" again, after the user moved the manual, brings the
    // one manual window back to the centre and to the front.
    void manualTwice()
    {
        FakeUi ui;
        Form1 form(ui);
        form.Form_Load();
        form.Man_Click();
        const int left = form.form2.Left;
        const int top = form.form2.Top;
        form.form2.Left = 10;
        form.form2.Top = 20;
        form.Man_Click();
        QCOMPARE(form.form2.Left, left);
        QCOMPARE(form.form2.Top, top);
        QVERIFY(form.form2.visible);
        QCOMPARE(form.form2.showCount, 2);
        QCOMPARE(form.form2.Width, 7890);
        QCOMPARE(form.form2.Height, 7560);
    }

    // Moving the main window and then choosing "AUTORE" centres the author
    // window over the main window's new place.
    void authorFollowsMainWindow()
    {
        FakeUi ui;
        Form1 form(ui);
        form.Form_Load();
        form.AUT_Click();
        const int left = form.Autore.Left;
        const int top = form.Autore.Top;
        form.Left += 1500;
        form.Top -= 600;
        form.AUT_Click();
        QCOMPARE(form.Autore.Left, left + 1500);
        QCOMPARE(form.Autore.Top, top - 600);
        QCOMPARE(form.Autore.Left + form.Autore.Width / 2, form.Left + form.Width / 2);
        QCOMPARE(form.Autore.Top + form.Autore.Height / 2, form.Top + form.Height / 2);
    }

    // A closed manual opens again on the next choice.
    void reopensAfterClose()
    {
        FakeUi ui;
        Form1 form(ui);
        form.Form_Load();
        form.Man_Click();
        form.form2.visible = false;
        form.Man_Click();
        QVERIFY(form.form2.visible);
    }
};

QTEST_GUILESS_MAIN(TestAuxWindows)
#include "tst_auxwindows.moc"
