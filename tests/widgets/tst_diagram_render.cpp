#include "app/form1.h"
#include "fakeui.h"
#include "picturerenderer.h"

#include <QDir>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTest>

using namespace zelvo;
using zelvo::test::FakeUi;

namespace {

// Picture1 is 5055 x 4935 twips.
constexpr int boxWidth = 337;
constexpr int boxHeight = 329;

QImage render(const PictureBox &box, qreal ratio)
{
    QImage image(int(boxWidth * ratio), int(boxHeight * ratio), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QPainter painter(&image);
    renderPicture(painter, box);
    painter.end();
    return image;
}

// The colour at a place given in twips.
QColor at(const QImage &image, double x, double y)
{
    const qreal ratio = image.devicePixelRatio();
    return image.pixelColor(int(x / twipsPerPixel * ratio), int(y / twipsPerPixel * ratio));
}

// How much a column of pixels, between two heights in twips, is darkened
// in the red channel, in units of one logical pixel.
double redInk(const QImage &image, double x, double top, double bottom)
{
    const qreal ratio = image.devicePixelRatio();
    const int column = int(x / twipsPerPixel * ratio);
    double ink = 0;
    for (int row = int(top / twipsPerPixel * ratio); row < int(bottom / twipsPerPixel * ratio); ++row)
        ink += 255 - image.pixelColor(column, row).red();
    return ink / ratio;
}

// The largest difference of one colour channel between two images.
int largestDifference(const QImage &a, const QImage &b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q))});
        }
    return largest;
}

} // namespace

class TestDiagramRender : public QObject {
    Q_OBJECT

    PictureBox figure_;

private slots:
    void initTestCase()
    {
        FakeUi ui;
        Form1 form(ui);
        form.Text2 = QStringLiteral("1,0,0,d,2\r\n2,1,1,s,1\r\n2,0,0,stop\r\nfine");
        form.Command6_Click();
        QVERIFY(ui.messages.isEmpty());
        figure_ = form.Picture1;
    }

    void workedExample_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::newRow("standard screen") << 1.0;
        QTest::newRow("pixel ratio 2") << 2.0;
    }
    void workedExample()
    {
        QFETCH(qreal, ratio);
        const QImage image = render(figure_, ratio);

        // Inside state circle 1 (centre 3997, 2594), left of its number.
        QCOMPARE(at(image, 3997 - 165, 2594), QColor(255, 0, 0));
        // Inside state circle 2 (centre 1003, 2408), below its number.
        QCOMPARE(at(image, 1003, 2408 + 180), QColor(255, 0, 0));
        // White far from the figure.
        QCOMPARE(at(image, 75, 75), QColor(Qt::white));
        QCOMPARE(at(image, 4900, 4800), QColor(Qt::white));
        QCOMPARE(at(image, 2500, 4000), QColor(Qt::white));

        // The green line from (873, 2278) to (3867, 2464) crosses x = 2250 at
        // y 2364 (the light blue-violet line crosses it at y 2486): one pixel of
    // (150, 200, 150), however finely rendered.
        const double ink = redInk(image, 2250, 2364 - 90, 2364 + 90);
        QVERIFY2(ink > 105 * 0.7 && ink < 105 * 1.3, qPrintable(QString::number(ink)));

        // The label 00d is printed in black right of and below its dot (1602, 2445).
        int dark = 0;
        for (double x = 1602 + 45; x < 1602 + 400; x += 15 / ratio)
            for (double y = 2445; y < 2445 + 200; y += 15 / ratio) {
                const QColor c = at(image, x, y);
                if (c.red() < 100 && c.green() < 100 && c.blue() < 100)
                    ++dark;
            }
        QVERIFY2(dark > 5 * ratio * ratio, qPrintable(QString::number(dark)));
    }

    // Circles and numbers take quicker roads than plain painter calls; they
    // must look the same: numbers pixel for pixel, circles up to the
    // antialiasing of a centre moved by at most an eighth of a pixel.
    void sameAsPlainPainting_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QPointF>("place");      // twips
        QTest::addColumn<QString>("text");       // printed, or empty for a circle
        QTest::addColumn<bool>("filled");
        QTest::addColumn<int>("tolerance");
        for (const qreal ratio : {1.0, 1.5, 2.0}) {
            const QByteArray r = "ratio " + QByteArray::number(ratio);
            QTest::newRow(r + ", state number") << ratio << QPointF(1500, 750) << " 32767" << false << 0;
            QTest::newRow(r + ", negative number between pixels")
                << ratio << QPointF(1609, 757) << "-12.5" << false << 0;
            QTest::newRow(r + ", rule label") << ratio << QPointF(1604, 752) << "00d" << false << 0;
            QTest::newRow(r + ", state circle on a pixel")
                << ratio << QPointF(1500, 750) << "" << true << 40;
            QTest::newRow(r + ", state circle between pixels")
                << ratio << QPointF(1611.5, 758.3) << "" << true << 40;
            QTest::newRow(r + ", ring between pixels")
                << ratio << QPointF(1608.7, 752.9) << "" << false << 40;
        }
    }
    void sameAsPlainPainting()
    {
        QFETCH(qreal, ratio);
        QFETCH(QPointF, place);
        QFETCH(QString, text);
        QFETCH(bool, filled);
        QFETCH(int, tolerance);

        PictureBox box;
        box.fillStyle = filled ? PictureBox::FillStyle::Solid : PictureBox::FillStyle::Transparent;
        box.fillColor = colours::red;
        box.currentX = place.x();
        box.currentY = place.y();
        if (text.isEmpty())
            box.circle(place.x(), place.y(), 250, Colour{50, 0, 0});
        else
            box.print(text);
        const QImage quick = render(box, ratio);

        QImage plain(quick.size(), QImage::Format_RGB32);
        plain.setDevicePixelRatio(ratio);
        plain.fill(Qt::white);
        QPainter painter(&plain);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        const QPointF at = place / twipsPerPixel;
        if (text.isEmpty()) {
            QPen pen(QColor(50, 0, 0), ratio);   // one pixel of the box
            pen.setCosmetic(true);
            painter.setPen(pen);
            painter.setBrush(filled ? QBrush(Qt::red) : QBrush(Qt::NoBrush));
            painter.drawEllipse(at, 250 / twipsPerPixel, 250 / twipsPerPixel);
        } else {
            painter.setPen(Qt::black);
            painter.drawText(at + QPointF(0, QFontMetricsF(painter.font(), &plain).ascent()), text);
        }
        painter.end();

        QVERIFY(quick != render(PictureBox(), ratio));   // something was drawn
        const int difference = largestDifference(quick, plain);
        QVERIFY2(difference <= tolerance, qPrintable(QString::number(difference)));
    }
};

QTEST_MAIN(TestDiagramRender)
#include "tst_diagram_render.moc"
