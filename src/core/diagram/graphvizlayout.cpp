// The Graphviz half of the laid-out diagram (layout.cpp): dot places the
// states and routes the arrows, and the result becomes the drawing's shapes.
// Built as the module "layout", which the program loads the first time it
// lays out a diagram, so that a run that never does never loads Graphviz.

#include "diagram/graphvizlayout.h"

#include <graphviz/cgraph.h>
#include <graphviz/gvc.h>

#include <QHash>
#include <QMap>

#include <cmath>
#include <mutex>
#include <utility>

namespace zelvo {

namespace {


constexpr double twipsPerPoint = 20;   // Graphviz measures in points
constexpr double margin = 200;         // twips around the drawing
constexpr double nameFont = 12;        // points, state names
constexpr double labelFont = 10;       // points, rule labels
constexpr double haltFont = 9;         // points, the word in a halt mark

constexpr Colour ink{40, 40, 40};              // arrows and outlines
constexpr Colour stateFill{255, 248, 214};     // a state's inside
constexpr Colour haltFill{190, 30, 30};        // a halt mark's inside
constexpr double lineWidth = 20;               // one point

// Graphviz keeps global state (its error handling, string pool, plugin
// list): one caller at a time, on one context made once.
std::mutex graphvizMutex;

GVC_t *context()
{
    static GVC_t *gvc = [] {
        agseterr(AGMAX);   // no warnings on the program's error stream
        return gvContext();
    }();
    return gvc;
}

// A label as Graphviz reads it: a backslash starts an escape there, so one
// is written as two.
QByteArray escaped(const QString &text)
{
    QString copy = text;
    copy.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    return copy.toUtf8();
}

// The name shown for a state: its text, or "(vuoto)" for the empty name.
QString shownName(const QString &name)
{
    return name.isEmpty() ? QStringLiteral("(vuoto)") : name;
}

void set(void *object, const char *name, const QByteArray &value)
{
    agsafeset(object, const_cast<char *>(name), const_cast<char *>(value.constData()), const_cast<char *>(""));
}

// Graphviz's points, y upwards from the bounding box's lower left corner,
// to the drawing's twips, y downwards from its top left corner.
class Mapping {
public:
    explicit Mapping(boxf bb) : bb_(bb) {}
    QPointF map(pointf p) const
    {
        return {(p.x - bb_.LL.x) * twipsPerPoint + margin, (bb_.UR.y - p.y) * twipsPerPoint + margin};
    }
    QSizeF size() const
    {
        return {(bb_.UR.x - bb_.LL.x) * twipsPerPoint + 2 * margin, (bb_.UR.y - bb_.LL.y) * twipsPerPoint + 2 * margin};
    }

private:
    boxf bb_;
};

DiagramShape text(DiagramShape::Role role, const QRectF &box, const QString &content, double points, Colour colour)
{
    DiagramShape shape;
    shape.kind = DiagramShape::Kind::Text;
    shape.role = role;
    shape.box = box;
    shape.text = content;
    shape.fontSize = points * twipsPerPoint;
    shape.colour = colour;
    return shape;
}

// The arrowhead at the end of a curve: its tip at tip, its base around
// from, as wide as it is long times 0.7.
DiagramShape arrowhead(QPointF from, QPointF tip)
{
    DiagramShape shape;
    shape.kind = DiagramShape::Kind::Polygon;
    shape.role = DiagramShape::Role::Arrowhead;
    const QPointF along = tip - from;
    const QPointF across(-along.y() * 0.35, along.x() * 0.35);
    shape.points = {tip, from + across, from - across};
    shape.colour = ink;
    shape.filled = true;
    shape.fill = ink;
    shape.width = lineWidth;
    return shape;
}

// The curves and arrowhead of a laid-out Graphviz edge. An edge given to
// Graphviz against its direction (dir=back) has its head at its start.
QList<DiagramShape> edgeShapes(Agedge_t *edge, const Mapping &mapping)
{
    QList<DiagramShape> shapes;
    const splines *spl = ED_spl(edge);
    if (!spl)
        return shapes;
    for (int b = 0; b < spl->size; ++b) {
        const bezier &bz = spl->list[b];
        if (bz.size == 0)
            continue;
        DiagramShape curve;
        curve.kind = DiagramShape::Kind::Curve;
        curve.role = DiagramShape::Role::Edge;
        for (int i = 0; i < bz.size; ++i)
            curve.points.append(mapping.map(bz.list[i]));
        curve.colour = ink;
        curve.width = lineWidth;
        shapes.append(curve);
        if (bz.sflag)
            shapes.append(arrowhead(mapping.map(bz.list[0]), mapping.map(bz.sp)));
        if (bz.eflag)
            shapes.append(arrowhead(mapping.map(bz.list[bz.size - 1]), mapping.map(bz.ep)));
    }
    return shapes;
}

// The box of a laid-out node, in twips.
QRectF nodeBox(Agnode_t *node, const Mapping &mapping)
{
    const QPointF centre = mapping.map(ND_coord(node));
    const double w = ND_width(node) * 72 * twipsPerPoint;
    const double h = ND_height(node) * 72 * twipsPerPoint;
    return {centre.x() - w / 2, centre.y() - h / 2, w, h};
}

// How far dot straightens the arrows once it has placed the states: fully,
// or not at all (the placement its first pass finds, plain but never with
// labels on each other).
enum class Placement { Settled, Plain };

bool drawWithGraphviz(LaidOutDiagram &diagram, const RuleTable &rules, Placement placement);

// Two boxes sharing more than a touching edge.
bool overlap(const QRectF &a, const QRectF &b)
{
    const QRectF common = a.intersected(b);
    return common.width() * common.height() >= 1;
}

// Each state's place in a breadth-first walk along the arrows from the start
// state (states no walk from it reaches follow, each starting a walk of its
// own, in order of first appearance).
QList<int> distanceOrder(const LaidOutDiagram &diagram)
{
    QList<QList<int>> next(diagram.states.size());
    for (const DiagramEdge &edge : diagram.edges) {
        if (edge.to >= 0)
            next[edge.from].append(edge.to);
    }
    QList<int> order(diagram.states.size(), -1);
    QList<int> queue;
    int placed = 0;
    auto walkFrom = [&](int root) {
        if (order[root] >= 0)
            return;
        order[root] = placed++;
        queue = {root};
        for (qsizetype i = 0; i < queue.size(); ++i) {
            for (int to : std::as_const(next[queue[i]])) {
                if (order[to] < 0) {
                    order[to] = placed++;
                    queue.append(to);
                }
            }
        }
    };
    walkFrom(diagram.startState);
    for (int s = 0; s < diagram.states.size(); ++s)
        walkFrom(s);
    return order;
}

struct Graph {
    Agraph_t *graph = nullptr;
    ~Graph()
    {
        if (graph) {
            gvFreeLayout(context(), graph);
            agclose(graph);
        }
    }
};


bool drawWithGraphviz(LaidOutDiagram &diagram, const RuleTable &rules, Placement placement)
{
    diagram.shapes.clear();
    const QList<int> order = distanceOrder(diagram);
    GVC_t *gvc = context();
    Graph g;
    g.graph = agopen(const_cast<char *>("diagramma"), Agdirected, nullptr);
    Agraph_t *graph = g.graph;
    set(graph, "rankdir", "LR");
    // Nodes and each node's arrows stay in the order given: the same table
    // always gives the same drawing, and a small edit keeps the states where
    // they were.
    set(graph, "ordering", "out");
    if (placement == Placement::Plain)
        set(graph, "nslimit", "0");
    set(graph, "nodesep", "0.35");
    set(graph, "ranksep", "0.45");
    set(graph, "fontname", "Helvetica");

    QList<Agnode_t *> nodes;
    for (int s = 0; s < diagram.states.size(); ++s) {
        Agnode_t *node = agnode(graph, QByteArray("s" + QByteArray::number(s)).data(), 1);
        set(node, "shape", "circle");
        set(node, "fontname", "Helvetica");
        set(node, "fontsize", QByteArray::number(nameFont));
        set(node, "label", escaped(shownName(diagram.states[s])));
        nodes.append(node);
    }
    Agnode_t *start = agnode(graph, const_cast<char *>("inizio"), 1);
    set(start, "shape", "point");
    set(start, "width", "0.06");
    Agedge_t *startEdge = agedge(graph, start, nodes[diagram.startState], const_cast<char *>("inizio"), 1);

    QMap<int, Agnode_t *> halts;   // by state: painted in a fixed order
    QList<Agedge_t *> graphEdges;
    for (int e = 0; e < diagram.edges.size(); ++e) {
        const DiagramEdge &edge = diagram.edges[e];
        Agnode_t *to = nullptr;
        if (edge.to >= 0) {
            to = nodes[edge.to];
        } else {
            to = halts.value(edge.from);
            if (!to) {
                to = agnode(graph, QByteArray("h" + QByteArray::number(edge.from)).data(), 1);
                set(to, "shape", "box");
                set(to, "fontname", "Helvetica");
                set(to, "fontsize", QByteArray::number(haltFont));
                set(to, "label", "stop");
                set(to, "width", "0.3");
                set(to, "height", "0.25");
                halts.insert(edge.from, to);
            }
        }
        // An arrow back towards the start is given to dot the other way round
        // and drawn with its head at the start (dir=back): dot then ranks
        // the states by their distance from the start state. Left to itself,
        // dot turns arrows round along a deep search, which for a large
        // table strings the states out over many ranks, each long arrow a
        // chain of hidden nodes that makes placing and routing slow.
        const bool back = edge.to >= 0 && order[edge.to] < order[edge.from];
        Agedge_t *ge = back ? agedge(graph, to, nodes[edge.from], QByteArray("e" + QByteArray::number(e)).data(), 1)
                            : agedge(graph, nodes[edge.from], to, QByteArray("e" + QByteArray::number(e)).data(), 1);
        if (back)
            set(ge, "dir", "back");
        QStringList lines;
        for (int slot : edge.ruleSlots)
            lines.append(QString::fromUtf8(escaped(diagramLabel(rules.legge[slot], rules.scrive[slot], rules.va[slot]))));
        set(ge, "label", lines.join(QStringLiteral("\\n")).toUtf8());
        set(ge, "fontname", "Helvetica");
        set(ge, "fontsize", QByteArray::number(labelFont));
        graphEdges.append(ge);
    }

    if (gvLayout(gvc, graph, "dot") != 0) {
        g.graph = nullptr;   // nothing laid out to free but the graph
        agclose(graph);
        diagram.status = LaidOutDiagram::Status::TooBig;
        return true;
    }

    const Mapping mapping(GD_bb(graph));
    diagram.size = mapping.size();

    // Arrows first, states over their ends.
    for (DiagramShape shape : edgeShapes(startEdge, mapping)) {
        shape.role = shape.role == DiagramShape::Role::Edge ? DiagramShape::Role::StartMark : shape.role;
        shape.state = diagram.startState;
        diagram.shapes.append(shape);
    }
    for (int e = 0; e < graphEdges.size(); ++e) {
        for (DiagramShape shape : edgeShapes(graphEdges[e], mapping)) {
            shape.edge = e;
            diagram.shapes.append(shape);
        }
        // The labels one under another in the box Graphviz kept free for
        // them, one line per rule.
        const textlabel_t *label = ED_label(graphEdges[e]);
        if (!label)
            continue;
        const QList<int> &ruleSlots = diagram.edges[e].ruleSlots;
        const QPointF centre = mapping.map(label->pos);
        const double w = label->dimen.x * twipsPerPoint;
        const double h = label->dimen.y * twipsPerPoint;
        const double lineHeight = h / ruleSlots.size();
        for (int i = 0; i < ruleSlots.size(); ++i) {
            const int slot = ruleSlots[i];
            const QRectF box(centre.x() - w / 2, centre.y() - h / 2 + i * lineHeight, w, lineHeight);
            DiagramShape line = text(DiagramShape::Role::Label, box,
                                     diagramLabel(rules.legge[slot], rules.scrive[slot], rules.va[slot]), labelFont,
                                     colours::black);
            line.edge = e;
            line.slot = slot;
            diagram.shapes.append(line);
        }
    }
    for (auto halt = halts.cbegin(); halt != halts.cend(); ++halt) {
        const QRectF box = nodeBox(*halt, mapping);
        DiagramShape mark;
        mark.kind = DiagramShape::Kind::Polygon;
        mark.role = DiagramShape::Role::Halt;
        mark.points = {box.topLeft(), box.topRight(), box.bottomRight(), box.bottomLeft()};
        mark.colour = ink;
        mark.filled = true;
        mark.fill = haltFill;
        mark.width = lineWidth;
        mark.state = halt.key();
        diagram.shapes.append(mark);
        DiagramShape word = text(DiagramShape::Role::Name, box, QStringLiteral("stop"), haltFont, colours::white);
        word.state = halt.key();
        diagram.shapes.append(word);
    }
    for (int s = 0; s < nodes.size(); ++s) {
        const QRectF box = nodeBox(nodes[s], mapping);
        DiagramShape ring;
        ring.kind = DiagramShape::Kind::Ellipse;
        ring.role = DiagramShape::Role::State;
        ring.points = {box.center()};
        ring.rx = box.width() / 2;
        ring.ry = box.height() / 2;
        ring.colour = ink;
        ring.filled = true;
        ring.fill = stateFill;
        ring.width = lineWidth;
        ring.state = s;
        diagram.shapes.append(ring);
        DiagramShape name = text(DiagramShape::Role::Name, box, shownName(diagram.states[s]), nameFont, colours::black);
        name.state = s;
        diagram.shapes.append(name);
    }
    diagram.status = LaidOutDiagram::Status::Drawn;

    // dot keeps labels apart, except that its final straightening of long
    // arrows now and then slides two labels of one rank onto each other.
    QList<QRectF> labels;
    QList<QRectF> others;
    for (const DiagramShape &shape : std::as_const(diagram.shapes)) {
        if (shape.role == DiagramShape::Role::Label)
            labels.append(shape.box);
        else if (shape.role == DiagramShape::Role::Name)
            others.append(shape.box);
    }
    for (int i = 0; i < labels.size(); ++i) {
        for (int j = i + 1; j < labels.size(); ++j) {
            if (overlap(labels[i], labels[j]))
                return false;
        }
        for (const QRectF &other : std::as_const(others)) {
            if (overlap(labels[i], other))
                return false;
        }
    }
    return true;
}

} // namespace

} // namespace zelvo

using namespace zelvo;

void zelvo_layout_draw(LaidOutDiagram *diagram, const RuleTable *rules)
{
    // Should dot's straightening still put two labels on each other, the
    // table is laid out again without it.
    const std::lock_guard lock(graphvizMutex);
    if (drawWithGraphviz(*diagram, *rules, Placement::Settled))
        return;
    drawWithGraphviz(*diagram, *rules, Placement::Plain);
}
