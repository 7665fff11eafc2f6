/*
 * Checks the files drawn from a laid-out table diagram and from a run picture. The helpers read a
 * saved SVG back with QXmlStreamReader, keeping a stack of group transforms or group fills so that
 * circle centres and rectangle colours can be compared with what was drawn. Tests match an SVG's
 * texts, paths and centres against the display list, sample PNG pixels against lit states and the
 * run image, and check cell sizes and legends in exported run pictures. They also check that
 * saving onto folders, pipes or symbolic links fails with a named reason, and that awkward state
 * names still give well-formed XML.
 */
#include "machinefixture.h"
#include "diagrampainter.h"
#include "export.h"
#include "runimage.h"

#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTransform>
#include <QXmlStreamReader>

#include <sys/stat.h>

using namespace zelvo;
using zelvo::test::StartedForm;
using zelvo::test::table;

namespace {

// Only red, green and blue are carried over, so the QColor is opaque.
QColor toColor(Colour c)
{
    return QColor(c.red, c.green, c.blue);
}

// What an SVG file holds: its circles and ellipses (centres in the file's
// units, the transforms of their groups applied), how many paths, and its
// texts in order.
struct SvgContent {
    // Already mapped through every enclosing group's transform.
    QList<QPointF> centres;
    int paths = 0;
    QStringList texts;
};

// Only the matrix form is parsed. Any other or malformed value gives the identity, so such a group
// adds nothing to the stack.
QTransform groupTransform(const QStringView attribute)
{
    // QSvgGenerator writes "matrix(a,b,c,d,e,f)".
    if (!attribute.startsWith(u"matrix("))
        return {};
    // mid(7, size - 8) drops the seven characters of "matrix(" and the closing bracket:
    // "matrix(1,0,0,1,5,6)" splits into 1,0,0,1,5,6.
    const QStringList n = attribute.mid(7, attribute.size() - 8).toString().split(u',');
    if (n.size() != 6)
        return {};
    return QTransform(n[0].toDouble(), n[1].toDouble(), n[2].toDouble(), n[3].toDouble(), n[4].toDouble(),
                      n[5].toDouble());
}

SvgContent readSvg(const QString &path)
{
    SvgContent content;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return content;
    QXmlStreamReader xml(&file);
    // Stack of combined transforms with the identity at the bottom. Each g pushes its own
    // transform times the one in force and its end pops it, so last() is the transform for the
    // current element.
    QList<QTransform> transforms{QTransform()};
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto a = xml.attributes();
            if (xml.name() == u"g") {
                // QTransform composes left to right: a point goes through the group's own matrix
                // first, then through those of the enclosing groups.
                transforms.append(groupTransform(a.value(QLatin1String("transform"))) * transforms.last());
            } else if (xml.name() == u"circle" || xml.name() == u"ellipse") {
                content.centres.append(
                    transforms.last().map(QPointF(a.value(QLatin1String("cx")).toDouble(), a.value(QLatin1String("cy")).toDouble())));
            } else if (xml.name() == u"path") {
                ++content.paths;
            } else if (xml.name() == u"text") {
                // readElementText consumes up to the text's end element, so nothing inside it is
                // visited.
                content.texts.append(xml.readElementText());
            }
        } else if (xml.isEndElement() && xml.name() == u"g") {
            transforms.removeLast();
        }
    }
    // A parse error is added among the texts, so a test comparing texts fails and prints it.
    if (xml.hasError())
        content.texts.append(QStringLiteral("<xml error: ") + xml.errorString() + u'>');
    return content;
}

// The rectangles of an SVG file with the fill of their group, and its texts.
struct SvgRects {
    QList<QPair<QRectF, QColor>> rects;
    QStringList texts;
};

SvgRects readSvgRects(const QString &path)
{
    SvgRects content;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return content;
    QXmlStreamReader xml(&file);
    // Stack of group fills. A g without a fill inherits its parent's; the bottom entry is an
    // invalid QColor, meaning no group set one.
    QList<QColor> fills{QColor()};
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto a = xml.attributes();
            if (xml.name() == u"g") {
                fills.append(a.hasAttribute(QLatin1String("fill")) ? QColor(a.value(QLatin1String("fill")).toString())
                                                                   : fills.last());
            } else if (xml.name() == u"rect") {
                // The rectangle's colour is its enclosing group's fill, not an attribute of the
                // rect itself.
                content.rects.append({QRectF(a.value(QLatin1String("x")).toDouble(), a.value(QLatin1String("y")).toDouble(),
                                             a.value(QLatin1String("width")).toDouble(),
                                             a.value(QLatin1String("height")).toDouble()),
                                      fills.last()});
            } else if (xml.name() == u"text") {
                content.texts.append(xml.readElementText());
            }
        } else if (xml.isEndElement() && xml.name() == u"g") {
            fills.removeLast();
        }
    }
    if (xml.hasError())
        content.texts.append(QStringLiteral("<xml error: ") + xml.errorString() + u'>');
    return content;
}

