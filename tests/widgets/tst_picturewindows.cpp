/*
 * Tests the windows that picture a machine: the state diagram, which lays out a rule table and
 * lights the current state and the rule that fired; the run picture, which draws a trial run as a
 * grid of cells; and ZoomView, which zooms and scrolls both. Most tests build a window around a
 * FakeUi, which records message boxes and hands out queued save-file answers, then wait on laidOut
 * or drawn, since layout and drawing finish after the call returns. The run picture reads the form
 * through a callback and must leave it untouched. Two tests drive a full MainWindow to check the
 * diagram follows real presses and timed runs.
 */
#include "app/form1.h"
#include "diagramwindow.h"
#include "fakeui.h"
#include "mainwindow.h"
#include "machinefixture.h"
#include "runimage.h"
#include "runpicturewindow.h"
#include "zoomview.h"

#include <QAction>
#include <QFileInfo>
#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

using namespace zelvo;
using zelvo::test::FakeUi;
using zelvo::test::StartedForm;
using zelvo::test::table;

namespace {

// table joins the rule lines; twoStates has states 1 and 2, and threeStates adds a state 3 that
// returns to 1.
const QString twoStates = table({"1,0,1,d,2", "2,0,0,s,1", "2,1,1,stop", "fine"});
const QString threeStates = table({"1,0,1,d,2", "2,0,0,s,3", "3,1,1,d,1", "3,0,0,stop", "fine"});

// Rules for states 1 to maxDiagramStates + 1 each point to the next, so the last names one more:
// if the limit were 10 there would be 12 states, the count the too-big message reports.
QString tooManyStates()
{
    QStringList lines;
    for (int s = 1; s <= maxDiagramStates + 1; ++s)
        lines.append(QStringLiteral("%1,0,0,d,%2").arg(s).arg(s + 1));
    lines.append(QStringLiteral("fine"));
    return table(lines);
}

// Twenty states in a row: on a 0 the machine goes on to the next state.
QString twentyStates()
{
    // Each of states 1 to 19 writes 1 and moves on when it reads 0, and stays put on a 1; state 20
    // stops on 0, so a run from blank tape visits every state once.
    QStringList lines;
    for (int s = 1; s < 20; ++s)
        lines << QStringLiteral("%1,0,1,d,%2").arg(s).arg(s + 1) << QStringLiteral("%1,1,1,d,%1").arg(s);
    lines << QStringLiteral("20,0,0,stop") << QStringLiteral("fine");
    return table(lines);
}

// A plain 400 x 300 picture at zoom 1.
class PlainCanvas : public ZoomCanvas {
protected:
    // A fixed 400 x 300 at zoom 1, so at zoom z the canvas must be 400z by 300z.
    QSizeF unzoomedSize() const override { return {400, 300}; }
};

} // namespace

class TestPictureWindows : public QObject {
    Q_OBJECT

private slots:
    void diagramFollowsTheMachine();
    void diagramLaidOutAgainAfterTyping();
    void diagramSaysWhenTooBig();
    void diagramZoomAndExport_data();
    void diagramZoomAndExport();
    void wheelZoomsAroundTheMouse_data();
    void wheelZoomsAroundTheMouse();
    void runPictureShowsACopy();
    void runPictureSharpWhenZoomed();
    void runPictureExport_data();
    void runPictureExport();
    void runPictureOpensFitted_data();
    void runPictureOpensFitted();
    void zoomKeepsTheRowsInView();
    void mainWindowDiagramFollowsPresses();
    void diagramKeepsTheLitStateInView_data();
    void diagramKeepsTheLitStateInView();
};

void TestPictureWindows::diagramFollowsTheMachine()
{
    FakeUi ui;
    DiagramWindow window(ui);
    QSignalSpy laidOut(&window, &DiagramWindow::laidOut);
    // follow takes the table, the current state and the slot of the rule that fired; lit returns
    // the laid-out shapes with that state and rule highlighted.
    window.follow(twoStates, QStringLiteral("1"), 0);
    QTRY_COMPARE(laidOut.size(), 1);
    QCOMPARE(window.diagram().status, LaidOutDiagram::Status::Drawn);
    QCOMPARE(window.shownShapes(), window.diagram().lit(QStringLiteral("1"), 0));

    // A step changes the state and the rule that fired: lit at once, with
    // no new layout.
    window.follow(twoStates, QStringLiteral("2"), 1);
    // A change of state alone is shown at once from the existing layout, with no second laidOut.
    QCOMPARE(window.shownShapes(), window.diagram().lit(QStringLiteral("2"), 1));
    QVERIFY(window.shownShapes() != window.diagram().lit(QStringLiteral("1"), 0));
    QVERIFY(!window.layingOut());
    QCOMPARE(laidOut.size(), 1);
}

