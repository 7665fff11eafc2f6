// Reads the font configuration on a second thread while the application starts.
#include "fontwarmup.h"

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
    if (reader_.joinable())
        reader_.join();
}

} // namespace zelvo