// States a and b, with a stop rule in b, shared by several tests.
const QString namedStates = table({"a,0,1,d,b", "b,1,1,s,a", "b,0,0,stop", "a,1,1,d,a", "fine"});

} // namespace

class TestRender : public QObject {
    Q_OBJECT

private slots:
    void svgHoldsTheDisplayList_data();
    void svgHoldsTheDisplayList();
    void pngShowsTheLitState();
    void runPicturePixels_data();
    void runPicturePixels();
    void runPictureFile();
    void runPictureFileScale_data();
    void runPictureFileScale();
    void badPaths_data();
    void badPaths();
    void svgIsWellFormedXml_data();
    void svgIsWellFormedXml();
};

void TestRender::svgHoldsTheDisplayList_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("slot");
    // slot is passed to lit together with the state; an empty state lights no ring.
    QTest::newRow("named states, nothing lit") << namedStates << QString() << 0;
    QTest::newRow("named states, b lit and its stop rule") << namedStates << "b" << 3;
    QTest::newRow("three rules on one arrow")
        << table({"1,0,1,d,2", "1,1,0,s,2", "1,2,2,d,2", "2,0,0,stop", "fine"}) << "1" << 2;
}

void TestRender::svgHoldsTheDisplayList()
{
    QFETCH(QString, text);
    QFETCH(QString, state);
    QFETCH(int, slot);
    const LaidOutDiagram d = layOutTable(text);
    QCOMPARE(d.status, LaidOutDiagram::Status::Drawn);
    // lit gives the display list with that state and slot lit; this same list is saved and used
    // for the expected counts.
    const QList<DiagramShape> shapes = d.lit(state, slot);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("d.svg"));
    QCOMPARE(saveDiagram(path, d, shapes), QString());
    const SvgContent svg = readSvg(path);

    // Expected content from the display list: ellipse centres converted from twips to pixels, each
    // curve or polygon one path, and the texts in order.
    QList<QPointF> centres;
    int paths = 0;
    QStringList texts;
    for (const DiagramShape &shape : shapes) {
        switch (shape.kind) {
        case DiagramShape::Kind::Ellipse:
            centres.append(shape.points[0] / diagramTwipsPerPixel);
            break;
        case DiagramShape::Kind::Curve:
        case DiagramShape::Kind::Polygon:
            ++paths;
            break;
        case DiagramShape::Kind::Text:
            texts.append(shape.text);
            break;
        }
    }
    QCOMPARE(svg.texts, texts);
    QCOMPARE(svg.paths, paths);
    QCOMPARE(svg.centres.size(), centres.size());
    for (int i = 0; i < centres.size(); ++i) {
        // Half a pixel of tolerance allows for rounding in the numbers written to the SVG.
        QVERIFY2(QLineF(svg.centres[i], centres[i]).length() < 0.5,
                 qPrintable(QStringLiteral("circle %1").arg(i)));
    }
}

void TestRender::pngShowsTheLitState()
{
    const LaidOutDiagram d = layOutTable(namedStates);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("d.png"));
    QCOMPARE(saveDiagram(path, d, d.lit(QStringLiteral("b"), 0)), QString());
    const QImage image(path);
    QVERIFY(!image.isNull());
    // The PNG is drawn at twice the pixel size: the diagram's size in twips divided by twips per
    // pixel, then doubled.
    QCOMPARE(image.size(), (QSizeF(d.size) / diagramTwipsPerPixel * 2).toSize());
    // Inside each ring, clear of its name: the lit one orange, the other
    // pale. The lit look comes from the display list.
    const QList<DiagramShape> lit = d.lit(QStringLiteral("b"), 0);
    for (const DiagramShape &ring : lit) {
        if (ring.role != DiagramShape::Role::State)
            continue;
        // The sample point is the centre moved 0.75 ry downwards, then scaled from twips to the
        // image as above.
        const QPointF inside = (ring.points[0] + QPointF(0, ring.ry * 0.75)) / diagramTwipsPerPixel * 2;
        QCOMPARE(image.pixelColor(inside.toPoint()), toColor(ring.fill));
    }
}

