#include "app/form1.h"
#include "auxwindows.h"
#include "fakeui.h"
#include "windows/gradient.h"
#include "windows/manual.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

using namespace zelvo;
using zelvo::test::FakeUi;

class TestAuxWindowWidgets : public QObject {
    Q_OBJECT
private slots:
    // The bands painted on a 64-pixel surface, pixel row by pixel row.
    void paintedRows_data()
    {
        QTest::addColumn<int>("bandCount");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("row");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("default: row 0") << 64 << 4 << 0 << QColor(255, 0, 0);
        QTest::newRow("default: row 1") << 64 << 4 << 1 << QColor(251, 0, 0);
        QTest::newRow("default: row 63") << 64 << 4 << 63 << QColor(3, 0, 0);
        QTest::newRow("callers: row 0 black") << 255 << 255 << 0 << QColor(0, 0, 0);
        QTest::newRow("callers: row 1") << 255 << 255 << 1 << QColor(4, 0, 0);
        QTest::newRow("callers: row 32") << 255 << 255 << 32 << QColor(128, 0, 0);
        QTest::newRow("callers: row 63") << 255 << 255 << 63 << QColor(252, 0, 0);
    }
    void paintedRows()
    {
        QFETCH(int, bandCount);
        QFETCH(int, step);
        QFETCH(int, row);
        QFETCH(QColor, colour);
        AuxWindow window(30 * AuxWindow::twipsPerPixel, 64 * AuxWindow::twipsPerPixel);
        GradientFill(window, colours::red.value(), bandCount, qint16(step));
        const QImage image = paintBackground(window, Qt::white);
        QCOMPARE(image.size(), QSize(30, 64));
        for (int x : {0, 15, 29})
            QCOMPARE(image.pixelColor(x, row), colour);
    }

    // The window keeps its bands in a pixmap of its inner size and paints
    // them again only when the model was painted again.
    void keepsBackground()
    {
        AuxWindow model(1275, 750);
        SplashTag tag(model);
        GradientFill(model, colours::blue.value(), 255, 255);
        tag.syncFromModel();
        QCOMPARE(tag.backgroundPixmap().size(), QSize(85, 50));
        QImage image = tag.backgroundPixmap().toImage();
        // 50 rows, bands of 0.196 rows: row 0 shows band 3, row 49 band 253.
        QCOMPARE(image.pixelColor(40, 0), QColor(0, 0, 1));
        QCOMPARE(image.pixelColor(40, 49), QColor(0, 0, 251));
        GradientFill(model, colours::red.value());
        tag.syncFromModel();
        image = tag.backgroundPixmap().toImage();
        QCOMPARE(image.pixelColor(40, 0), QColor(255, 0, 0));
        const QImage grabbed = tag.grab().toImage();
        QCOMPARE(grabbed.pixelColor(2, 0), QColor(255, 0, 0));
    }

    void manualWindow()
    {
        AuxWindow model(7890, 7560);
        ManualWindow window(model);
        QCOMPARE(window.objectName(), QStringLiteral("form2"));
        QCOMPARE(window.windowTitle(), QStringLiteral("Manuale"));
        QCOMPARE(window.size(), QSize(526, 504));
        QCOMPARE(window.minimumSize(), window.maximumSize());
        QVERIFY(window.windowFlags().testFlag(Qt::Tool));
        QVERIFY(window.Text1->isReadOnly());
        QCOMPARE(window.Text1->geometry(), QRect(16, 8, 497, 489));
        QCOMPARE(window.Text1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(window.Text1->toPlainText(), manualText().replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        QCOMPARE(window.Text1->palette().color(QPalette::Text), QColor(0, 255, 255));
        QVERIFY(window.Text1->font().bold());
        const QTextDocument *document = window.Text1->document();
        for (QTextBlock block = document->begin(); block != document->end(); block = block.next())
            QCOMPARE(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    }

    void authorWindow()
    {
        AuxWindow model(3150, 1650);
        AuthorWindow window(model);
        QCOMPARE(window.windowTitle(), QStringLiteral("Autore"));
        QCOMPARE(window.size(), QSize(210, 110));
        QCOMPARE(window.Label1->text(), QStringLiteral("Kertho"));
        QCOMPARE(window.Label2->text(), contactAddress());
        QVERIFY(!contactAddress().isEmpty());
        QCOMPARE(window.Label1->font().pointSizeF(), 24.0);
        QVERIFY(window.Label1->font().bold());
        for (QLabel *label : {window.Label1, window.Label2})
            QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->width());
    }

    void splashTag()
    {
        AuxWindow model(1275, 750);
        SplashTag tag(model);
        QVERIFY(tag.windowFlags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(tag.size(), QSize(85, 50));
        QCOMPARE(tag.Label1->text(), QStringLiteral("Kertho"));
        QVERIFY(tag.Label1->fontMetrics().horizontalAdvance(tag.Label1->text()) <= tag.Label1->width());
    }

    // Choosing "MANUALE" twice shows one window, centred over the main
    // window each time, even after the user moved or closed it.
    void manualShownAndCentred()
    {
        FakeUi ui;
        Form1 form(ui);
        form.Form_Load();
        form.Left = 3000;
        form.Top = 1500;
        ManualWindow window(form.form2);
        window.syncFromModel();
        QVERIFY(!window.isVisible());

        form.Man_Click();
        window.syncFromModel();
        QVERIFY(window.isVisible());
        const QPoint centred((3000 + 4620 - 3945) / 15, (1500 + 3705 - 3780) / 15);
        QCOMPARE(window.pos(), centred);

        window.move(5, 5);
        window.close();
        QVERIFY(!form.form2.visible);
        window.syncFromModel();
        QVERIFY(!window.isVisible());

        form.Man_Click();
        window.syncFromModel();
        QVERIFY(window.isVisible());
        QCOMPARE(window.pos(), centred);
        int manuals = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            manuals += w->objectName() == QStringLiteral("form2");
        QCOMPARE(manuals, 1);
    }
};

QTEST_MAIN(TestAuxWindowWidgets)
#include "tst_auxwindows_widgets.moc"
