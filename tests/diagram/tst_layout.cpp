/*
 * Checks layOutTable against rule tables given as text, comma-separated rules ended by a "fine"
 * line, by reading the resulting LaidOutDiagram back through its states, edges and shapes. The
 * tables come from inline lines joined by table(), from example files, or from the generated
 * crowdedTable and spreadTable. The arrows and shapesOf helpers turn the drawing back into strings
 * and role-filtered lists. Each slot lays out a table and then checks one property: names and
 * labels, shape geometry, arrowheads reaching their targets, label overlap, refusal statuses,
 * repeatability, stable state positions after an edit, or highlighting through lit.
 */
#include "diagram/layout.h"

#include <QFile>
#include <QMap>
#include <QTest>

#include <algorithm>
#include <cmath>

using namespace zelvo;

namespace {

QString table(const QStringList &lines)
{
    // Lines are joined with CRLF and no line break follows the last one, so "fine" ends the text.
    return lines.join(QStringLiteral("\r\n"));
}

QString example(const QString &name)
{
    // If ZELVO_SOURCE_DIR is unset or the file will not open, an empty text is returned instead of
    // stopping the test here.
    QFile file(qEnvironmentVariable("ZELVO_SOURCE_DIR") + QStringLiteral("/examples/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Latin-1 maps each byte to one character, so no byte of the file is lost or rejected while
    // decoding.
    return QString::fromLatin1(file.readAll());
}

// An arrow as "from>to" (to "stop" for a halt mark) followed by its
// labels, one per rule, in the order the drawing stacks them.
QStringList arrows(const LaidOutDiagram &d)
{
    QStringList result;
    // Labels are gathered by scanning every shape for this edge index, so their order is the order
    // of d.shapes.
    for (int e = 0; e < d.edges.size(); ++e) {
        const DiagramEdge &edge = d.edges[e];
        QStringList labels;
        QList<QRectF> boxes;
        for (const DiagramShape &shape : d.shapes) {
            if (shape.edge == e && shape.role == DiagramShape::Role::Label) {
                labels.append(shape.text);
                boxes.append(shape.box);
            }
        }
        // Stacked: each label right under the one before, none beside it.
        for (int i = 1; i < boxes.size(); ++i) {
            // One "<not stacked>" marker is added per break in the stack, so a bad layout makes
            // the comparison with the expected strings fail.
            if (!qFuzzyCompare(boxes[i].top(), boxes[i - 1].bottom()) || boxes[i].left() != boxes[i - 1].left())
                labels.append(QStringLiteral("<not stacked>"));
        }
        // A negative target marks an arrow that runs to the state's halt mark. For example,
        // "b,0,0,stop" reads "b>stop 0→0, stop".
        const QString to = edge.to >= 0 ? d.states[edge.to] : QStringLiteral("stop");
        result.append(d.states[edge.from] + u'>' + to + u' ' + labels.join(u'|'));
    }
    return result;
}

// The pointers point into the list that was passed in, so they stay valid only while that list
// lives and is not changed.
QList<const DiagramShape *> shapesOf(const QList<DiagramShape> &shapes, DiagramShape::Role role)
{
    QList<const DiagramShape *> result;
    for (const DiagramShape &shape : shapes) {
        if (shape.role == role)
            result.append(&shape);
    }
    return result;
}

// Five states, several arrows each way and many rules per arrow: a table
// whose labels crowd.
QString crowdedTable()
{
    QStringList lines;
    const QStringList symbols{"0", "1", "2", "3"};
    for (int s = 1; s <= 5; ++s) {
        for (const QString &symbol : symbols) {
            // For example, state 1 reading symbol 2 goes to (1+2)%5+1 = 4 and writes 3 with move
            // d, giving "1,2,3,d,4". That is the rule edited in smallEditKeepsStatesInPlace_data.
            const int next = (s + symbol.toInt()) % 5 + 1;
            lines.append(QStringLiteral("%1,%2,%3,%4,%5").arg(s).arg(symbol).arg((symbol.toInt() + 1) % 4)
                             .arg(symbol.toInt() % 2 ? "s" : "d").arg(next));
        }
    }
    // This is the only halt rule, and it belongs to state 5 reading a symbol no other rule reads.
    // The table has 21 rules in all.
    lines.append(QStringLiteral("5,4,4,stop"));
    lines.append(QStringLiteral("fine"));
    return table(lines);
}

// states states, five rules each and five more for the last: every state
// reads the symbols 0 to 4 and goes on to states spread over the table, a
// few rules stop. With 50 states, 255 rules on 255 arrows: the largest
// table drawn, with the most arrows.
QString spreadTable(int states)
{
    QStringList lines;
    for (int k = 0; k < 5 * states + 5; ++k) {
        const int state = std::min(k / 5 + 1, states);
        const int symbol = k % 5 + (k >= 5 * states ? 5 : 0);
        // Each 37th row is a halt rule instead: k = 36, 73, 110 and so on. With 50 states that is
        // six of the 255 rules.
        if (k % 37 == 36) {
            lines.append(QStringLiteral("%1,%2,%3,stop").arg(state).arg(symbol).arg((symbol + 1) % 5));
            continue;
        }
        // For example, with 25 states and k = 0: state 1 reads 0 and goes to 7%25+1 = 8, writes 2,
        // and moves s because k is even. That gives "1,0,2,s,8".
        const int next = (state * 7 + symbol * 11) % states + 1;
        lines.append(QStringLiteral("%1,%2,%3,%4,%5")
                         .arg(state)
                         .arg(symbol)
                         .arg((symbol + 2) % 5)
                         .arg(k % 2 ? "d" : "s")
                         .arg(next));
    }
    lines.append(QStringLiteral("fine"));
    return table(lines);
}

} // namespace

// QTest pairs each slot with the _data slot of the same name and runs the slot once per data row.
class TestLayout : public QObject {
    Q_OBJECT

private slots:
    void statesAndArrows_data();
    void statesAndArrows();
    void shapesOfEachStateAndArrow();
    void headsAtTheirTargets_data();
    void headsAtTheirTargets();
    void labelsDoNotOverlap_data();
    void labelsDoNotOverlap();
    void refusals_data();
    void refusals();
    void sameTableSameDrawing();
    void smallEditKeepsStatesInPlace_data();
    void smallEditKeepsStatesInPlace();
    void litStateAndArrow();
};

void TestLayout::statesAndArrows_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("states");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QStringList>("arrows");

    // A rule "a,0,1,d,b" reads state, symbol, written symbol, move and next state, and is labelled
    // "0→1, d". A four-field rule with stop goes to the halt mark.
    QTest::newRow("named states, start at the first rule's")
        << table({"a,0,1,d,b", "b,1,1,s,a", "b,0,0,stop", "fine"}) << QStringList{"a", "b"} << "a"
        << QStringList{QString::fromUtf8("a>b 0→1, d"), QString::fromUtf8("b>a 1→1, s"),
                       QString::fromUtf8("b>stop 0→0, stop")};
    QTest::newRow("state 1 is the start wherever it stands")
        << table({"q0,0,0,d,1", "1,0,1,stop", "fine"}) << QStringList{"q0", "1"} << "1"
        << QStringList{QString::fromUtf8("q0>1 0→0, d"), QString::fromUtf8("1>stop 0→1, stop")};
    QTest::newRow("only the exact move stop halts; nostop and Stop go on")
        << table({"a,0,0,nostop,b", "b,0,0,Stop,a", "b,1,1,stop,a", "fine"}) << QStringList{"a", "b"} << "a"
        << QStringList{QString::fromUtf8("a>b 0→0, nostop"), QString::fromUtf8("b>a 0→0, Stop"),
                       QString::fromUtf8("b>stop 1→1, stop")};
    QTest::newRow("one arrow per pair, its rules stacked in table order")
        << table({"1,0,1,d,2", "1,1,0,s,2", "2,0,0,d,2", "1,2,2,d,2", "2,1,1,s,2", "fine"}) << QStringList{"1", "2"}
        << "1"
        << QStringList{QString::fromUtf8("1>2 0→1, d|1→0, s|2→2, d"), QString::fromUtf8("2>2 0→0, d|1→1, s")};
    QTest::newRow("names and labels with backslashes shown as written")
        << table({"\\N,0,\\n,d,x\\y", "x\\y,\\G,0,stop", "fine"}) << QStringList{"\\N", "x\\y"} << "\\N"
        << QStringList{QString::fromUtf8("\\N>x\\y 0→\\n, d"), QString::fromUtf8("x\\y>stop \\G→0, stop")};
    // This row and the others that use example() depend on vocali.pro being found under the
    // examples folder.
    QTest::newRow("vowels: nine self-loop labels in one stack")
        << example(QStringLiteral("vocali.pro")) << QStringList{"1", "2"} << "1"
        << QStringList{QString::fromUtf8("1>1 a→A, d|e→E, d|i→I, d|o→O, d|u→U, d|d→d, d|c→c, d|z→z, d|n→n, d"),
                       QString::fromUtf8("1>2 0→0, s"),
                       QString::fromUtf8("2>2 A→A, s|E→E, s|I→I, s|O→O, s|U→U, s|d→d, s|c→c, s|z→z, s|n→n, s"),
                       QString::fromUtf8("2>stop 0→0, stop")};
}

void TestLayout::statesAndArrows()
{
    QFETCH(QString, text);
    QFETCH(QStringList, states);
    QFETCH(QString, start);
    QFETCH(QStringList, arrows);

    const LaidOutDiagram d = layOutTable(text);
    QCOMPARE(d.status, LaidOutDiagram::Status::Drawn);
    QCOMPARE(d.states, states);
    // startState is an index into d.states, and value() turns an index that is out of range into
    // an empty name.
    QCOMPARE(d.states.value(d.startState), start);
    QCOMPARE(::arrows(d), arrows);

    // Every state drawn by its name, inside the drawing.
    QStringList names;
    for (const DiagramShape *name : shapesOf(d.shapes, DiagramShape::Role::Name)) {
        if (name->state >= 0 && name->text != QLatin1String("stop"))
            names.append(name->text);
        QVERIFY(QRectF(QPointF(0, 0), d.size).contains(name->box));
    }
    QCOMPARE(names, states);
    // The start mark points at the start state.
    const auto marks = shapesOf(d.shapes, DiagramShape::Role::StartMark);
    QCOMPARE(marks.size(), 1);
    QCOMPARE(marks[0]->state, d.startState);
}

void TestLayout::shapesOfEachStateAndArrow()
{
    // The arrows are numbered in order of first appearance: a>b, b>a, b>stop, a>a.
    const LaidOutDiagram d = layOutTable(table({"a,0,1,d,b", "b,1,1,s,a", "b,0,0,stop", "a,1,1,d,a", "fine"}));
    QCOMPARE(d.status, LaidOutDiagram::Status::Drawn);

    for (int s = 0; s < d.states.size(); ++s) {
        int rings = 0;
        for (const DiagramShape *ring : shapesOf(d.shapes, DiagramShape::Role::State)) {
            if (ring->state != s)
                continue;
            ++rings;
            QCOMPARE(ring->kind, DiagramShape::Kind::Ellipse);
            QVERIFY(ring->rx > 0 && ring->ry > 0);
            // Its name sits in the ring.
            for (const DiagramShape *name : shapesOf(d.shapes, DiagramShape::Role::Name)) {
                // points[0] of an ellipse is its centre, and rx and ry are its radii.
                if (name->state == s && name->text == d.states[s])
                    QCOMPARE(name->box.center(), ring->points[0]);
            }
        }
        QCOMPARE(rings, 1);
    }
    for (int e = 0; e < d.edges.size(); ++e) {
        int curves = 0, heads = 0;
        for (const DiagramShape &shape : d.shapes) {
            if (shape.edge != e)
                continue;
            if (shape.role == DiagramShape::Role::Edge) {
                ++curves;
                QCOMPARE(shape.kind, DiagramShape::Kind::Curve);
                QVERIFY(shape.points.size() >= 4);
                // A curve is a chain of cubic segments: one start point plus three points per
                // segment, so 4, 7, 10 and so on.
                QCOMPARE((shape.points.size() - 1) % 3, 0);
            } else if (shape.role == DiagramShape::Role::Arrowhead) {
                ++heads;
                QCOMPARE(shape.kind, DiagramShape::Kind::Polygon);
                QCOMPARE(shape.points.size(), 3);
            }
        }
        QCOMPARE(curves, 1);
        QCOMPARE(heads, 1);
    }
    // The halt mark: a filled box with "stop", for state b.
    const auto halts = shapesOf(d.shapes, DiagramShape::Role::Halt);
    QCOMPARE(halts.size(), 1);
    // Index 1 is state b, the only state with a halt rule.
    QCOMPARE(halts[0]->state, 1);
    QVERIFY(halts[0]->filled);
    // The arrow to the halt mark ends at the mark: its head's tip on the box.
    const int toHalt = 1 + 1;   // edges: a>b, b>a, b>stop, a>a
    for (const DiagramShape &shape : d.shapes) {
        if (shape.edge == toHalt && shape.role == DiagramShape::Role::Arrowhead) {
            // points[0] and points[2] are taken as opposite corners of the halt box. The tip only
            // has to land within 40 units of it.
            const QRectF box = QRectF(halts[0]->points[0], halts[0]->points[2]).adjusted(-40, -40, 40, 40);
            QVERIFY(box.contains(shape.points[0]));
        }
    }
}

void TestLayout::headsAtTheirTargets_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("five states, four symbols") << crowdedTable();
    QTest::newRow("25 states, arrows back towards the start") << spreadTable(25);
}