void TestRender::runPicturePixels_data()
{
    QTest::addColumn<bool>("stateColours");
    QTest::newRow("head in the head colour") << false;
    QTest::newRow("head in its state's colour") << true;
}

void TestRender::runPicturePixels()
{
    QFETCH(bool, stateColours);
    // Writes 1 2 1 2 ... to the right, then turns back over them.
    StartedForm m;
    Form1 &f = m.form;
    f.Text2 = table({"1,0,1,d,2", "2,0,2,d,3", "3,0,1,d,4", "4,0,0,s,5", "5,1,1,s,5", "5,2,2,s,5", "5,0,0,stop",
                     "fine"});
    // Fifty steps are enough for this table to reach its stop rule.
    const RunPicture p = pictureRun(f.Text2, f.tape, f.head(), f.Text6, 50);
    QCOMPARE(p.end, RunEnd::Finished);
    const QImage image = runImage(p, stateColours);
    // One pixel per cell: columns wide and rows high.
    QCOMPARE(image.size(), QSize(p.columns, p.rows()));

    // Row r, column c: the colour of the symbol the machine shows in that
    // cell after r single-step presses; the head's cell in the head's colour.
    for (int r = 0; r < p.rows(); ++r) {
        for (int c = 0; c < p.columns; ++c) {
            const qint64 cell = p.firstCell + c;
            QColor expected;
            // The head's cell takes headColour or, with stateColours, the colour at the index of
            // the form's current state in p.states.
            if (cell == f.head()) {
                expected = stateColours ? toColor(p.stateColours[p.states.indexOf(f.Text6)]) : toColor(headColour);
            } else {
                expected = toColor(p.symbolColours[p.symbols.indexOf(f.tape[cell])]);
            }
            QVERIFY2(image.pixelColor(c, r) == expected, qPrintable(QStringLiteral("row %1, column %2").arg(r).arg(c)));
        }
        // The form is stepped in lock step with the rows. The press after the last row is never
        // checked.
        f.runPress();
    }
}

void TestRender::runPictureFile()
{
    StartedForm m;
    m.form.Text2 = table({"1,0,1,d,1", "1,1,0,d,1", "fine"});
    const RunPicture p = pictureRun(m.form.Text2, m.form.tape, m.form.head(), m.form.Text6, 30);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("storia.png"));
    QCOMPARE(saveRunPicture(path, p), QString());
    const QImage read(path);
    // At least default-sized cells across, and taller than the rows of cells alone.
    QVERIFY(read.width() >= p.columns * defaultCellPixels && read.height() > p.rows() * defaultCellPixels);
    // The PNG carries the legend and the run's description as text entries.
    QCOMPARE(read.text(QStringLiteral("Legenda")), runLegend(p));
    QCOMPARE(read.text(QStringLiteral("Description")),
             QStringLiteral("Eseguiti tutti i passi chiesti. Una riga per passo, 30 passi"));
}

void TestRender::runPictureFileScale_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("asked");        // the cell's side asked for
    QTest::addColumn<bool>("stateColours");
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("cell");         // the side drawn; 0: smaller than asked, within the largest area
    // A cell of 0 means the side must come out smaller than asked, within largestCellArea.
    QTest::newRow("png, cells of 8") << "s.png" << 8 << false << 30 << 8;
    QTest::newRow("png, cells of 3, head by state") << "s.png" << 3 << true << 30 << 3;
    // An asked side of 500 is clamped to largestCellPixels.
    QTest::newRow("png, beyond the largest cell") << "s.png" << 500 << false << 12 << largestCellPixels;
    QTest::newRow("svg, cells of 8") << "s.svg" << 8 << false << 30 << 8;
    QTest::newRow("svg, cells of 12, head by state") << "s.svg" << 12 << true << 30 << 12;
    // Six hundred steps give 601 rows, too many for cells of 8 within the largest area.
    QTest::newRow("png, a long run's cells smaller") << "s.png" << 8 << false << 600 << 0;
}

