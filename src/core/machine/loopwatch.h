#pragma once

// Knowing that a machine will never stop.
//
// On a tape of 10001 cells a machine that neither stops nor leaves the tape
// must come back to a configuration (state, head, every cell) it was in
// before, and from there it repeats itself for ever. The run looks for that
// return as Brent does: it keeps a copy of the configuration after step s,
// compares every later configuration with it, and after g steps without a
// return takes a new copy and doubles g (s = 0, 1, 3, 7, 15, ...). Once the
// copy lies in the repetition and g reaches its period, the next return is
// seen, exactly one period after the copy.
//
// Comparing whole tapes at every step would cost too much: the run keeps a
// hash of the tape (a random key per cell, times the cell's symbol number,
// summed), which a write changes by (new - old) * key, and compares the
// tape only when the hash, the state and the head all agree. The tape is
// compared whole, so that a machine that stops is never called looping.

#include "tape/tape.h"

#include <QString>
#include <QtGlobal>

#include <array>
#include <vector>

namespace zelvo {

// The key of each cell, fixed for the program's life.
const std::array<quint64, Tape::cellCount> &tapeKeys();
// The sums of the keys of the cells before each cell (entry n: cells 0 ..
// n-1, wrapping), so that a sweep that writes one symbol over a run of
// another changes the hash at once: (new - old) * (sum over the run).
const std::array<quint64, Tape::cellCount + 1> &tapeKeySums();

// The copy a run of symbol numbers compares with, kept between the batches
// of one run to the end, so that the copies fall on the same steps however
// the run is cut into batches.
struct LoopWatch {
    qint64 runSteps = 0;        // steps of the run before the batch under way
    bool taken = false;         // a copy is held
    qint64 copyStep = 0;        // the step the copy was taken after, counted in the run
    qint64 gap = 1;             // the next copy is taken after step copyStep + gap
    quint32 state = 0;          // the copy: state, head, hash,
    qint64 head = 0;
    quint64 hash = 0;           // relative to the tape the batch under way started with
    qint64 first = 0;           // and the cells from first on that the steps up to
    std::vector<quint16> cells; // the next copy can reach (no others change);
    // or, when the copy was taken from the tape held as runs, the same
    // cells as runs: run k ends at runEnds[k] and holds runSymbols[k], the
    // first starting at `first`
    bool asRuns = false;
    std::vector<qint32> runEnds;
    std::vector<quint16> runSymbols;

    // What the last batch left, so that the next one knows it continues
    // from there: the tape, table, state, head and hash it ended with.
    quint64 tapeRevision = 0;
    quint64 tableGeneration = 0;
    quint32 endState = 0;
    qint64 endHead = 0;
    quint64 endHash = 0;
};

// The same watch over the window's own boxes, for the run at speed, which
// runs one step at a time: the copy holds the texts themselves.
class TextLoopWatch {
public:
    // Before the run's first step: the machine as it is is the first copy
    // (step 0); nothing once a copy is held.
    void start(const QString &state, qint64 head, const Tape &tape);
    // After step `step` of the run, with the machine as it now stands: true
    // when it is as it was after the copy's step.
    bool after(qint64 step, const QString &state, qint64 head, const Tape &tape);
    void reset() { *this = TextLoopWatch{}; }
    qint64 copyStep() const { return copyStep_; }

private:
    void take(qint64 step, const QString &state, qint64 head, const Tape &tape);

    bool taken_ = false;
    qint64 copyStep_ = 0;
    qint64 gap_ = 1;
    QString state_;
    qint64 head_ = 0;
    std::vector<QString> cells_;
};

} // namespace zelvo