void TestPictureWindows::diagramLaidOutAgainAfterTyping()
{
    FakeUi ui;
    DiagramWindow window(ui);
    QSignalSpy laidOut(&window, &DiagramWindow::laidOut);
    window.follow(twoStates, QStringLiteral("1"), 0);
    QTRY_COMPARE(laidOut.size(), 1);

    // Typing: the drawing stays as it was while the keys come, then the
    // last table is laid out once.
    const QString typed = threeStates;
    // Prefixes of 10, 20, 30 characters and so on arrive like keystrokes; each one puts off the
    // layout, and meanwhile the old diagram with states 1 and 2 stays.
    for (int n = 10; n <= typed.size(); n += 10)
        window.follow(typed.left(n), QStringLiteral("1"), 0);
    window.follow(typed, QStringLiteral("1"), 0);
    QVERIFY(window.layingOut());
    QCOMPARE(window.diagram().states, (QStringList{"1", "2"}));
    QTRY_COMPARE(laidOut.size(), 2);
    QCOMPARE(window.diagram().states, (QStringList{"1", "2", "3"}));
    QCOMPARE(window.shownShapes(), window.diagram().lit(QStringLiteral("1"), 0));
}

void TestPictureWindows::diagramSaysWhenTooBig()
{
    FakeUi ui;
    DiagramWindow window(ui);
    QSignalSpy laidOut(&window, &DiagramWindow::laidOut);
    window.follow(tooManyStates(), QStringLiteral("1"), 0);
    QTRY_COMPARE(laidOut.size(), 1);
    // maxDiagramStates + 2 is the state count tooManyStates builds, and nothing at all is drawn.
    QCOMPARE(window.message(), QStringLiteral("Il diagramma è troppo grande per restare leggibile: %1 stati, "
                                              "se ne disegnano al massimo %2.")
                                   .arg(maxDiagramStates + 2)
                                   .arg(maxDiagramStates));
    QVERIFY(window.shownShapes().isEmpty());
}

void TestPictureWindows::diagramZoomAndExport_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("written");   // the file expected, or empty
    QTest::addColumn<QString>("message");   // the message box expected, or empty
    // The suffix picks the format and no suffix means PNG; a path in a folder that does not exist
    // writes nothing and gives one message naming the full path.
    QTest::newRow("svg") << "d.svg" << "d.svg" << "";
    QTest::newRow("png") << "d.png" << "d.png" << "";
    QTest::newRow("no suffix: png") << "d" << "d.png" << "";
    QTest::newRow("missing folder") << "nessuna/d.svg" << "" << "Impossibile scrivere il file %1/nessuna/d.svg";
}

void TestPictureWindows::diagramZoomAndExport()
{
    QFETCH(QString, name);
    QFETCH(QString, written);
    QFETCH(QString, message);
    FakeUi ui;
    DiagramWindow window(ui);
    QSignalSpy laidOut(&window, &DiagramWindow::laidOut);
    window.follow(twoStates, QStringLiteral("1"), 0);
    QTRY_COMPARE(laidOut.size(), 1);

    // zoomIn followed by zoomOut must come back exactly to the start value.
    const double zoom = window.zoom();
    window.zoomIn();
    QVERIFY(window.zoom() > zoom);
    window.zoomOut();
    QCOMPARE(window.zoom(), zoom);

    QTemporaryDir dir;
    // FakeUi answers the save dialog with this path, so it is queued before exportImage asks.
    ui.saveAnswers.append(dir.filePath(name));
    window.exportImage();
    if (!written.isEmpty()) {
        QVERIFY(QFileInfo(dir.filePath(written)).size() > 0);
        QVERIFY(ui.messages.isEmpty());
    } else {
        QCOMPARE(ui.messages.size(), 1);
        QCOMPARE(ui.messages[0].prompt, message.arg(dir.path()));
        QCOMPARE(ui.messages[0].title, QStringLiteral("Esporta immagine"));
    }
}

