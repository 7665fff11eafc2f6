#pragma once

// What the fuzz targets share: a private scratch folder made current, so
// that the scratch file "stati" and every machine file a target writes stay
// in it, and a window started once that each input copies.

#include "app/form1.h"
#include "base/headlessui.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

namespace zelvo::fuzz {

// A private folder, current while one input runs: the scratch file
// "stati" and every machine file a target writes go there, and the folder
// that libFuzzer was started in (where it reads and writes its corpus under
// relative names) is current again between inputs. The folder is made at
// the first input inside ZELVO_FUZZ_FOLDER when that is set (fuzz.sh points
// it to memory, where the flushes of SAVE cost nothing, and removes it
// afterwards), otherwise inside TMPDIR or /tmp, where it stays: libFuzzer
// ends the process without running the handlers of a normal exit.
class ScratchFolder {
public:
    ScratchFolder()
    {
        if (!::getcwd(previous_, sizeof previous_) || ::chdir(path().c_str()) != 0) {
            std::perror("zelvo-fuzz: cartella di lavoro");
            std::abort();
        }
    }
    ~ScratchFolder()
    {
        if (::chdir(previous_) != 0)
            std::abort();
    }
    ScratchFolder(const ScratchFolder &) = delete;
    ScratchFolder &operator=(const ScratchFolder &) = delete;

    static const std::string &path()
    {
        static const std::string folder = [] {
            const char *base = std::getenv("ZELVO_FUZZ_FOLDER");
            if (!base || !*base)
                base = std::getenv("TMPDIR");
            std::string pattern = std::string(base && *base ? base : "/tmp") + "/zelvo-fuzz-XXXXXX";
            if (!::mkdtemp(pattern.data())) {
                std::perror("zelvo-fuzz: cartella di lavoro");
                std::abort();
            }
            return pattern;
        }();
        return folder;
    }

private:
    char previous_[4096];
};

// The one Ui of the targets: no windows, answers set beforehand.
inline HeadlessUi &headlessUi()
{
    static HeadlessUi ui;
    return ui;
}

// A window just after start-up, as the program shows it before any action,
// with no message box shown yet. Each input works on its own copy.
inline Form1 freshWindow()
{
    static const Form1 started = [] {
        Form1 form(headlessUi());
        form.Form_Load();
        return form;
    }();
    headlessUi().messages.clear();
    return started;
}

// Stops the run with a message when a property that must always hold does
// not: libFuzzer keeps the input that broke it.
[[noreturn]] inline void broken(const char *what)
{
    std::fprintf(stderr, "zelvo-fuzz: %s\n", what);
    std::fflush(stderr);
    std::abort();
}

inline QByteArray bytesOf(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

} // namespace zelvo::fuzz