// Every arrow has one head, and its tip touches the ring of the state the
// rules lead to (or the halt mark), also for arrows that lead back towards
// the start state.
void TestLayout::headsAtTheirTargets()
{
    QFETCH(QString, text);
    const LaidOutDiagram d = layOutTable(text);
    QCOMPARE(d.status, LaidOutDiagram::Status::Drawn);
    // Entries stay null for states with no halt mark. They are only read for arrows whose target
    // is negative.
    QList<const DiagramShape *> rings(d.states.size());
    QList<const DiagramShape *> halts(d.states.size());
    for (const DiagramShape &shape : d.shapes) {
        if (shape.role == DiagramShape::Role::State)
            rings[shape.state] = &shape;
        else if (shape.role == DiagramShape::Role::Halt)
            halts[shape.state] = &shape;
    }
    for (int e = 0; e < d.edges.size(); ++e) {
        const DiagramEdge &edge = d.edges[e];
        QList<QPointF> tips;
        for (const DiagramShape &shape : d.shapes) {
            if (shape.edge == e && shape.role == DiagramShape::Role::Arrowhead)
                tips.append(shape.points[0]);
        }
        const QString what = d.states[edge.from] + u'>' + (edge.to >= 0 ? d.states[edge.to] : QStringLiteral("stop"));
        QVERIFY2(tips.size() == 1, qPrintable(what));
        if (edge.to < 0) {
            const DiagramShape *halt = halts[edge.from];
            QVERIFY2(QRectF(halt->points[0], halt->points[2]).adjusted(-40, -40, 40, 40).contains(tips[0]),
                     qPrintable(what));
            continue;
        }
        const DiagramShape *ring = rings[edge.to];
        const QPointF off = tips[0] - ring->points[0];
        // The tip passes if it lies within 60 units of a circle of radius rx around the target's
        // centre. ry is not used.
        QVERIFY2(std::abs(std::hypot(off.x(), off.y()) - ring->rx) < 60, qPrintable(what));
    }
}