// An exported run picture shows each cell as a square of the side asked
// for, in its colour, under a line that says how the run ended and above
// a legend of the colours drawn in the picture itself.
void TestRender::runPictureFileScale()
{
    QFETCH(QString, name);
    QFETCH(int, asked);
    QFETCH(bool, stateColours);
    QFETCH(int, steps);
    QFETCH(int, cell);
    StartedForm m;
    // Right over the tape, writing 1 0 1 0 ...; in state 2 over the 1s.
    m.form.Text2 = table({"1,0,1,d,2", "2,0,0,d,1", "1,1,1,d,2", "2,1,1,d,2", "fine"});
    // Two 1s to the right of the head at 5000, so the run also meets a 1 in state 2.
    m.form.tape.set(5003, QStringLiteral("1"));
    m.form.tape.set(5004, QStringLiteral("1"));
    const RunPicture p = pictureRun(m.form.Text2, m.form.tape, m.form.head(), m.form.Text6, steps);
    const QImage cells = runImage(p, stateColours);
    // The side the export really uses for this picture and the side asked.
    const int side = exportCellPixels(p, asked);
    QCOMPARE(p.steps, qint64(steps));
    if (cell > 0) {
        QCOMPARE(side, cell);
    } else {
        QVERIFY(side < asked);
        QVERIFY(qint64(p.rows()) * p.columns * side * side <= largestCellArea);
    }
    // Row 0's head colour, which the PNG search looks for.
    const QColor head = stateColours ? toColor(p.stateColours[int(p.rowStates[0])]) : toColor(headColour);

    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QCOMPARE(saveRunPicture(path, p, stateColours, asked), QString());
    QStringList legend;
    for (const RunLegendItem &item : runLegendItems(p, stateColours))
        legend << item.text;
    QVERIFY(legend.contains(stateColours ? QStringLiteral("testina nello stato 1") : QStringLiteral("testina")));
    QVERIFY(legend.contains(QStringLiteral("1")));

    if (name.endsWith(QLatin1String(".png"))) {
        const QImage read = QImage(path).convertToFormat(QImage::Format_RGB32);
        // The first row's head cell: the first pixel of the head's colour.
        QPoint corner(-1, -1);
        // Scans rows from the top and stops at the first row holding a pixel of the head colour;
        // its first such pixel is taken as row 0's head cell.
        for (int y = 0; y < read.height() && corner.y() < 0; ++y) {
            for (int x = 0; x < read.width(); ++x) {
                if (read.pixelColor(x, y) == head) {
                    corner = QPoint(x, y);
                    break;
                }
            }
        }
        QVERIFY(corner.y() >= 0);
        // The grid's origin is that corner moved left by the head's column times the side.
        const QPoint origin = corner - QPoint(p.headColumn(0) * side, 0);
        for (int r = 0; r < p.rows(); ++r) {
            for (int c = 0; c < p.columns; ++c) {
                // Each cell's top-left and bottom-right pixels must match the one-pixel-per-cell
                // image.
                for (const QPoint inside : {QPoint(0, 0), QPoint(side - 1, side - 1)}) {
                    const QPoint at = origin + QPoint(c * side, r * side) + inside;
                    QVERIFY2(read.pixelColor(at) == cells.pixelColor(c, r),
                             qPrintable(QStringLiteral("row %1, column %2").arg(r).arg(c)));
                }
            }
        }
        QVERIFY(read.height() > origin.y() + p.rows() * side + 10);   // room for the legend below
        QCOMPARE(read.text(QStringLiteral("Legenda")), runLegend(p));
        return;
    }

    const SvgRects svg = readSvgRects(path);
    // One head cell a row, each a square of the side.
    QList<QColor> headColours{head};
    if (stateColours) {
        for (const Colour &c : p.stateColours)
            headColours << toColor(c);
    }
    QList<QRectF> heads;
    for (const auto &[rect, fill] : svg.rects) {
        // Head rectangles are exactly one cell high.
        if (headColours.contains(fill) && rect.height() == side)
            heads << rect;
    }
    std::sort(heads.begin(), heads.end(), [](const QRectF &a, const QRectF &b) { return a.top() < b.top(); });
    QVERIFY(heads.size() >= p.rows());
    // The topmost head is row 0; the origin is found as for the PNG.
    const QPointF origin = heads.constFirst().topLeft() - QPointF(p.headColumn(0) * side, 0);
    const QRectF area(origin, QSizeF(p.columns * side, p.rows() * side));
    int inArea = 0;
    for (const auto &[rect, fill] : svg.rects) {
        // Rectangles starting outside the grid, or wider than it by more than a cell, are skipped.
        if (!area.contains(rect.topLeft()) || rect.width() > area.width() + side)
            continue;
        ++inArea;
        const double column = (rect.left() - origin.x()) / side;
        const double row = (rect.top() - origin.y()) / side;
        // A rectangle may cover several cells of one row: it must be one cell high, a whole number
        // of cells wide and aligned on the grid.
        QVERIFY2(rect.height() == side && std::fmod(rect.width(), side) == 0 && column == std::floor(column)
                     && row == std::floor(row),
                 qPrintable(QStringLiteral("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height())));
        // Every cell the rectangle covers has its colour.
        for (int c = int(column); c < int(column) + int(rect.width()) / side; ++c)
            QCOMPARE(cells.pixelColor(c, int(row)), fill);
    }
    QVERIFY(inArea >= p.rows());
    QVERIFY(svg.texts.join(u' ').startsWith(QStringLiteral("Storia del nastro: ")));
    for (const QString &item : std::as_const(legend))
        QVERIFY2(svg.texts.contains(item), qPrintable(item));
}

void TestRender::badPaths_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("why");  // after the file's name, or empty
    QTest::newRow("svg in a missing folder") << "missing/d.svg" << "";
    QTest::newRow("png in a missing folder") << "missing/d.png" << "";
    QTest::newRow("png over a folder") << "folder" << ": e' una cartella, non un file";
    // Replacing the pipe would leave whoever reads it waiting for nothing.
    QTest::newRow("svg over a named pipe") << "pipe.svg" << ": e' una pipe con nome (FIFO), non un file normale";
    // A link would let whoever made it choose the file written.
    QTest::newRow("png over a link to a file") << "link.png" << ": e' un collegamento simbolico, non un file normale";
    QTest::newRow("svg over a link that leads nowhere") << "dangling.svg"
                                                        << ": e' un collegamento simbolico, non un file normale";
}

void TestRender::badPaths()
{
    QFETCH(QString, name);
    QFETCH(QString, why);
    QTemporaryDir dir;
    // The directory gets a folder, a FIFO, an 11-byte file, a link to it and a link to a missing
    // name, so each row's path meets one kind.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe.svg"))).constData(), 0600), 0);
    QFile target(dir.filePath(QStringLiteral("target")));
    QVERIFY(target.open(QIODevice::WriteOnly));
    QCOMPARE(target.write("di un altro"), 11);
    target.close();
    QCOMPARE(::symlink("target", QFile::encodeName(dir.filePath(QStringLiteral("link.png"))).constData()), 0);
    QCOMPARE(::symlink("nowhere", QFile::encodeName(dir.filePath(QStringLiteral("dangling.svg"))).constData()), 0);
    const QString path = dir.filePath(name);
    const LaidOutDiagram d = layOutTable(namedStates);
    // The error is the fixed prefix, the full path and the row's reason, which is empty for a
    // missing folder.
    QCOMPARE(saveDiagram(path, d, d.shapes), QStringLiteral("Impossibile scrivere il file ") + path + why);
    // Only link.png still resolves to a file, through its existing target; no path is turned into
    // a file.
    QCOMPARE(QFileInfo(path).isFile(), name == "link.png");
    // Nothing written through a link: its target keeps its bytes, and the
    // missing one is not made.
    QVERIFY(target.open(QIODevice::ReadOnly));
    QCOMPARE(target.readAll(), QByteArray("di un altro"));
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("nowhere"))));
}

