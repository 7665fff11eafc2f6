/*
 * Builds the per-cell hash keys and their running sums once per program, and keeps the text watch
 * used by the run at speed. The watch holds one copy of state, head and every cell, and compares
 * each later configuration with it whole. After gap_ steps without a match it takes a new copy and
 * doubles gap_. start() may seed the copy at step 0; otherwise the first after() seeds it.
 */
#include "machine/loopwatch.h"

namespace zelvo {

const std::array<quint64, Tape::cellCount> &tapeKeys()
{
    // SplitMix64 from a fixed seed: the same keys in every run, so that a
    // run's behaviour never depends on chance (a key collision only costs a
    // comparison of the tapes).
    static const std::array<quint64, Tape::cellCount> keys = [] {
        std::array<quint64, Tape::cellCount> made{};
        quint64 seed = 0x5a6c766f50726f21ull;
        for (quint64 &key : made) {
            quint64 z = (seed += 0x9e3779b97f4a7c15ull);
            z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
            z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
            key = z ^ (z >> 31);
        }
        return made;
    }();
    return keys;
}

const std::array<quint64, Tape::cellCount + 1> &tapeKeySums()
{
    // Entry 0 stays zero and entry n+1 adds key n, so the keys of cells a..b-1 sum to sums[b] -
    // sums[a]; the additions wrap modulo 2^64.
    static const std::array<quint64, Tape::cellCount + 1> sums = [] {
        std::array<quint64, Tape::cellCount + 1> made{};
        const std::array<quint64, Tape::cellCount> &keys = tapeKeys();
        for (std::size_t cell = 0; cell < keys.size(); ++cell)
            made[cell + 1] = made[cell] + keys[cell];
        return made;
    }();
    return sums;
}

void TextLoopWatch::take(qint64 step, const QString &state, qint64 head, const Tape &tape)
{
    taken_ = true;
    copyStep_ = step;
    state_ = state;
    head_ = head;
    cells_ = tape.cells();
}

void TextLoopWatch::start(const QString &state, qint64 head, const Tape &tape)
{
    // A second call keeps the first copy, so the copy's step never moves back.
    if (!taken_)
        take(0, state, head, tape);
}

bool TextLoopWatch::after(qint64 step, const QString &state, qint64 head, const Tape &tape)
{
    if (!taken_) {
        take(step, state, head, tape);
        return false;
    }
    // Head and state are compared before the whole tape, so most steps skip the cell comparison.
    if (head == head_ && state == state_ && tape.cells() == cells_)
        return true;
    // Starting with a copy at step 0 and gap 1, copies fall after steps 1, 3, 7, 15, with gaps 2,
    // 4, 8, 16.
    if (step >= copyStep_ + gap_) {
        take(step, state, head, tape);
        gap_ *= 2;
    }
    return false;
}

} // namespace zelvo
