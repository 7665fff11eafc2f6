#include "machine/steplog.h"

namespace zelvo {

void StepLog::add(RunStep step)
{
    step.number = ++numbered_;
    if (steps_.size() < std::size_t(capacity)) {
        steps_.push_back(std::move(step));
    } else {
        steps_[first_] = std::move(step);
        first_ = (first_ + 1) % steps_.size();
    }
    ++revision_;
}

void StepLog::clear()
{
    steps_.clear();
    first_ = 0;
    numbered_ = 0;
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
    for (int k = 0; k < size(); ++k)
        lines << fields(at(k)).join(u'\t');
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

} // namespace zelvo
