#pragma once

#include "machine/runoutcome.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace zelvo {

// The last steps of RUN presses and runs at speed, as zelvo-run's --trace
// gives them: passo, testina, S1, legge, riga, scrive, va, S2. The steps are
// numbered 1, 2, ... from the first step logged (or the last clear); only
// the newest `capacity` are kept.
class StepLog {
public:
    static constexpr int capacity = 1000;

    // Logs a step, numbering it after the last one.
    void add(RunStep step);
    void clear();

    int size() const { return int(steps_.size()); }
    // The step at index, 0 the oldest kept.
    const RunStep &at(int index) const { return steps_[(first_ + std::size_t(index)) % steps_.size()]; }
    // Grows with every change, so that a view sees when to read again.
    quint64 revision() const { return revision_; }

    // The names of the fields and the fields of a step, in --trace's order.
    static QStringList header();
    static QStringList fields(const RunStep &step);
    // The header and every step kept, a line each, fields separated by tabs,
    // lines by CR LF.
    QString tabSeparated() const;

private:
    std::vector<RunStep> steps_;  // a ring once full: the oldest at first_
    std::size_t first_ = 0;
    qint64 numbered_ = 0;         // the number of the last step logged
    quint64 revision_ = 0;
};

} // namespace zelvo