void TestLayout::labelsDoNotOverlap_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("vowels") << example(QStringLiteral("vocali.pro"));
    QTest::newRow("sum") << example(QStringLiteral("somma.pro"));
    QTest::newRow("five states, four symbols") << crowdedTable();
    for (int states : {25, 33, 50})
        QTest::addRow("%d states, %d rules on arrows spread over the table", states, 5 * states + 5)
            << spreadTable(states);
}

void TestLayout::labelsDoNotOverlap()
{
    QFETCH(QString, text);
    const LaidOutDiagram d = layOutTable(text);
    QCOMPARE(d.status, LaidOutDiagram::Status::Drawn);
    const auto labels = shapesOf(d.shapes, DiagramShape::Role::Label);
    // At least two labels are required, so the pairwise check below always compares something.
    QVERIFY(labels.size() >= 2);
    for (int i = 0; i < labels.size(); ++i) {
        QVERIFY(labels[i]->box.width() > 0 && labels[i]->box.height() > 0);
        for (int j = i + 1; j < labels.size(); ++j) {
            const QRectF common = labels[i]->box.intersected(labels[j]->box);
            // An overlap of less than one square unit counts as touching, not as covering.
            QVERIFY2(common.width() * common.height() < 1,
                     qPrintable(labels[i]->text + QStringLiteral(" / ") + labels[j]->text));
        }
        // Nor does a label lie over a state's name.
        for (const DiagramShape *name : shapesOf(d.shapes, DiagramShape::Role::Name)) {
            const QRectF common = labels[i]->box.intersected(name->box);
            QVERIFY2(common.width() * common.height() < 1, qPrintable(labels[i]->text + QStringLiteral(" / ") + name->text));
        }
    }
}

