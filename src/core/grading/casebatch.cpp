/*
 * Runs cases on a thread started by the constructor. Results pass to the reading thread through
 * ready_ under mutex_, while stop_ and finished_ are atomics that are read without the lock.
 */
#include "grading/casebatch.h"

namespace zelvo::grading {

// thread_ is the last member declared, so news_, the flags and the mutex all exist before run
// starts using them.
CaseBatch::CaseBatch(Machines machines, QList<Case> cases, std::function<void()> news)
    : total_(cases.size()), news_(std::move(news)), thread_(&CaseBatch::run, this, std::move(machines), std::move(cases))
{
}

CaseBatch::~CaseBatch()
{
    // Setting stop first lets the case under way end early, so the join does not wait for all the
    // remaining cases.
    stop();
    if (thread_.joinable())
        thread_.join();
}

QList<CaseResult> CaseBatch::take()
{
    const std::lock_guard lock(mutex_);
    return std::exchange(ready_, {});
}

QString CaseBatch::failure() const
{
    const std::lock_guard lock(mutex_);
    return failure_;
}

void CaseBatch::run(Machines machines, QList<Case> cases)
{
    {
        const std::unique_ptr<CaseMachine> runner = machines();
        if (!runner->isValid()) {
            const std::lock_guard lock(mutex_);
            failure_ = QStringLiteral("impossibile creare la cartella di lavoro dei casi");
        } else {
            for (const Case &c : cases) {
                const CaseRun ran = runner->run(c, &stop_);
                if (ran.interrupted)
                    break;
                {
                    const std::lock_guard lock(mutex_);
                    ready_.append(ran.judged);
                }
                if (news_)
                    news_();
            }
        }
    }
    // Set after the runner's scope has closed, so finished also means the machine is destroyed;
    // news then wakes the reader one last time.
    finished_.store(true);
    if (news_)
        news_();
}

} // namespace zelvo::grading
