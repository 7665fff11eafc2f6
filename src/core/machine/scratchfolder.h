#pragma once

#include <QString>
#include <QTemporaryDir>

namespace zelvo {

// A folder of this process alone, where the parse writes its scratch file
// "stati": zelvo-run's runs and the windows started side by side never read
// each other's tables, a folder the user cannot write (the examples'
// folder of the package) does not stop RUN, and no file called "stati" of
// the user's is overwritten. It is made new, readable by its owner alone,
// under TMPDIR or /tmp, and never through a name that is already there (a
// symbolic link included). It is removed when the process ends, whether it
// returns, is ended by a signal (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGALRM,
// SIGUSR1, SIGUSR2, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF) or crashes
// (SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL). SIGPIPE, the reader of
// standard output gone, ends the process as a failed write does: exit
// status 74. A signal the process ignores, or that a program around the
// folder already answers, is left as it is (a crash excepted), and every
// signal gets back its earlier action when the folder goes.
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

} // namespace zelvo
