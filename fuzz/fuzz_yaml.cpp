// turingmachine.io's YAML (the program or the saved document): the input is
// the file. A machine read is checked (formats.h).

#include "formats.h"

using namespace zelvo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const fuzz::ScratchFolder folder;
    fuzz::checkImport(formats::readYaml(fuzz::bytesOf(data, size)));
    return 0;
}
