#include "machine/scratchfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <array>
#include <iterator>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace zelvo {

namespace {

// What the signal handler removes, as plain bytes: nothing else may be
// touched there. The folder only ever holds the scratch file.
std::array<char, 4096> scratchFile{};
std::array<char, 4096> scratchDir{};

// The signals that end a process unless handled: those sent to end it, the
// timers and the user signal no one here answers, the limits of the system,
// and the crashes.
constexpr int endingSignals[] = {SIGINT,  SIGTERM, SIGHUP,  SIGQUIT, SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU,
                                 SIGXFSZ, SIGVTALRM, SIGPROF, SIGSEGV, SIGBUS,  SIGABRT, SIGFPE,  SIGILL,
                                 SIGPIPE};
constexpr int signalCount = int(std::size(endingSignals));

bool isCrash(int signal)
{
    return signal == SIGSEGV || signal == SIGBUS || signal == SIGABRT || signal == SIGFPE || signal == SIGILL;
}

// What each signal did before the folder's handler took it, given back when
// the folder goes.
std::array<struct sigaction, signalCount> previousActions{};

// Exit status of a write that failed (EX_IOERR), as a closed pipe ends the run.
constexpr int writeFailed = 74;

extern "C" void removeAndEnd(int signal)
{
    ::unlink(scratchFile.data());
    ::rmdir(scratchDir.data());
    if (signal == SIGPIPE) {
        // The reader of standard output went away (zelvo-run ... | head -1):
        // a failed write, told as every other one is.
        static const char message[] =
            "zelvo-run: impossibile scrivere sullo standard output: chi leggeva ha chiuso la pipe\n";
        (void)!::write(STDERR_FILENO, message, sizeof message - 1);
        ::_exit(writeFailed);
    }
    // The handler was reset on entry: the signal now ends the process as it
    // would have without us, and the parent sees which signal it was.
    ::raise(signal);
}

// A stack of its own for the handler, so that it also runs when the run's
// stack is what overflowed.
alignas(16) std::array<char, 64 * 1024> handlerStack{};

bool copyPath(std::array<char, 4096> &to, const QString &path)
{
    const QByteArray bytes = QFile::encodeName(path);
    if (bytes.size() >= qsizetype(to.size()))
        return false;
    std::memcpy(to.data(), bytes.constData(), std::size_t(bytes.size()) + 1);
    return true;
}

// A signal the run was started to ignore (nohup, a background job of a
// script) stays ignored. A signal that the program around the folder already
// answers (a test harness's timer, a fuzzer's interrupt) does not end the
// process, so it stays that program's; only a crash is taken from it, and
// each signal gets back what it had when the folder goes.
void handleEndingSignals(bool on)
{
    if (on) {
        stack_t stack {};
        stack.ss_sp = handlerStack.data();
        stack.ss_size = handlerStack.size();
        ::sigaltstack(&stack, nullptr);
    }
    struct sigaction action {};
    action.sa_handler = removeAndEnd;
    action.sa_flags = int(SA_RESETHAND | SA_NODEFER | SA_ONSTACK);
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < signalCount; ++i) {
        const int signal = endingSignals[i];
        struct sigaction before {};
        ::sigaction(signal, nullptr, &before);
        const bool plain = !(before.sa_flags & SA_SIGINFO);
        // Only the folder installs removeAndEnd, and it keeps what was there.
        const bool ours = plain && before.sa_handler == removeAndEnd;
        if (!on) {
            if (ours)
                ::sigaction(signal, &previousActions[i], nullptr);
            continue;
        }
        const bool ignored = plain && before.sa_handler == SIG_IGN;
        const bool answered = !(plain && before.sa_handler == SIG_DFL);
        if (ours || ignored || (answered && !isCrash(signal)))
            continue;
        previousActions[i] = before;
        ::sigaction(signal, &action, nullptr);
    }
}

// TMPDIR, or /tmp. Not QDir::tempPath(): it makes the folder canonical, and
// a TMPDIR that does not exist then becomes the empty path, which would put
// the run's folder at the root of the file system.
QString temporaryFolder()
{
    const QString named = qEnvironmentVariable("TMPDIR");
    return named.isEmpty() ? QStringLiteral("/tmp") : QDir::cleanPath(named);
}

} // namespace

ScratchFolder::ScratchFolder()
    : wanted_(temporaryFolder() + u'/' + QCoreApplication::applicationName() + QStringLiteral("-XXXXXX")),
      folder_(wanted_)
{
    if (!folder_.isValid())
        return;
    if (copyPath(scratchFile, folder_.filePath(QStringLiteral("stati"))) && copyPath(scratchDir, folder_.path()))
        handleEndingSignals(true);
}

ScratchFolder::~ScratchFolder()
{
    if (!folder_.isValid())
        return;
    // The signals clean the folder made last; an older one still alive
    // (a second window of the tests) keeps them.
    const bool registered = QFile::encodeName(folder_.filePath(QStringLiteral("stati"))) == scratchFile.data();
    folder_.remove();
    if (registered)
        handleEndingSignals(false);
}

} // namespace zelvo
