// Reads the font configuration on a second thread while the application starts.
#include "fontwarmup.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#ifdef ZELVO_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace zelvo {

FontWarmUp::FontWarmUp()
{
#ifdef ZELVO_HAVE_FONTCONFIG
    try {
        // FcInit loads the configuration once per process and is safe to
        // call from any thread; the toolkit's own call then finds it loaded.
        reader_ = std::thread([] { FcInit(); });
    } catch (...) {
        // No thread: the toolkit reads the configuration itself, as usual.
    }
#endif
}

FontWarmUp::~FontWarmUp()
{
    finish();
}

void FontWarmUp::finish()
{
    if (!reader_.joinable())
        return;
    reader_.join();
#ifdef __GLIBC__
    // The reader's allocations live in an arena of its own, whose freed
    // pages (the configuration files' parse) no later allocation of the
    // window reuses: they go back to the system before the window is built.
    malloc_trim(0);
#endif
}

} // namespace zelvo
