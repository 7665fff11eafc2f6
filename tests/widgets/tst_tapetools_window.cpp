#include "app/form1.h"
#include "fakeui.h"
#include "picturerenderer.h"

#include <QImage>
#include <QPainter>
#include <QTest>

using namespace zelvo;

class TestTapeToolsWindow : public QObject {
    Q_OBJECT
private slots:
    // A line of the overview, 50 of the widest characters, stays inside the
    // diagram box (5055 twips); the text of a proportional font, or a larger
    // one, would not.
    void overviewLineFitsTheBox()
    {
        test::FakeUi ui;
        Form1 form(ui);
        form.Form_Load();
        form.Text8 = QStringLiteral("W");
        form.Command8_Click();
        form.Command9_Click();

        const int boxWidth = int(5055 / twipsPerPixel);
        QImage image(boxWidth * 2, int(4935 / twipsPerPixel), QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            renderPicture(painter, form.Picture1);
        }
        int rightmostInk = -1;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = image.width() - 1; x > rightmostInk; --x) {
                if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                    rightmostInk = x;
                    break;
                }
            }
        }
        QVERIFY(rightmostInk > boxWidth / 2);
        QVERIFY2(rightmostInk < boxWidth, qPrintable(QStringLiteral("ink up to x = %1").arg(rightmostInk)));
    }
};

QTEST_MAIN(TestTapeToolsWindow)
#include "tst_tapetools_window.moc"
