#include "app/form1.h"
#include "fakeui.h"
#include "picturerenderer.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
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

} // namespace

class TestDiagramRender : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;   // CALCOLA writes its scratch file here
    PictureBox figure_;

private slots:
    void initTestCase()
    {
        QVERIFY(folder_.isValid());
        QVERIFY(QDir::setCurrent(folder_.path()));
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
};

QTEST_MAIN(TestDiagramRender)
#include "tst_diagram_render.moc"