void TestPictureWindows::wheelZoomsAroundTheMouse_data()
{
    QTest::addColumn<int>("turn");     // the wheel's turn, in eighths of a degree
    QTest::addColumn<int>("turns");    // how many times
    QTest::addColumn<double>("zoom");  // the zoom after them
    // The view zooms by 2 per notch of 120 between 0.25 and 16: three notches give 8, five would
    // give 32 and stop at 16, three out would give 0.125 and stop at 0.25.
    QTest::newRow("in") << 120 << 1 << 2.0;
    QTest::newRow("in three times") << 120 << 3 << 8.0;
    QTest::newRow("in beyond the largest") << 120 << 5 << 16.0;
    QTest::newRow("out") << -120 << 1 << 0.5;
    QTest::newRow("out beyond the smallest") << -120 << 3 << 0.25;
}

// The canvas point under the mouse stays under it while the wheel zooms,
// within the view's bounds; the keys + and - zoom too.
void TestPictureWindows::wheelZoomsAroundTheMouse()
{
    QFETCH(int, turn);
    QFETCH(int, turns);
    QFETCH(double, zoom);
    auto *canvas = new PlainCanvas;
    ZoomView view(canvas, {2, 0.25, 16});
    view.resize(220, 180);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Scrolling to (60, 40) first makes the zoom keep a point that is not at the origin.
    view.horizontalScrollBar()->setValue(60);
    view.verticalScrollBar()->setValue(40);
    const QPointF mouse(70, 50);
    // under is the canvas point under the mouse in unzoomed units, the same at any zoom.
    const QPointF under = QPointF(canvas->mapFrom(view.viewport(), mouse.toPoint())) / canvas->zoom();
    for (int i = 0; i < turns; ++i) {
        QWheelEvent wheel(mouse, view.viewport()->mapToGlobal(mouse), QPoint(), QPoint(0, turn), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view.viewport(), &wheel);
    }
    QCOMPARE(view.zoom(), zoom);
    QCOMPARE(canvas->size(), (QSizeF(400, 300) * zoom).toSize());
    // At zoom 0.5 the canvas is 200 x 150, smaller than the 220 x 180 view, so nothing scrolls and
    // the point cannot be held.
    if (zoom > 1) {
        // Large enough to scroll both ways: the point stayed, to a pixel.
        const QPointF now = QPointF(canvas->mapFrom(view.viewport(), mouse.toPoint())) / canvas->zoom();
        // Multiplying the unzoomed difference by the zoom gives it in screen pixels.
        QVERIFY2(std::abs(now.x() - under.x()) * zoom <= 1 && std::abs(now.y() - under.y()) * zoom <= 1,
                 qPrintable(QStringLiteral("%1,%2 then %3,%4").arg(under.x()).arg(under.y()).arg(now.x()).arg(now.y())));
    }

    QKeyEvent plus(QEvent::KeyPress, Qt::Key_Plus, Qt::NoModifier, QStringLiteral("+"));
    QVERIFY(view.zoomKey(&plus));
    // "+" doubles up to the largest zoom; zoomKey returns true for a key it handled and false for
    // any other.
    QCOMPARE(view.zoom(), std::min(zoom * 2, 16.0));
    QKeyEvent minus(QEvent::KeyPress, Qt::Key_Minus, Qt::NoModifier, QStringLiteral("-"));
    QVERIFY(view.zoomKey(&minus));
    QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QVERIFY(!view.zoomKey(&other));
}

void TestPictureWindows::runPictureShowsACopy()
{
    StartedForm m;
    m.form.Text2 = threeStates;
    FakeUi ui;
    RunPictureWindow window(ui, [&m]() -> const Form1 & { return m.form; });
    QSignalSpy drawn(&window, &RunPictureWindow::drawn);
    window.setSteps(30);
    window.draw();
    QTRY_COMPARE(drawn.size(), 1);

    // The same picture is computed directly from the form's table, tape, head and state; the
    // window's image must match it cell for cell.
    const RunPicture model = pictureRun(m.form.Text2, m.form.tape, m.form.head(), m.form.Text6, 30);
    QCOMPARE(window.image(), runImage(model));
    QCOMPARE(window.info(), runPictureInfo(model));
    QVERIFY(window.legend().contains(QStringLiteral("testina")));
    // The machine itself did not move.
    QCOMPARE(m.form.Text6, QStringLiteral("1"));
    QCOMPARE(m.form.head(), qint64(5000));
    QCOMPARE(m.form.tape[5000], QStringLiteral("0"));

    // The state-colour choice redraws from the same run, matching runImage with state colours.
    window.setStateColours(true);
    QCOMPARE(window.image(), runImage(model, true));
}

