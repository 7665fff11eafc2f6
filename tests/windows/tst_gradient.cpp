#include "windows/gradient.h"

#include <QTest>

using namespace zelvo;

namespace zelvo {
char *toString(const Colour &c)
{
    return QTest::toString(QStringLiteral("(%1, %2, %3)").arg(c.red).arg(c.green).arg(c.blue));
}
} // namespace zelvo

namespace {

constexpr int twips = AuxWindow::twipsPerPixel;

// The colour a pixel row of the window's surface shows: the last band
// painted over it.
Colour rowColour(const AuxWindow &window, int row)
{
    Colour colour{-1, -1, -1};
    for (const GradientBand &band : window.background) {
        if (band.top <= row && row < band.bottom)
            colour = band.colour;
    }
    return colour;
}

} // namespace

class TestGradient : public QObject {
    Q_OBJECT
private slots:
    // Default band count and step on a window 64 pixels high: band i is
    // pixel row i - 1 and fades by 4 per band.
    void defaultBands_data()
    {
        QTest::addColumn<int>("band");
        QTest::addColumn<int>("red");
        QTest::newRow("first band") << 1 << 255;
        QTest::newRow("second band") << 2 << 251;
        QTest::newRow("middle band") << 32 << 131;
        QTest::newRow("last band") << 64 << 3;
    }
    void defaultBands()
    {
        QFETCH(int, band);
        QFETCH(int, red);
        AuxWindow window(100 * twips, 64 * twips);
        GradientFill(window, colours::red.value());
        QCOMPARE(window.background.size(), 64);
        const GradientBand &b = window.background.at(band - 1);
        QCOMPARE(b.top, band - 1);
        QCOMPARE(b.bottom, band);
        QCOMPARE(b.right, 100);
        QCOMPARE(b.colour, (Colour{red, 0, 0}));
    }

    void defaultColourIsBlue()
    {
        AuxWindow window(100 * twips, 64 * twips);
        GradientFill(window);
        QCOMPARE(window.background.first().colour, (Colour{0, 0, 255}));
        QCOMPARE(window.background.last().colour, (Colour{0, 0, 3}));
    }

    // The callers' arguments (255 bands, step 255) on a window of 255
    // rows: one full red band, then a ramp from black upwards.
    void callersBandsOneRowEach_data()
    {
        QTest::addColumn<int>("band");
        QTest::addColumn<int>("red");
        QTest::newRow("top band full red") << 1 << 255;
        QTest::newRow("second band black") << 2 << 0;
        QTest::newRow("third band") << 3 << 1;
        QTest::newRow("band 128") << 128 << 126;
        QTest::newRow("last band") << 255 << 253;
    }
    void callersBandsOneRowEach()
    {
        QFETCH(int, band);
        QFETCH(int, red);
        AuxWindow window(40 * twips, 255 * twips);
        GradientFill(window, colours::red.value(), 255, 255);
        QCOMPARE(window.background.size(), 255);
        QCOMPARE(window.background.at(band - 1).top, band - 1);
        QCOMPARE(window.background.at(band - 1).colour, (Colour{red, 0, 0}));
    }

