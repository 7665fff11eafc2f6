#include "machine/steplog.h"

#include "base/sametext.h"

#include <algorithm>

namespace zelvo {

namespace {

std::size_t textBytes(const QString &text)
{
    return text.isNull() ? 0 : 32 + 2 * std::size_t(text.size());
}

std::size_t stepsBytes(const std::vector<RunStep> &steps)
{
    std::size_t bytes = steps.capacity() * sizeof(RunStep);
    for (const RunStep &step : steps) {
        bytes += textBytes(step.state) + textBytes(step.read) + textBytes(step.written) + textBytes(step.move)
                 + textBytes(step.next);
    }
    return bytes;
}

} // namespace

bool StepLog::Change::empty() const
{
    return dropped.empty() && added.empty() && numberedBefore == numberedAfter && sameText(tableBefore, tableAfter);
}

std::size_t StepLog::Change::bytes() const
{
    return stepsBytes(dropped) + stepsBytes(added) + textBytes(tableBefore) + textBytes(tableAfter);
}

// A step that leaves the log at its front is kept while a change is under
// way, if it was there when the change began: Annulla brings it back.
void StepLog::dropFront()
{
    if (heldKept_ > 0) {
        dropped_.push_back(std::move(steps_.front()));
        --heldKept_;
    }
    steps_.pop_front();
}

// A step of another table than the log's begins a new log.
void StepLog::follow(const QString &table)
{
    if (sameText(table, table_))
        return;
    if (!steps_.empty() || numbered_ != 0)
        restart();
    table_ = table;
}

void StepLog::add(const QString &table, RunStep step)
{
    follow(table);
    step.number = ++numbered_;
    if (steps_.size() >= std::size_t(capacity))
        dropFront();
    steps_.push_back(std::move(step));
    ++revision_;
}

void StepLog::restart()
{
    while (!steps_.empty())
        dropFront();
    numbered_ = 0;
    table_ = QString();
    ++revision_;
}

void StepLog::skip(const QString &table, qint64 steps)
{
    if (steps <= 0)
        return;
    follow(table);
    numbered_ += steps;
    ++revision_;
}

void StepLog::hold()
{
    held_ = true;
    heldKept_ = steps_.size();
    dropped_.clear();
    heldNumbered_ = numbered_;
    heldTable_ = table_;
}

StepLog::Change StepLog::release()
{
    Change change;
    if (!held_)
        return change;
    held_ = false;
    change.dropped = std::move(dropped_);
    dropped_.clear();
    change.added.assign(steps_.begin() + qsizetype(heldKept_), steps_.end());
    heldKept_ = 0;
    change.numberedBefore = heldNumbered_;
    change.numberedAfter = numbered_;
    if (!sameText(heldTable_, table_)) {
        change.tableBefore = heldTable_;
        change.tableAfter = table_;
    }
    heldTable_ = QString();
    return change;
}

void StepLog::undo(const Change &change)
{
    for (std::size_t k = 0; k < change.added.size() && !steps_.empty(); ++k)
        steps_.pop_back();
    for (auto step = change.dropped.rbegin(); step != change.dropped.rend(); ++step)
        steps_.push_front(*step);
    numbered_ = change.numberedBefore;
    if (!sameText(change.tableBefore, change.tableAfter))
        table_ = change.tableBefore;
    ++revision_;
}

void StepLog::redo(const Change &change)
{
    for (std::size_t k = 0; k < change.dropped.size() && !steps_.empty(); ++k)
        steps_.pop_front();
    steps_.insert(steps_.end(), change.added.begin(), change.added.end());
    numbered_ = change.numberedAfter;
    if (!sameText(change.tableBefore, change.tableAfter))
        table_ = change.tableAfter;
    ++revision_;
}

QStringList StepLog::header()
{
    return {QStringLiteral("passo"), QStringLiteral("testina"), QStringLiteral("S1"), QStringLiteral("legge"),
            QStringLiteral("riga"),  QStringLiteral("scrive"),  QStringLiteral("va"), QStringLiteral("S2")};
}

QStringList StepLog::fields(const RunStep &step)
{
    return {QString::number(step.number), QString::number(step.head), step.state, step.read,
            QString::number(step.slot), step.written, step.move, step.next};
}

QString StepLog::tabSeparated() const
{
    QStringList lines{header().join(u'\t')};
    for (const RunStep &step : steps_)
        lines << fields(step).join(u'\t');
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

} // namespace zelvo