void TestPictureWindows::runPictureSharpWhenZoomed()
{
    StartedForm m;
    m.form.Text2 = threeStates;
    FakeUi ui;
    RunPictureWindow window(ui, [&m]() -> const Form1 & { return m.form; });
    QSignalSpy drawn(&window, &RunPictureWindow::drawn);
    window.setSteps(12);
    window.draw();
    QTRY_COMPARE(drawn.size(), 1);
    // The zoom is set to 1 first because a drawn picture opens at a fitted zoom; two zoomIns then
    // give 1 to 2 to 4.
    window.view()->setZoom(1);
    window.zoomIn();
    window.zoomIn();
    QCOMPARE(window.zoom(), 4.0);

    // Each cell a 4 x 4 square of its own colour, no blend at the edges.
    QWidget *canvas = window.findChild<QWidget *>(QStringLiteral("canvas"));
    QVERIFY(canvas);
    const QImage shown = canvas->grab().toImage();
    const QImage &cells = window.image();
    QCOMPARE(shown.size() / shown.devicePixelRatio(), cells.size() * 4);
    const double ratio = shown.devicePixelRatio();
    for (int r = 0; r < cells.height(); ++r) {
        for (int c = 0; c < cells.width(); ++c) {
            for (int dy = 0; dy < 4; ++dy) {
                for (int dx = 0; dx < 4; ++dx) {
                    // One device pixel per logical pixel is sampled, scaled by the device pixel
                    // ratio; all 16 in each cell must equal the cell's colour, so no smoothing
                    // crosses the cell edges.
                    const QPoint at(int((c * 4 + dx) * ratio), int((r * 4 + dy) * ratio));
                    QVERIFY2(shown.pixelColor(at) == cells.pixelColor(c, r),
                             qPrintable(QStringLiteral("row %1, column %2").arg(r).arg(c)));
                }
            }
        }
    }
}

void TestPictureWindows::runPictureExport_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("cell");   // the side chosen beside "Esporta immagine…"
    QTest::newRow("png, cells of 8") << "storia.png" << 8;
    QTest::newRow("png, cells of 20") << "storia.png" << 20;
    QTest::newRow("svg, cells of 5") << "storia.svg" << 5;
}

// The window writes what saveRunPicture writes for its picture, with the
// cells of the size chosen.
void TestPictureWindows::runPictureExport()
{
    QFETCH(QString, name);
    QFETCH(int, cell);
    StartedForm m;
    m.form.Text2 = threeStates;
    FakeUi ui;
    RunPictureWindow window(ui, [&m]() -> const Form1 & { return m.form; });
    QSignalSpy drawn(&window, &RunPictureWindow::drawn);
    window.setSteps(40);
    window.draw();
    QTRY_COMPARE(drawn.size(), 1);
    window.setExportCell(cell);
    QTemporaryDir dir;
    ui.saveAnswers.append(dir.filePath(name));
    window.exportImage();
    QVERIFY(ui.messages.isEmpty());
    const QString expected = dir.filePath(QStringLiteral("atteso.") + QFileInfo(name).suffix());
    // saveRunPicture returns an empty string on success; the window's file must match its output
    // byte for byte.
    QCOMPARE(saveRunPicture(expected, window.picture(), false, cell), QString());
    QFile written(dir.filePath(name));
    QFile wanted(expected);
    QVERIFY(written.open(QIODevice::ReadOnly) && wanted.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), wanted.readAll());
    if (name.endsWith(QLatin1String(".png"))) {
        const QImage image(dir.filePath(name));
        QVERIFY(image.width() >= window.picture().columns * cell);
        // The PNG is at least as wide as the cells and strictly taller than their rows.
        QVERIFY(image.height() > window.picture().rows() * cell);
    }
}

void TestPictureWindows::runPictureOpensFitted_data()
{
    QTest::addColumn<int>("steps");
    QTest::addColumn<bool>("whole");   // the whole picture in view
    QTest::newRow("a short run: large cells, all in view") << 9 << true;
    QTest::newRow("a run of 60 steps") << 60 << true;
    QTest::newRow("a long run: cells of a few pixels, scrolled") << 3000 << false;
}