    // The same call on a window only 64 pixels high: bands are a quarter
    // of a row, rounded half to even; the full red band and every band
    // rounding to no row leave nothing, and each row shows the last band
    // that covers it.
    void callersBandsOnSmallWindow_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("red");
        QTest::newRow("row 0: band 2, black") << 0 << 0;
        QTest::newRow("row 1: band 6") << 1 << 4;
        QTest::newRow("row 2: band 10") << 2 << 8;
        QTest::newRow("row 32: band 130") << 32 << 128;
        QTest::newRow("row 63: band 254") << 63 << 252;
    }
    void callersBandsOnSmallWindow()
    {
        QFETCH(int, row);
        QFETCH(int, red);
        AuxWindow window(40 * twips, 64 * twips);
        GradientFill(window, colours::red.value(), 255, 255);
        QCOMPARE(rowColour(window, row), (Colour{red, 0, 0}));
    }

    // Whatever the window's height, the bands follow one another without
    // gap or overlap from the top row to the bottom one.
    void bandsCoverTheSurface_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("bandCount");
        QTest::newRow("manual, 504 rows, 255 bands") << 7560 << 255;
        QTest::newRow("author, 110 rows, 255 bands") << 1650 << 255;
        QTest::newRow("tag, 50 rows, 255 bands") << 750 << 255;
        QTest::newRow("100 rows, 64 bands") << 1500 << 64;
        QTest::newRow("7 rows, 3 bands") << 105 << 3;
    }
    void bandsCoverTheSurface()
    {
        QFETCH(int, height);
        QFETCH(int, bandCount);
        AuxWindow window(3150, height);
        GradientFill(window, colours::red.value(), bandCount, 255);
        int top = 0;
        for (const GradientBand &band : window.background) {
            QCOMPARE(band.top, top);
            QVERIFY(band.bottom > band.top);
            top = band.bottom;
        }
        QCOMPARE(top, height / twips);
    }

    void zeroComponentStaysZero_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<Colour>("second");
        QTest::addColumn<Colour>("third");
        QTest::newRow("step 4") << 4 << Colour{251, 0, 124} << Colour{247, 0, 120};
        QTest::newRow("step 255") << 255 << Colour{0, 0, 129} << Colour{1, 0, 130};
        QTest::newRow("step 3") << 3 << Colour{252, 0, 125} << Colour{249, 0, 122};
    }
    void zeroComponentStaysZero()
    {
        QFETCH(int, step);
        QFETCH(Colour, second);
        QFETCH(Colour, third);
        AuxWindow window(100 * twips, 64 * twips);
        GradientFill(window, Colour{255, 0, 128}.value(), 64, qint16(step));
        QCOMPARE(window.background.at(1).colour, second);
        QCOMPARE(window.background.at(2).colour, third);
        for (const GradientBand &band : window.background)
            QCOMPARE(band.colour.green, 0);
    }

    void componentWrapsBelowZero()
    {
        AuxWindow window(100 * twips, 64 * twips);
        GradientFill(window, Colour{6, 0, 0}.value(), 64, 4);
        QCOMPARE(window.background.at(1).colour.red, 2);
        QCOMPARE(window.background.at(2).colour.red, 254);
    }

    // Arguments no caller passes: nothing is painted for a band count
    // below 1; a colour outside 0..16777215 keeps its low eight bits.
    void bandCountBelowOneKeepsBackground_data()
    {
        QTest::addColumn<int>("bandCount");
        QTest::newRow("zero") << 0;
        QTest::newRow("negative") << -5;
    }
    void bandCountBelowOneKeepsBackground()
    {
        QFETCH(int, bandCount);
        AuxWindow window(100 * twips, 64 * twips);
        GradientFill(window, colours::red.value());
        const QList<GradientBand> before = window.background;
        GradientFill(window, colours::blue.value(), bandCount, 4);
        QCOMPARE(window.background, before);
        QCOMPARE(window.paintCount, 1);
    }

    void colourOutOfRange()
    {
        AuxWindow window(100 * twips, 64 * twips);
        GradientFill(window, -1, 64, 4);
        QCOMPARE(window.background.first().colour, (Colour{255, 0, 0}));
        GradientFill(window, 0x1FF0080, 64, 4);
        QCOMPARE(window.background.first().colour, (Colour{128, 0, 255}));
    }

    void eachCallRepaints()
    {
        AuxWindow window(100 * twips, 64 * twips);
        GradientFill(window, colours::red.value(), 255, 255);
        GradientFill(window, colours::blue.value());
        QCOMPARE(window.paintCount, 2);
        QCOMPARE(window.background.size(), 64);
        QCOMPARE(window.background.first().colour, (Colour{0, 0, 255}));
    }
};

QTEST_GUILESS_MAIN(TestGradient)
#include "tst_gradient.moc"
