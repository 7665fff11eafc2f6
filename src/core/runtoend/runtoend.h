#pragma once

#include "machine/loopwatch.h"

#include <QString>

namespace zelvo {

// A run to the end under way: RUN presses back to back, run a slice at a
// time so that the window handles its events between two slices.
struct RunToEnd {
    bool active = false;      // a run to the end is under way
    bool stopAsked = false;   // Ferma or Esc: the run ends with the press under way
    qint64 batch = 1;         // presses the next slice runs between two looks at the clock
    qint64 presses = 0;       // presses of this run that ran all their steps
    qint64 steps = 0;         // steps of this run that applied a rule
    bool stopped = false;     // the run ended by a stop, not by a press that ended early
    LoopWatch loops;          // its watch for a return to an earlier configuration, across batches
};

// The information line after a run to the end that was stopped.
QString stoppedMessage(qint64 steps);

// The presses of the next batch, after a batch of `batch` presses took
// batchNanoseconds of a slice of sliceNanoseconds: twice as many while a
// batch takes less than three quarters of the slice, half as many once it
// takes more than two slices.
qint64 nextBatch(qint64 batch, qint64 batchNanoseconds, qint64 sliceNanoseconds);

} // namespace zelvo
