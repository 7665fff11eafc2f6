// The busy-beaver notation: the input is the text. A machine read is
// checked (formats.h), written back in the notation and read again, which
// must give the same rules; a machine the notation writes is one line.

#include "formats.h"

using namespace zelvo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const fuzz::ScratchFolder folder;
    const formats::Import import = formats::readBusyBeaver(fuzz::bytesOf(data, size));
    fuzz::checkImport(import);
    if (!import.ok())
        return 0;

    formats::ExportSource source;
    source.table = import.table;
    source.state = QStringLiteral("1");
    source.tape = std::vector<QString>(9, import.blank);
    source.head = 4;
    const formats::Export written = formats::writeBusyBeaver(source);
    if (!written.ok())
        fuzz::broken("a machine read from the busy-beaver notation cannot be written back");
    if (written.bytes.count('\n') != 1 || !written.bytes.endsWith('\n'))
        fuzz::broken("the busy-beaver notation written is not one line");
    const formats::Import again = formats::readBusyBeaver(written.bytes);
    if (!again.ok())
        fuzz::broken("a machine written in the busy-beaver notation does not read back");
    if (fuzz::ruleLines(again.table) != fuzz::ruleLines(import.table))
        fuzz::broken("the busy-beaver notation read, written and read again gives other rules");
    return 0;
}
