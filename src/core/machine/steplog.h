#pragma once

#include "machine/runoutcome.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <vector>

namespace zelvo {

// The last steps of RUN presses and runs at speed, as zelvo-run's --trace
// gives them: passo, testina, S1, legge, riga, scrive, va, S2. The log
// follows the machine: a step is numbered by the steps taken since the log
// began (a run to the end takes steps it does not log, and they count), a
// step of another table than the steps before it begins a new log, and so
// do Ricomincia, LOAD and Importa…. The log is part of what Annulla and
// Ripeti put back: while a change is under way the log keeps what leaves it
// (hold), and the change takes with it what it did to the log (release).
// Only the newest `capacity` steps are kept.
class StepLog {
public:
    static constexpr int capacity = 1000;

    // What one change did to the log: the steps that left it and those
    // that came, so that Annulla and Ripeti can go either way.
    struct Change {
        std::vector<RunStep> dropped;  // held before and not after, oldest first
        std::vector<RunStep> added;    // held after and not before, oldest first
        qint64 numberedBefore = 0;
        qint64 numberedAfter = 0;
        QString tableBefore;
        QString tableAfter;
        bool empty() const;
        std::size_t bytes() const;     // rough memory, for the history's limit
    };

    // Logs a step of the table `table`, numbering it after the last one; a
    // step of another table than the log's begins a new log first.
    void add(const QString &table, RunStep step);
    // A new log: the steps so far leave it, the numbering starts again.
    void restart();
    // Steps of the table `table` that the machine took without logging
    // them (a run to the end): they count in the numbering.
    void skip(const QString &table, qint64 steps);

    // A change begins and ends (the outermost only: the history calls).
    void hold();
    Change release();
    // Puts the log back as it was before a change, or after it; the log
    // must stand at the other side.
    void undo(const Change &change);
    void redo(const Change &change);

    int size() const { return int(steps_.size()); }
    // The step at index, 0 the oldest kept.
    const RunStep &at(int index) const { return steps_[std::size_t(index)]; }
    // The number of the last step taken since the log began.
    qint64 numbered() const { return numbered_; }
    // Grows with every change, so that a view sees when to read again.
    quint64 revision() const { return revision_; }

    // The names of the fields and the fields of a step, in --trace's order.
    static QStringList header();
    static QStringList fields(const RunStep &step);
    // The header and every step kept, a line each, fields separated by tabs,
    // lines by CR LF.
    QString tabSeparated() const;

private:
    void dropFront();
    void follow(const QString &table);

    std::deque<RunStep> steps_;   // the oldest first
    qint64 numbered_ = 0;         // the number of the last step taken
    QString table_;               // the table the logged steps ran on
    quint64 revision_ = 0;

    // While a change is under way: the log as the change found it.
    bool held_ = false;
    std::size_t heldKept_ = 0;    // steps at the front that were there when it began
    std::vector<RunStep> dropped_; // those of them that left since
    qint64 heldNumbered_ = 0;
    QString heldTable_;
};

} // namespace zelvo