// A drawn picture is fitted to the window: its cells are squares of at
// least a few pixels, and as large as lets the whole picture show.
void TestPictureWindows::runPictureOpensFitted()
{
    QFETCH(int, steps);
    QFETCH(bool, whole);
    StartedForm m;
    m.form.Text2 = threeStates;
    FakeUi ui;
    RunPictureWindow window(ui, [&m]() -> const Form1 & { return m.form; });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy drawn(&window, &RunPictureWindow::drawn);
    window.setSteps(steps);
    window.draw();
    QTRY_COMPARE(drawn.size(), 1);
    QVERIFY(window.fitting());
    QVERIFY(window.zoom() >= RunCanvas::smallestFittedCell);
    QWidget *canvas = window.findChild<QWidget *>(QStringLiteral("canvas"));
    QWidget *viewport = window.view()->viewport();
    const QRect shown(canvas->mapTo(viewport, QPoint(0, 0)), canvas->size());
    // The canvas is the image scaled by the zoom, so the zoom is the side of one cell in pixels.
    QCOMPARE(shown.size(), window.image().size() * window.zoom());
    QCOMPARE(viewport->rect().contains(shown), whole);
    if (whole) {
        // Twice the cells would not fit.
        const QSize twice = window.image().size() * window.zoom() * 2;
        QVERIFY(twice.width() > viewport->width() || twice.height() > viewport->height());
    } else {
        // A long run cannot fit even at the smallest cell, so it stays there and scrolls.
        QCOMPARE(window.zoom(), RunCanvas::smallestFittedCell);
    }

    // A larger window: fitted again. Zooming by hand ends the fitting.
    window.resize(window.size() * 2);
    QTRY_VERIFY(window.zoom() >= RunCanvas::smallestFittedCell);
    QVERIFY(window.fitting());
    window.zoomOut();
    QVERIFY(!window.fitting());
}

// "+" keeps the first rows in view, and the scroll bar where the picture
// stands; "-" and the fit bring the whole picture back.
void TestPictureWindows::zoomKeepsTheRowsInView()
{
    StartedForm m;
    m.form.Text2 = threeStates;
    FakeUi ui;
    RunPictureWindow window(ui, [&m]() -> const Form1 & { return m.form; });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy drawn(&window, &RunPictureWindow::drawn);
    window.setSteps(60);
    window.draw();
    QTRY_COMPARE(drawn.size(), 1);
    // At this window's size a 60-step run already opens at the smallest fitted cell, which leaves
    // room for six zoomIns.
    QCOMPARE(window.zoom(), RunCanvas::smallestFittedCell);
    QWidget *canvas = window.findChild<QWidget *>(QStringLiteral("canvas"));
    QScrollBar *bar = window.view()->verticalScrollBar();
    for (int k = 0; k < 6; ++k) {
        window.zoomIn();
        // The canvas position mirrors the scroll bars, and the top row stays at y = 0 after every
        // zoomIn.
        QCOMPARE(canvas->y(), -bar->value());
        QVERIFY2(canvas->y() == 0, qPrintable(QStringLiteral("+ %1 times: the first row at %2").arg(k + 1).arg(canvas->y())));
        QCOMPARE(canvas->x(), -window.view()->horizontalScrollBar()->value());
    }
    // Scrolled down, "+" keeps the middle of what is shown.
    bar->setValue(bar->maximum() / 2);
    window.zoomOut();
    window.zoomOut();
    QCOMPARE(canvas->y(), -bar->value());
    // The key 0 brings the fitting back and the whole canvas inside the viewport.
    QKeyEvent fit(QEvent::KeyPress, Qt::Key_0, Qt::NoModifier, QStringLiteral("0"));
    QApplication::sendEvent(&window, &fit);
    QVERIFY(window.fitting());
    QVERIFY(window.view()->viewport()->rect().contains(QRect(canvas->mapTo(window.view()->viewport(), QPoint()), canvas->size())));
}

