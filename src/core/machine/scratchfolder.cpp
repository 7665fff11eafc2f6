#include "machine/scratchfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <array>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace zelvo {

namespace {

// What the signal handler removes, as plain bytes: nothing else may be
// touched there. The folder only ever holds the scratch file.
std::array<char, 4096> scratchFile{};
std::array<char, 4096> scratchDir{};

constexpr int endingSignals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void removeAndEnd(int signal)
{
    ::unlink(scratchFile.data());
    ::rmdir(scratchDir.data());
    // The handler was reset on entry: the signal now ends the process as it
    // would have without us, and the parent sees which signal it was.
    ::raise(signal);
}

bool copyPath(std::array<char, 4096> &to, const QString &path)
{
    const QByteArray bytes = QFile::encodeName(path);
    if (bytes.size() >= qsizetype(to.size()))
        return false;
    std::memcpy(to.data(), bytes.constData(), std::size_t(bytes.size()) + 1);
    return true;
}

// A signal the run was started to ignore (nohup, a background job of a
// script) stays ignored.
void handleEndingSignals(bool on)
{
    struct sigaction action {};
    action.sa_handler = on ? removeAndEnd : SIG_DFL;
    action.sa_flags = on ? int(SA_RESETHAND | SA_NODEFER) : 0;
    sigemptyset(&action.sa_mask);
    for (const int signal : endingSignals) {
        struct sigaction before {};
        ::sigaction(signal, nullptr, &before);
        if (on ? before.sa_handler != SIG_IGN : before.sa_handler == removeAndEnd)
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