void TestLayout::refusals_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<LaidOutDiagram::Status>("status");
    QTest::addColumn<int>("states");

    QStringList ring;
    for (int s = 1; s <= maxDiagramStates + 1; ++s)
        ring.append(QStringLiteral("%1,0,0,d,%2").arg(s).arg(s % (maxDiagramStates + 1) + 1));
    ring.append(QStringLiteral("fine"));
    // States 1 to max-1 keep their rules, with max-1 still pointing at max. State max then closes
    // the ring back to 1, giving exactly maxDiagramStates states.
    QStringList largest = ring.mid(0, maxDiagramStates - 1);
    largest.append(QStringLiteral("%1,0,0,d,1").arg(maxDiagramStates));
    largest.append(QStringLiteral("fine"));

    QTest::newRow("no rules") << table({"fine"}) << LaidOutDiagram::Status::Empty << 0;
    QTest::newRow("a line without enough commas") << table({"1,0,0", "fine"}) << LaidOutDiagram::Status::BadTable << 0;
    QTest::newRow("one state too many") << table(ring) << LaidOutDiagram::Status::TooBig << maxDiagramStates + 1;
    QTest::newRow("the largest drawn") << table(largest) << LaidOutDiagram::Status::Drawn << maxDiagramStates;
}

void TestLayout::refusals()
{
    QFETCH(QString, text);
    QFETCH(LaidOutDiagram::Status, status);
    QFETCH(int, states);
    const LaidOutDiagram d = layOutTable(text);
    QCOMPARE(d.status, status);
    QCOMPARE(d.states.size(), states);
    // A drawing has shapes exactly when its status is Drawn. Every refusal leaves the shape list
    // empty.
    QCOMPARE(d.shapes.isEmpty(), status != LaidOutDiagram::Status::Drawn);
}

