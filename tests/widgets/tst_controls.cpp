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

    // Around its shape a lamp or a rounded bar shows exactly what the window's
    // surface shows there, alone: its colour and the lines that cross the box.
    void roundShapeShowsTheSurfaceAroundIt_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QList<QLineF>>("lines");
        const auto circle = int(ShapeControl::Kind::Circle);
        const auto bar = int(ShapeControl::Kind::RoundedRectangle);
        QTest::newRow("lamp, no line") << circle << QList<QLineF>{};
        QTest::newRow("lamp, line across its top") << circle << QList<QLineF>{QLineF(0, 80, 600, 80)};
        QTest::newRow("lamp, line down its left edge") << circle << QList<QLineF>{QLineF(75, 0, 75, 600)};
        QTest::newRow("lamp, etched pair through its bottom")
            << circle << QList<QLineF>{QLineF(0, 255, 600, 255), QLineF(0, 270, 600, 270)};
        QTest::newRow("lamp, line passing beside the box") << circle << QList<QLineF>{QLineF(0, 300, 600, 300)};
        QTest::newRow("bar, line along its top") << bar << QList<QLineF>{QLineF(0, 80, 600, 80)};
        QTest::newRow("bar, line ending inside the box") << bar << QList<QLineF>{QLineF(0, 90, 200, 90)};
    }
    void roundShapeShowsTheSurfaceAroundIt()
    {
        QFETCH(int, kind);
        QFETCH(QList<QLineF>, lines);
        FormSurface surface;
        surface.resize(60, 40);
        QPalette palette = surface.palette();
        palette.setColor(QPalette::Window, QColor(200, 190, 40));
        surface.setPalette(palette);
        const QColor inks[] = {QColor(Qt::blue), QColor(Qt::white)};
        QList<FormSurface::Line> drawn;
        for (qsizetype k = 0; k < lines.size(); ++k)
            drawn.append({lines[k], inks[k % 2]});
        surface.setLines(drawn);
        auto *shape = new ShapeControl(ShapeControl::Kind(kind), Colour{127, 2, 0}, &surface);
        shape->setBorder(colours::black);
        const TwipsRect place = kind == int(ShapeControl::Kind::Circle) ? TwipsRect{75, 75, 195, 195}
                                                                        : TwipsRect{75, 75, 435, 150};
        shape->setGeometry(toPixels(place));
        const QRect box = shape->geometry();
        const QImage shown = surface.grab(box).toImage().convertToFormat(QImage::Format_RGB32);
        QImage alone(box.size(), QImage::Format_RGB32);
        surface.render(&alone, QPoint(), QRegion(box), QWidget::DrawWindowBackground);
        // Outside the shape: the box's corners, beyond the curve's reach.
        const int reach = std::min(box.width(), box.height()) / 2;
        const QPointF centre = QRectF(QPointF(0, 0), QSizeF(box.size())).center();
        int outside = 0;
        for (int y = 0; y < box.height(); ++y) {
            for (int x = 0; x < box.width(); ++x) {
                const QPointF corner = QPointF(x + 0.5, y + 0.5) - centre;
                const double dx = std::max(0.0, std::abs(corner.x()) - (box.width() / 2.0 - reach));
                const double dy = std::max(0.0, std::abs(corner.y()) - (box.height() / 2.0 - reach));
                if (std::hypot(dx, dy) <= reach + 1)
                    continue;
                ++outside;
                QCOMPARE(shown.pixelColor(x, y), alone.pixelColor(x, y));
            }
        }
        QVERIFY(outside > 0);
        QCOMPARE(shown.pixelColor(box.width() / 2, box.height() / 2), QColor(127, 2, 0));
    }

    // A frame is an etched line through the middle of its caption's line,
    // dark with light a pixel right and below, broken where the caption
    // stands on it near its left end.
    void frameIsAnEtchedLine_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::newRow("with a caption") << QStringLiteral("Stati");
        QTest::newRow("without a caption") << QString();
    }
    void frameIsAnEtchedLine()
    {
        QFETCH(QString, caption);
        QWidget parent;
        QPalette palette = parent.palette();
        palette.setColor(QPalette::Window, QColor(240, 240, 240));
        palette.setColor(QPalette::Dark, QColor(100, 0, 0));
        palette.setColor(QPalette::Light, QColor(0, 0, 250));
        parent.setPalette(palette);
        auto *frame = new FrameControl(caption, &parent);
        frame->setGeometry(0, 0, 120, 80);
        parent.resize(120, 80);
        const QImage image = parent.grab().toImage();
        const int top = frame->fontMetrics().height() / 2;
        const QColor dark(100, 0, 0), light(0, 0, 250), window(240, 240, 240);
        QCOMPARE(image.pixelColor(2, top), dark);               // the line's start, left of the caption
        QCOMPARE(image.pixelColor(3, top + 1), light);
        QCOMPARE(image.pixelColor(0, 50), dark);                // the left side
        QCOMPARE(image.pixelColor(1, 50), light);
        QCOMPARE(image.pixelColor(118, 78), dark);              // the bottom right corner
        QCOMPARE(image.pixelColor(119, 79), light);
        QCOMPARE(image.pixelColor(60, 40), window);             // the inside
        QCOMPARE(image.pixelColor(110, top), dark);             // right of any caption
        // Where the caption stands the line gives way to the window's colour.
        QCOMPARE(image.pixelColor(7, top), caption.isEmpty() ? dark : window);
        QCOMPARE(image.pixelColor(0, 0), window);               // above the line
    }

    // A sunken panel looks exactly as the style draws a sunken WinPanel
    // frame, in every palette group and at sizes down to where the inner
    // shades no longer fit.
    void sunkenPanelLooksAsTheStyleDrawsIt_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("tall panel") << QSize(65, 313) << true;
        QTest::newRow("strip panel") << QSize(145, 17) << true;
        QTest::newRow("disabled") << QSize(40, 30) << false;
        QTest::newRow("too small for the inner shades") << QSize(4, 9) << true;
        QTest::newRow("two pixels") << QSize(2, 2) << true;
    }
    void sunkenPanelLooksAsTheStyleDrawsIt()
    {
        QFETCH(QSize, size);
        QFETCH(bool, enabled);
        QWidget parent;
        QPalette palette = parent.palette();
        palette.setColor(QPalette::Dark, QColor(120, 10, 10));
        palette.setColor(QPalette::Light, QColor(10, 200, 10));
        palette.setColor(QPalette::Shadow, QColor(10, 10, 130));
        palette.setColor(QPalette::Midlight, QColor(220, 220, 0));
        palette.setColor(QPalette::Disabled, QPalette::Dark, QColor(60, 60, 60));
        palette.setColor(QPalette::Window, QColor(240, 240, 240));
        parent.setPalette(palette);
        auto *panel = new SunkenPanel(&parent);
        auto *plain = new QFrame(&parent);
        plain->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
        for (QFrame *frame : {static_cast<QFrame *>(panel), plain}) {
            frame->resize(size);
            frame->setEnabled(enabled);
        }
        QCOMPARE(panel->grab().toImage(), plain->grab().toImage());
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
