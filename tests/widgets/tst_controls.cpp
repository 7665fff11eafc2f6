#include "controls.h"
#include "twips.h"

#include <QLabel>
#include <QTest>
#include <QWidget>

using namespace zelvo;

// The shape controls of the main window as the status strip's tick uses them.
class TestControls : public QObject {
    Q_OBJECT

private slots:
    // A rectangle covers its whole box, border included, so it is marked
    // opaque: nothing behind it is repainted when its colour changes.
    void rectangleIsOpaque_data()
    {
        QTest::addColumn<bool>("border");
        QTest::newRow("chaser square, white border") << true;
        QTest::newRow("grey block, no border") << false;
    }
    void rectangleIsOpaque()
    {
        QFETCH(bool, border);
        QWidget parent;
        parent.resize(40, 40);
        auto *shape = new ShapeControl(ShapeControl::Kind::Rectangle, colours::red, &parent);
        if (border)
            shape->setBorder(colours::white);
        shape->setGeometry(5, 5, 9, 9);
        QVERIFY(shape->testAttribute(Qt::WA_OpaquePaintEvent));
        const QImage image = shape->grab().toImage();
        const QColor edge = border ? QColor(Qt::white) : QColor(Qt::red);
        for (const QPoint corner : {QPoint(0, 0), QPoint(8, 0), QPoint(0, 8), QPoint(8, 8)})
            QCOMPARE(image.pixelColor(corner), edge);
        QCOMPARE(image.pixelColor(4, 4), QColor(Qt::red));
    }

    // A lamp paints its whole box too, so it is opaque: outside its circle
    // what its parent shows there (the window's colour, a line crossing
    // the box), inside it its own colour. It draws each colour once and
    // copies that image when the colour comes back, looking exactly as it did.
    void lampKeepsItsLooks()
    {
        FormSurface parent;
        parent.resize(40, 40);
        QPalette palette = parent.palette();
        palette.setColor(QPalette::Window, QColor(10, 200, 30));
        parent.setPalette(palette);
        // Across the top left corner of the lamp's box, short of its right edge.
        parent.setLines({{QLineF(0, 80, 150, 80), Qt::blue}});
        auto *lamp = new ShapeControl(ShapeControl::Kind::Circle, Colour{127, 2, 0}, &parent);
        lamp->setBorder(colours::black);
        lamp->setGeometry(toPixels(TwipsRect{75, 75, 195, 195}));
        QVERIFY(lamp->testAttribute(Qt::WA_OpaquePaintEvent));
        const QImage first = parent.grab().toImage();
        const QRect box = lamp->geometry();
        QCOMPARE(first.pixelColor(box.center()), QColor(127, 2, 0));
        QCOMPARE(first.pixelColor(box.topLeft()), QColor(Qt::blue));
        QCOMPARE(first.pixelColor(box.topRight()), QColor(10, 200, 30));
        QCOMPARE(first.pixelColor(box.bottomLeft()), QColor(10, 200, 30));
        lamp->setFill(Colour{2, 127, 0});
        const QImage second = parent.grab().toImage();
        QCOMPARE(second.pixelColor(box.center()), QColor(2, 127, 0));
        QCOMPARE(second.pixelColor(box.topLeft()), QColor(Qt::blue));
        QCOMPARE(lamp->keptLooks(), 2);
        lamp->setFill(Colour{127, 2, 0});
        QCOMPARE(parent.grab().toImage(), first);
        QCOMPARE(lamp->keptLooks(), 2);
    }

    // A strip label shows its text exactly as a plain sunken, centred label
    // of the same font and place: the times and the date drawn from the
    // font's glyphs, any other text as a label draws it.
    void stripLabelLooksLikeALabel_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("bold");
        QTest::newRow("time of use") << QStringLiteral(" 0: 1: 15") << false;
        QTest::newRow("clock") << QStringLiteral("23:59:08") << false;
        QTest::newRow("date") << QStringLiteral("14/12/2026") << false;
        QTest::newRow("clock, bold") << QStringLiteral("07:41:18") << true;
        QTest::newRow("letters") << QStringLiteral("10:05:07 PM") << false;
        QTest::newRow("accented") << QStringLiteral("lunedì") << false;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("wider than the label") << QStringLiteral("1234567890:1234567890") << false;
    }
    void stripLabelLooksLikeALabel()
    {
        QFETCH(QString, text);
        QFETCH(bool, bold);
        QWidget parent;
        parent.resize(200, 60);
        QFont font = parent.font();
        font.setPixelSize(11);
        font.setBold(bold);
        auto *plain = new QLabel(text, &parent);
        auto *strip = new StripLabel(text, &parent);
        for (QLabel *label : {plain, static_cast<QLabel *>(strip)}) {
            label->setFont(font);
            label->setAlignment(Qt::AlignCenter);
            label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            label->setAutoFillBackground(true);
        }
        plain->setGeometry(5, 5, 68, 19);
        strip->setGeometry(5, 30, 68, 19);
        QCOMPARE(strip->grab().toImage(), plain->grab().toImage());
    }
};

QTEST_MAIN(TestControls)
#include "tst_controls.moc"