void TestLayout::sameTableSameDrawing()
{
    const LaidOutDiagram a = layOutTable(crowdedTable());
    const LaidOutDiagram b = layOutTable(crowdedTable());
    QVERIFY(!a.shapes.isEmpty());
    // Two layouts of the same text must match shape for shape, so nothing in the layout may depend
    // on chance or on run order.
    QCOMPARE(a.shapes, b.shapes);
}

void TestLayout::smallEditKeepsStatesInPlace_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");

    const QString crowded = crowdedTable();
    QTest::newRow("five states: 1,2,3,d,4 writes 0") << crowded << QString(crowded).replace("1,2,3,d,4", "1,2,0,d,4");
    const QString spread = spreadTable(25);
    QTest::newRow("25 states: the first rule writes 4") << spread << QString(spread).replace("1,0,2,s,8", "1,0,4,s,8");
    const QString vowels = example(QStringLiteral("vocali.pro"));
    QTest::newRow("vowels: 2,0,0,stop writes 1") << vowels << QString(vowels).replace("2,0,0,stop", "2,0,1,stop");
}

// Changing the symbol a rule writes leaves every state where it was.
void TestLayout::smallEditKeepsStatesInPlace()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QVERIFY(before != after);
    // Maps each state name to its ring's centre, so positions are compared by name and not by
    // shape order.
    auto places = [](const LaidOutDiagram &d) {
        QMap<QString, QPointF> result;
        for (const DiagramShape &shape : d.shapes) {
            if (shape.role == DiagramShape::Role::State)
                result.insert(d.states[shape.state], shape.points[0]);
        }
        return result;
    };
    const LaidOutDiagram a = layOutTable(before);
    const LaidOutDiagram b = layOutTable(after);
    QCOMPARE(a.status, LaidOutDiagram::Status::Drawn);
    QCOMPARE(b.status, LaidOutDiagram::Status::Drawn);
    // The edit must change the drawing, through the edited label, so that equal state positions
    // mean the edit left them in place.
    QVERIFY(a.shapes != b.shapes);
    QCOMPARE(places(b), places(a));
}