// State names with characters XML 1.0 has no place for, or that mean
// something in it: the SVG still parses to its end, each control character
// shown as U+FFFD and every other character as it is.
void TestRender::svgIsWellFormedXml_data()
{
    QTest::addColumn<QString>("name");      // of the second state
    QTest::addColumn<QString>("expected");  // its text in the file
    QTest::newRow("bell and start of heading") << QStringLiteral("x\x01y\x07") << QStringLiteral("x\uFFFDy\uFFFD");
    QTest::newRow("escape and form feed") << QStringLiteral("\x1b[1m\x0c") << QStringLiteral("\uFFFD[1m\uFFFD");
    QTest::newRow("non-characters U+FFFE and U+FFFF") << QStringLiteral("a\uFFFE\uFFFF") << QStringLiteral("a\uFFFD\uFFFD");
    QTest::newRow("markup characters") << QStringLiteral("<&>\"'") << QStringLiteral("<&>\"'");
}

void TestRender::svgIsWellFormedXml()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    // The name is used as a state, so it appears as a text in the diagram.
    const LaidOutDiagram d = layOutTable(table({"a,0,1,d," + name, name + ",1,1,s,a", name + ",0,0,stop", "fine"}));
    QCOMPARE(d.status, LaidOutDiagram::Status::Drawn);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("d.svg"));
    QCOMPARE(saveDiagram(path, d, d.shapes), QString());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QStringList texts;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"text")
            texts.append(xml.readElementText());
    }
    // The reader must reach the end without an error.
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    // Control characters and non-characters come back as U+FFFD, and markup characters come back
    // unchanged.
    QVERIFY2(texts.contains(expected), qPrintable(texts.join(u'|')));
}

QTEST_MAIN(TestRender)
#include "tst_render.moc"
