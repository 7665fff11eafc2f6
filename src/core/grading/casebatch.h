// The cases of a table run on a thread of their own, so that the window
// that started them goes on answering: the run behind "Esegui tutte".
#pragma once

#include "grading/caserun.h"

#include <QList>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace zelvo::grading {

class CaseBatch {
public:
    // What makes the machine the cases run on, called on the batch's thread.
    using Machines = std::function<std::unique_ptr<CaseMachine>()>;

    // Starts running cases at once, on a machine that machines makes. news
    // is called on the batch's thread after each case and once at the end;
    // it must only post a wake-up to the thread that reads the batch.
    CaseBatch(Machines machines, QList<Case> cases, std::function<void()> news = {});
    // Stops the run and waits for its thread.
    ~CaseBatch();
    CaseBatch(const CaseBatch &) = delete;
    CaseBatch &operator=(const CaseBatch &) = delete;

    // Asks the run to end: the case under way ends within a slice of presses.
    void stop() { stop_.store(true); }
    bool stopAsked() const { return stop_.load(); }
    // The run has ended, every case done or stopped.
    bool finished() const { return finished_.load(); }
    // The results since the last call, in the order of the cases.
    QList<CaseResult> take();
    qsizetype total() const { return total_; }
    // Why the cases could not run at all (no scratch folder); empty when they could.
    QString failure() const;

private:
    void run(Machines machines, QList<Case> cases);

    qsizetype total_;
    std::function<void()> news_;
    std::atomic_bool stop_{false};
    std::atomic_bool finished_{false};
    mutable std::mutex mutex_;
    QList<CaseResult> ready_;  // under mutex_
    QString failure_;          // under mutex_
    std::thread thread_;
};

} // namespace zelvo::grading
