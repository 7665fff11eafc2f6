#include "diagram/layout.h"

#include "base/failure.h"
#include "diagram/graphvizlayout.h"

#ifndef ZELVO_LINKED_MODULES
#include "base/module.h"
#endif

#include <QHash>

#include <utility>

namespace zelvo {

namespace {

constexpr Colour litFill{255, 196, 0};         // the current state's inside
constexpr Colour litInk{210, 0, 0};            // the arrow and label of the rule that fired
constexpr double litWidth = 50;

} // namespace

QString diagramLabel(const QString &legge, const QString &scrive, const QString &va)
{
    return legge + QChar(0x2192) + scrive + QStringLiteral(", ") + va;
}

int LaidOutDiagram::edgeOfSlot(int slot) const
{
    for (int e = 0; e < edges.size(); ++e) {
        if (edges[e].ruleSlots.contains(slot))
            return e;
    }
    return -1;
}

QList<DiagramShape> LaidOutDiagram::lit(const QString &state, int slot) const
{
    QList<DiagramShape> result = shapes;
    const int litState = stateIndex(state);
    const int litEdge = slot > 0 ? edgeOfSlot(slot) : -1;
    for (DiagramShape &shape : result) {
        if (litState >= 0 && shape.state == litState && shape.role == DiagramShape::Role::State) {
            shape.fill = litFill;
            shape.colour = litInk;
            shape.width = litWidth;
        }
        if (litEdge >= 0 && shape.edge == litEdge) {
            if (shape.role == DiagramShape::Role::Edge || shape.role == DiagramShape::Role::Arrowhead) {
                shape.colour = litInk;
                shape.width = litWidth;
                if (shape.filled)
                    shape.fill = litInk;
            } else if (shape.role == DiagramShape::Role::Label && shape.slot == slot) {
                shape.colour = litInk;
            }
        }
    }
    return result;
}

LaidOutDiagram layOutTable(const QString &table)
{
    RuleTable rules;
    int n = 0;
    try {
        n = readRules(table, rules);
    } catch (const Failure &) {
        LaidOutDiagram bad;
        bad.status = LaidOutDiagram::Status::BadTable;
        return bad;
    }
    return layOutDiagram(rules, n);
}

LaidOutDiagram layOutDiagram(const RuleTable &rules, int n)
{
    LaidOutDiagram diagram;
    if (n <= 0)
        return diagram;

    // States in order of first appearance, arrows in order of their first
    // rule: the same table always gives the same graph.
    QHash<QString, int> stateIds;
    auto stateOf = [&](const QString &name) {
        const auto found = stateIds.constFind(name);
        if (found != stateIds.constEnd())
            return *found;
        const int id = int(diagram.states.size());
        diagram.states.append(name);
        stateIds.insert(name, id);
        return id;
    };
    QHash<QPair<int, int>, int> edgeIds;
    for (int slot = 1; slot <= n; ++slot) {
        const int from = stateOf(rules.S1[slot]);
        const bool halts = rules.moves[slot] == Move::Stop;
        const int to = halts ? -1 : stateOf(rules.S2[slot]);
        const QPair<int, int> key(from, to);
        auto found = edgeIds.constFind(key);
        if (found == edgeIds.constEnd()) {
            found = edgeIds.insert(key, int(diagram.edges.size()));
            diagram.edges.append(DiagramEdge{from, to, {}});
        }
        diagram.edges[*found].ruleSlots.append(slot);
    }
    const int one = diagram.states.indexOf(QStringLiteral("1"));
    diagram.startState = one >= 0 ? one : 0;

    if (diagram.states.size() > maxDiagramStates || n > maxDiagramRules) {
        diagram.status = LaidOutDiagram::Status::TooBig;
        return diagram;
    }

    // Graphviz and its plugins are loaded the first time a diagram is laid out.
#ifdef ZELVO_LINKED_MODULES
    zelvo_layout_draw(&diagram, &rules);
#else
    QString problem;
    if (auto *draw = moduleFunction<decltype(zelvo_layout_draw)>("layout", "zelvo_layout_draw", &problem)) {
        draw(&diagram, &rules);
    } else {
        diagram.status = LaidOutDiagram::Status::Unavailable;
        diagram.problem = problem;
    }
#endif
    return diagram;
}

} // namespace zelvo
