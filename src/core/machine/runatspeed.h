#pragma once

#include "machine/loopwatch.h"

#include <QtGlobal>

namespace zelvo {

// A run at speed under way: RUN presses run one step at a time, a step at
// each tick of the window's clock, so that every step is shown.
struct RunAtSpeed {
    static constexpr int slowest = 1;     // steps a second
    static constexpr int fastest = 500;

    int stepsPerSecond = 5;   // the speed the user chose; kept from one run to the next
    bool active = false;      // a run at speed is under way
    bool stopAsked = false;   // Ferma, F5 or Esc: the run ends with the press under way
    int stepInPress = 0;      // steps of the press under way done; 0: the next step begins a press
    int pressSteps = 0;       // steps of the press under way, stepsPerRun at its start
    qint64 steps = 0;         // steps of this run that applied a rule
    TextLoopWatch loops;      // its watch for a return to an earlier configuration
};

} // namespace zelvo
