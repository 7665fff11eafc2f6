#pragma once

#include <QString>
#include <QTemporaryDir>

namespace zelvo::run {

// The folder of this run alone, where the parse writes its scratch file
// "stati", so that runs started side by side never read each other's tables.
// It is removed when the run ends, whether it returns, is ended by a signal
// (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU,
// SIGXFSZ, SIGVTALRM, SIGPROF) or crashes (SIGSEGV, SIGBUS, SIGABRT, SIGFPE,
// SIGILL). SIGPIPE, the reader of standard output gone, ends the run as a
// failed write does: exit status 74.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder &) = delete;
    ScratchFolder &operator=(const ScratchFolder &) = delete;

    bool isValid() const { return folder_.isValid(); }
    QString path() const { return folder_.path(); }
    // The folder that was asked for (the system's temporary folder and a
    // name pattern) and why it could not be made.
    QString wanted() const { return wanted_; }
    QString error() const { return folder_.errorString(); }

private:
    QString wanted_;
    QTemporaryDir folder_;
};

} // namespace zelvo::run
