// The table of formats: one descriptor a format, read by the dialogs of
// Importa… and Esporta…, by zelvo-run's options and help, and by the
// translation.

#include "formats/formats.h"
#include "formats/translation.h"

#include "files/ansitext.h"

#include <QFileInfo>
#include <QStringDecoder>

namespace zelvo::formats {

// Decodes the whole file as UTF-8 first; if any sequence in it is not valid UTF-8, the whole file
// is decoded again by decodeAnsi, so a file is never read half in one encoding and half in the
// other.
Import readMorphettBytes(const QByteArray &bytes, const ImportOptions &options)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    return readMorphett(utf8.hasError() ? decodeAnsi(bytes) : text, options);
}

const std::vector<FormatDescriptor> &formatTable()
{
    // Built once, on the first call, and never changed after, so the pointers that readableFormats
    // and writableFormats hand out stay valid for the whole run. Each row's values follow the
    // field order of FormatDescriptor. The row order is the order of the dialogs' filters, so a
    // filter index counts rows of the list it came from. JFLAP's row has no writer, so in the
    // export list each later format sits one place earlier.
    static const std::vector<FormatDescriptor> table{
        {Format::Morphett, QStringLiteral("morphett"), QStringLiteral("testo del simulatore di Morphett"),
         QStringLiteral("Morphett"), {QStringLiteral("txt"), QStringLiteral("tm")},
         QStringLiteral("Testo del simulatore di Morphett (*.txt *.tm)"),
         QStringLiteral("il testo del simulatore di Morphett"), readMorphettBytes, writeMorphett,
         QStringLiteral("simboli di piu' caratteri"), true, false},
        {Format::Yaml, QStringLiteral("yaml"), QStringLiteral("YAML di turingmachine.io"), QStringLiteral("YAML"),
         {QStringLiteral("yaml"), QStringLiteral("yml")}, QStringLiteral("YAML di turingmachine.io (*.yaml *.yml)"),
         QStringLiteral("turingmachine.io"), readYaml, writeYaml,
         QStringLiteral("mosse che lasciano ferma la testina, celle non bianche a sinistra della testina"), false,
         false},
        {Format::Jff, QStringLiteral("jff"), QStringLiteral("JFLAP .jff"), QStringLiteral("JFLAP"),
         {QStringLiteral("jff")}, QStringLiteral("JFLAP (*.jff)"), QStringLiteral("JFLAP"), readJff, nullptr,
         QString(), false, false},
        {Format::BusyBeaver, QStringLiteral("bb"), QStringLiteral("notazione busy beaver"),
         QStringLiteral("busy beaver"), {QStringLiteral("bb")}, QStringLiteral("Notazione busy beaver (*.bb)"),
         QStringLiteral("la notazione busy beaver, come 1RB1LB_1LA1RZ, anche scritta al posto del file"),
         readBusyBeaver, writeBusyBeaver,
         QStringLiteral("simboli che non sono le cifre 0, 1, ... (0 il bianco), mosse che lasciano ferma la "
                        "testina, piu' di 26 stati, un nastro non bianco"),
         false, true},
    };
    return table;
}

// Each of the four Format values has a row, so the loop always returns; the end is reached only
// for a value outside the enum.
const FormatDescriptor &descriptor(Format format)
{
    for (const FormatDescriptor &d : formatTable()) {
        if (d.format == format)
            return d;
    }
    Q_UNREACHABLE();
}

// Every row has a reader, so this is the whole table, in table order.
std::vector<const FormatDescriptor *> readableFormats()
{
    std::vector<const FormatDescriptor *> formats;
    for (const FormatDescriptor &d : formatTable())
        formats.push_back(&d);
    return formats;
}

std::vector<const FormatDescriptor *> writableFormats()
{
    std::vector<const FormatDescriptor *> formats;
    for (const FormatDescriptor &d : formatTable()) {
        if (d.writable())
            formats.push_back(&d);
    }
    return formats;
}

QString formatKey(Format format)
{
    return descriptor(format).key;
}

// The match is exact and case-sensitive: "morphett" is found, "Morphett" gives nothing.
std::optional<Format> formatFromKey(const QString &key)
{
    for (const FormatDescriptor &d : formatTable()) {
        if (d.key == key)
            return d.format;
    }
    return std::nullopt;
}

QString formatTitle(Format format)
{
    return descriptor(format).title;
}

// QFileInfo::suffix is the text after the last dot, so "prova.bak.TM" gives "tm" and Morphett. A
// name without a dot gives an empty suffix, which no row lists. Only the formats passed in are
// searched, so a ".jff" name checked against writableFormats() gives nothing.
std::optional<Format> formatOfSuffix(const QString &path, const std::vector<const FormatDescriptor *> &formats)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    for (const FormatDescriptor *d : formats) {
        if (d->suffixes.contains(suffix))
            return d->format;
    }
    return std::nullopt;
}

// For "morphett", "yaml", "bb" this gives "morphett, yaml o bb"; one key gives the key alone, and
// none gives an empty string.
QString keyList(const std::vector<const FormatDescriptor *> &formats)
{
    QStringList keys;
    for (const FormatDescriptor *d : formats)
        keys << d->key;
    if (keys.size() < 2)
        return keys.join(QString());
    return keys.mid(0, keys.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" o ") + keys.last();
}

Import readMachine(Format format, const QByteArray &bytes, const ImportOptions &options)
{
    return descriptor(format).read(bytes, options);
}

Export writeMachine(Format format, const ExportSource &source)
{
    const FormatDescriptor &d = descriptor(format);
    if (!d.writable())
        return refusedExport(0, QStringLiteral("il formato %1 si puo' solo importare").arg(d.name));
    return d.write(source);
}

} // namespace zelvo::formats
