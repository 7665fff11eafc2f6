#pragma once

#include "base/colour.h"
#include "machine/ruletable.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

namespace zelvo {

// One primitive of the laid-out diagram, in twips from the drawing's
// top-left corner, y growing downwards.
struct DiagramShape {
    enum class Kind {
        Ellipse, // centre points[0], radii rx, ry
        Curve,   // cubic Bezier: points[0], then three points per segment
        Polygon, // closed, through points
        Text,    // text centred in box, fontSize twips high
    };
    enum class Role {
        State,     // a state's ring
        StartMark, // the arrow that points at the start state
        Halt,      // the halt mark a state's stop rules lead to
        Edge,      // an arrow's line
        Arrowhead, // an arrow's head
        Name,      // a state's name, or "stop" in a halt mark
        Label,     // one rule's label on an arrow
    };

    Kind kind = Kind::Text;
    Role role = Role::Name;
    QList<QPointF> points;   // centre, curve points or polygon corners
    double rx = 0;           // ellipse radii
    double ry = 0;
    QRectF box;              // a text's box
    QString text;            // printed text
    double fontSize = 0;     // a text's height
    Colour colour;           // outline, line or text colour
    bool filled = false;     // ellipse or polygon painted inside
    Colour fill;             // inside colour when filled
    double width = 20;       // line width
    int state = -1;          // the state it belongs to (index into states), or -1
    int edge = -1;           // the arrow it belongs to (index into edges), or -1
    int slot = 0;            // a label's rule slot, or 0

    friend bool operator==(const DiagramShape &, const DiagramShape &) = default;
};

// One arrow: all rules that lead from one state to another (or to the
// halt mark), in table order.
struct DiagramEdge {
    int from = 0;            // index into states
    int to = -1;             // index into states; -1 for the halt mark of from
    QList<int> ruleSlots;        // the rules' ruleSlots
};

// The rule table drawn as states and arrows, laid out by Graphviz's dot.
struct LaidOutDiagram {
    enum class Status {
        Drawn,    // shapes hold the diagram
        Empty,    // no rules
        TooBig,   // more states or rules than a drawing keeps readable
        BadTable, // the table does not parse
        Unavailable, // the layout's module could not be loaded: problem says why
    };

    Status status = Status::Empty;
    QStringList states;           // state names, in order of first appearance
    int startState = -1;          // index of the state the machine starts in, or -1
    QList<DiagramEdge> edges;     // arrows, in order of their first rule
    QList<DiagramShape> shapes;   // the drawing, in painting order
    QSizeF size;                  // the drawing's width and height
    QString problem;              // why the layout is Unavailable

    // The drawing with one state lit and the arrow of one rule slot
    // highlighted, that rule's label marked. A state or slot the diagram
    // does not hold lights nothing.
    QList<DiagramShape> lit(const QString &state, int slot) const;
    int stateIndex(const QString &name) const { return int(states.indexOf(name)); }
    int edgeOfSlot(int slot) const;
};

// The largest diagram drawn: beyond these no layout stays readable in a
// window, and the window says so instead.
inline constexpr int maxDiagramStates = 60;
inline constexpr int maxDiagramRules = 255;

// A rule's label: "legge→scrive, va".
QString diagramLabel(const QString &legge, const QString &scrive, const QString &va);

// Lays out ruleSlots 1..n of rules. The start state is "1", where the machine
// starts after start-up and LOAD, when the table has a state of that name,
// and otherwise the first rule's state. States go from left to right in the
// order they can be reached from the start state; arrows back towards it
// point left. No two labels overlap, nor a label and a name. Thread-safe:
// Graphviz is called by one caller at a time.
LaidOutDiagram layOutDiagram(const RuleTable &rules, int n);

// Reads table text (the rule table box) without touching any machine and
// lays it out; status BadTable when it does not parse.
LaidOutDiagram layOutTable(const QString &table);

} // namespace zelvo
