// JFLAP's .jff: the input is the file. A machine read is checked
// (formats.h), with the input "01" on its tape.

#include "formats.h"

using namespace zelvo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const fuzz::ScratchFolder folder;
    formats::ImportOptions options;
    options.input = QStringLiteral("01");
    fuzz::checkImport(formats::readJff(fuzz::bytesOf(data, size), options));
    return 0;
}