void TestLayout::litStateAndArrow()
{
    const LaidOutDiagram d = layOutTable(table({"a,0,1,d,b", "b,1,1,s,a", "b,0,0,d,a", "fine"}));
    // An empty state name with slot 0 must return the shapes unchanged.
    const QList<DiagramShape> plain = d.lit(QString(), 0);
    QCOMPARE(plain, d.shapes);

    // State b lit, the arrow b>a of slot 3 highlighted, its label 0→0 marked
    // and the other label on that arrow not.
    const QList<DiagramShape> lit = d.lit(QStringLiteral("b"), 3);
    QCOMPARE(lit.size(), d.shapes.size());
    QStringList changed;
    for (int i = 0; i < lit.size(); ++i) {
        if (lit[i] == d.shapes[i])
            continue;
        const DiagramShape &s = lit[i];
        QString what;
        switch (s.role) {
        case DiagramShape::Role::State: what = QStringLiteral("state ") + d.states[s.state]; break;
        case DiagramShape::Role::Edge: what = QStringLiteral("edge %1").arg(s.edge); break;
        case DiagramShape::Role::Arrowhead: what = QStringLiteral("head %1").arg(s.edge); break;
        case DiagramShape::Role::Label: what = QStringLiteral("label ") + s.text; break;
        default: what = QStringLiteral("other"); break;
        }
        changed.append(what);
        QVERIFY(s.colour != d.shapes[i].colour);
    }
    // The expected order follows d.shapes: the curve, then the head, then the label of edge 1,
    // then ring b. Each changed shape differs in colour.
    QCOMPARE(changed, (QStringList{"edge 1", "head 1", QString::fromUtf8("label 0→0, d"), "state b"}));

    // A state or slot the diagram does not hold lights nothing.
    QCOMPARE(d.lit(QStringLiteral("c"), 9), d.shapes);
}

// The test class is declared in this .cpp file with Q_OBJECT, so its moc output is included here.
// The tests run without a GUI application.
QTEST_GUILESS_MAIN(TestLayout)
#include "tst_layout.moc"
