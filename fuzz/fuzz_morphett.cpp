// Morphett's text format: the input is the file, read as UTF-8. A machine
// read is checked (formats.h), written back in the same format and read
// again, which must give the same rules.

#include "formats.h"

using namespace zelvo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const fuzz::ScratchFolder folder;
    const formats::Import import = formats::readMorphett(QString::fromUtf8(fuzz::bytesOf(data, size)));
    fuzz::checkImport(import);
    // "*" and ";" are no symbols of Morphett's rules: a tape that holds
    // them is written with others in their place.
    if (!import.ok() || import.table.contains(u'*') || import.table.contains(u';') || import.tape.contains(QStringLiteral("*"))
        || import.tape.contains(QStringLiteral(";")))
        return 0;

    formats::ExportSource source;
    source.table = import.table;
    source.state = QStringLiteral("1");
    source.tape = std::vector<QString>(import.tape.begin(), import.tape.end());
    // Blanks around the input, more than its cells, so that the blank is the
    // symbol that fills the tape.
    const std::size_t margin = std::size_t(import.tape.size()) + 3;
    source.tape.insert(source.tape.begin(), margin, import.blank);
    source.tape.insert(source.tape.end(), margin, import.blank);
    source.head = import.head + qsizetype(margin);
    const formats::Export written = formats::writeMorphett(source);
    if (!written.ok())
        fuzz::broken("a machine read from Morphett's text cannot be written back");
    const formats::Import again = formats::readMorphett(QString::fromUtf8(written.bytes));
    if (!again.ok())
        fuzz::broken("a machine written in Morphett's text does not read back");
    if (fuzz::ruleLines(again.table) != fuzz::ruleLines(import.table))
        fuzz::broken("Morphett's text read, written and read again gives other rules");
    return 0;
}
