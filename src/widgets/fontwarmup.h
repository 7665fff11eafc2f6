// Reads the font configuration on a second thread while the application starts.
#pragma once

#include <thread>

namespace zelvo {

// Reads the system's font configuration on a second thread while the
// application and its display connection are being set up. Reading it
// (fontconfig parsing its XML files and font caches) is the largest single
// cost of bringing up a window that shows text, and it needs nothing from
// the display. Make one first thing in main(), before the QApplication, and
// call finish() once the application exists, before any font is used: the
// toolkit then finds the configuration ready. Where the toolkit does not
// use fontconfig it does nothing.
class FontWarmUp {
public:
    FontWarmUp();
    ~FontWarmUp();
    FontWarmUp(const FontWarmUp &) = delete;
    FontWarmUp &operator=(const FontWarmUp &) = delete;

    // Waits until the configuration has been read.
    void finish();

private:
    std::thread reader_;
};

} // namespace zelvo
