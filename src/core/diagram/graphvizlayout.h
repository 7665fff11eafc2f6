#pragma once

#include "diagram/layout.h"

#include <QtGlobal>

// The entry of the module "layout" (graphvizlayout.cpp): lays out the states
// and arrows of diagram, which layOutDiagram has filled from rules, with
// Graphviz's dot, and puts the drawing into its shapes and size. One caller
// at a time goes into Graphviz; any thread may call.
extern "C" Q_DECL_EXPORT void zelvo_layout_draw(zelvo::LaidOutDiagram *diagram, const zelvo::RuleTable *rules);