void TestPictureWindows::mainWindowDiagramFollowsPresses()
{
    MainWindow main;
    Form1 &form = main.form();
    form.Text2 = threeStates;
    main.syncFromModel();
    QAction *open = main.findChild<QAction *>(QStringLiteral("Diagramma"));
    QVERIFY(open);
    DiagramWindow &window = main.diagramWindow();
    QSignalSpy laidOut(&window, &DiagramWindow::laidOut);
    open->trigger();
    QVERIFY(window.isVisible());
    QTRY_COMPARE(laidOut.size(), 1);
    QCOMPARE(window.diagram().states, (QStringList{"1", "2", "3"}));

    // Each press lights the state the machine is in, and the arrow and label
    // of the rule that fired: 1,0,1,d,2 (slot 1), then 2,0,0,s,3 (slot 2).
    const QList<QPair<QString, int>> presses{{"2", 1}, {"3", 2}};
    for (const auto &[state, slot] : presses) {
        form.Command1_Click();
        main.syncFromModel();
        QCOMPARE(form.Text6, state);
        const int lit = window.diagram().stateIndex(state);
        const int litEdge = window.diagram().edgeOfSlot(slot);
        QVERIFY(litEdge >= 0);
        int litRings = 0;
        QStringList litArrow;
        // Shapes equal to the laid-out ones are unlit; each changed one must be the one state ring
        // or a part of the fired rule's arrow, in the order line, head, label.
        for (int i = 0; i < window.shownShapes().size(); ++i) {
            const DiagramShape &shown = window.shownShapes()[i];
            if (shown == window.diagram().shapes[i])
                continue;
            if (shown.role == DiagramShape::Role::State) {
                ++litRings;
                QCOMPARE(shown.state, lit);
                continue;
            }
            QCOMPARE(shown.edge, litEdge);
            if (shown.role == DiagramShape::Role::Label) {
                QCOMPARE(shown.slot, slot);
                litArrow.append(shown.text);
            } else {
                litArrow.append(shown.role == DiagramShape::Role::Edge ? QStringLiteral("line") : QStringLiteral("head"));
            }
        }
        QCOMPARE(litRings, 1);
        const QString label = slot == 1 ? QString::fromUtf8("0→1, d") : QString::fromUtf8("0→0, s");
        QCOMPARE(litArrow, (QStringList{"line", "head", label}));
    }
    // Two presses lit new parts without a second layout.
    QCOMPARE(laidOut.size(), 1);
}

void TestPictureWindows::diagramKeepsTheLitStateInView_data()
{
    QTest::addColumn<bool>("follow");
    QTest::addColumn<bool>("fit");
    QTest::newRow("following") << true << false;
    QTest::newRow("fitted") << false << true;
    QTest::newRow("neither") << false << false;
}

// A run over the twenty states, state after state: while following (or
// fitted) the lit state is inside the view at every step; otherwise some
// go out of it.
void TestPictureWindows::diagramKeepsTheLitStateInView()
{
    QFETCH(bool, follow);
    QFETCH(bool, fit);
    MainWindow main;
    Form1 &form = main.form();
    form.Text2 = twentyStates();
    main.syncFromModel();
    DiagramWindow &window = main.diagramWindow();
    QSignalSpy laidOut(&window, &DiagramWindow::laidOut);
    main.findChild<QAction *>(QStringLiteral("Diagramma"))->trigger();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(laidOut.size(), 1);
    window.setFollowing(follow);
    window.setFitting(fit);
    QWidget *canvas = window.findChild<QWidget *>(QStringLiteral("canvas"));
    QWidget *viewport = window.view()->viewport();
    // Without fitting, the drawing must be wider than the viewport, or no lit state could ever
    // leave it.
    if (!fit)
        QVERIFY(canvas->width() > viewport->width());   // the drawing is larger than the window

    form.setRunSpeed(500);
    int steps = 0;
    int outOfView = 0;
    QTimer watch;
    // Every millisecond the lit state's area, scaled by the zoom and moved into viewport
    // coordinates, is checked against the viewport; samples with no lit state are skipped.
    connect(&watch, &QTimer::timeout, this, [&] {
        const QRectF area = window.litStateArea();
        if (area.isEmpty())
            return;
        ++steps;
        const QRectF zoomed(area.topLeft() * window.zoom(), area.size() * window.zoom());
        const QRectF inViewport = zoomed.translated(canvas->mapTo(viewport, QPoint()));
        if (!QRectF(viewport->rect()).contains(inViewport))
            ++outOfView;
    });
    watch.start(1);
    main.findChild<QAction *>(QStringLiteral("Velocita"))->trigger();
    // The run is waited on for up to 20 seconds; it must end on the stop rule, which shows FINITO.
    QTRY_VERIFY_WITH_TIMEOUT(!form.runAtSpeed.active, 20000);
    watch.stop();
    QCOMPARE(form.Text5, QStringLiteral("FINITO"));
    // More than five samples with a lit state make the out-of-view count meaningful.
    QVERIFY(steps > 5);
    if (follow || fit)
        QCOMPARE(outOfView, 0);
    else
        QVERIFY(outOfView > 0);
}

// QTEST_MAIN makes the QApplication the widgets need and runs each slot in turn.
QTEST_MAIN(TestPictureWindows)
#include "tst_picturewindows.moc"
