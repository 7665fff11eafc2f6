#pragma once

#include "files/safefile.h"

#include <QString>

#include <chrono>

namespace zelvo {

// The lock of a pair of machine files: an advisory lock (flock) on a small
// file beside the program file, "m.pro.blocco", held while a save replaces
// the pair and while a LOAD or SAVE completes or undoes one cut short, so
// that two saves of one pair, in one process or in two, never mix their
// files. The lock file goes when the lock is let go; one left by a killed
// program holds no lock and is taken over by the next.
class PairLock {
public:
    explicit PairLock(const QString &programPath);
    ~PairLock();
    PairLock(const PairLock &) = delete;
    PairLock &operator=(const PairLock &) = delete;

    // Takes the lock, waiting up to wait while another save holds it.
    // False when it is still held then, or the lock file cannot be made;
    // file (the program file: the pair cannot be written) and reason say
    // where and why, and busy tells that another save held it.
    bool acquire(std::chrono::milliseconds wait, QString *file, QString *reason, bool *busy = nullptr);
    bool held() const { return file_.isOpen(); }
    // Lets the lock go and removes the lock file.
    void release();

    QString path() const { return path_; }

    // How long a save waits for another save of the same pair.
    static constexpr std::chrono::milliseconds saveWait{5000};

private:
    QString program_;
    QString path_;
    FileHandle file_;
};

} // namespace zelvo
