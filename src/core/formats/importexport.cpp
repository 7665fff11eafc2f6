/*
 * These functions form the window-free half of Importa… and Esporta…. An import reads the file's
 * bytes and then places the translated input on the tape with importHead. An export first turns
 * the window's cells into an ExportSource with exportSource, then hands it to writeExport.
 * writeExport translates through formats::writeMachine before it touches the file, so a machine
 * that cannot be written leaves the file as it was. The dialogs' filter lists and the formats
 * chosen from them follow the order of the table of formats.
 */
#include "formats/importexport.h"

#include "files/safefile.h"
#include "formats/translation.h"
#include "tape/tape.h"

#include <QFileInfo>
#include <algorithm>

namespace zelvo {

using formats::Format;

// reason is written only on failure. An empty file also returns empty bytes, so callers tell
// failure apart by reason, not by the bytes being empty.
QByteArray readMachineFile(const QString &path, QString &reason)
{
    FileProblem problem;
    const std::optional<QByteArray> bytes = readRegular(path, formats::maximumFileBytes, Links::Follow, &problem);
    if (!bytes) {
        reason = problem.reason;
        return {};
    }
    return *bytes;
}

QString importedName(const QString &path)
{
    return QFileInfo(path).fileName();
}

// before and after count the input's cells on each side of its head. A candidate fits when the
// first cell lands at 1 or later and the last cell at Tape::lastCell or earlier. Example: five
// cells with the head on index 1 give before 1 and after 3. Head 1 would put the first cell at 0,
// so 5000 is tried next, placing the cells at 4999..5003.
std::optional<qint64> importHead(const formats::Import &import, qint64 head, qint64 lowestHead, qint64 highestHead)
{
    const qint64 before = import.head;
    const qint64 after = import.tape.size() - 1 - import.head;
    auto fits = [&](qint64 head) {
        return head - before >= 1 && head + after <= Tape::lastCell && head >= lowestHead
            && head <= highestHead;
    };
    if (fits(head))
        return head;
    if (fits(5000))
        return 5000;
    return std::nullopt;
}

// cells counts from cell 0, which is dropped. source.tape[0] is therefore cell 1, and the head
// index moves down by one: head 3 becomes index 2.
formats::ExportSource exportSource(const QString &table, const QString &state, const std::vector<QString> &cells,
                                   qint64 head, const QString &origin)
{
    formats::ExportSource source;
    source.table = table;
    source.state = state;
    source.tape.assign(cells.begin() + 1, cells.end());
    source.firstCell = 1;
    source.head = head - 1;
    source.origin = origin;
    return source;
}

ExportOutcome writeExport(Format format, const formats::ExportSource &source, const QString &path)
{
    ExportOutcome outcome;
    outcome.path = path;
    outcome.exported = formats::writeMachine(format, source);
    if (!outcome.exported.ok()) {
        outcome.report = QStringLiteral("Esportazione non riuscita: %1").arg(outcome.exported.error->text());
        return outcome;
    }
    // When the writer failed, reason stays empty and ok() is false through exported. A disk
    // failure fills reason instead.
    if (FileProblem problem; !replaceWhole(path, outcome.exported.bytes, &problem)) {
        outcome.reason = problem.reason;
        outcome.report = QStringLiteral("Esportazione non riuscita: %1: %2").arg(importedName(path), outcome.reason);
        return outcome;
    }
    // This gives, for example, "Esportata in m.yaml (YAML di turingmachine.io); rinominati: ...;
    // ...".
    QString report = QStringLiteral("Esportata in %1 (%2)").arg(importedName(path), formats::formatTitle(format));
    if (!outcome.exported.renamings.isEmpty())
        report += QStringLiteral("; rinominati: ") + outcome.exported.renamings.join(QStringLiteral(", "));
    if (!outcome.exported.notes.isEmpty())
        report += QStringLiteral("; ") + outcome.exported.notes.join(QStringLiteral("; "));
    outcome.report = report;
    return outcome;
}

namespace {

QStringList filters(const std::vector<const formats::FormatDescriptor *> &formats)
{
    QStringList list;
    for (const formats::FormatDescriptor *d : formats)
        list << d->filter;
    return list;
}

} // namespace

// A known file ending wins over the selected filter. The filter index is clamped, so -1 picks the
// first format and a too-large index picks the last. formats must hold at least one entry and must
// be the list the dialog's filters came from.
Format chosenFormat(const QString &path, int filter, const std::vector<const formats::FormatDescriptor *> &formats)
{
    if (const std::optional<Format> bySuffix = formats::formatOfSuffix(path, formats))
        return *bySuffix;
    return formats.at(std::size_t(std::clamp<int>(filter, 0, int(formats.size()) - 1)))->format;
}

QStringList importFilters()
{
    return filters(formats::readableFormats());
}

QStringList exportFilters()
{
    return filters(formats::writableFormats());
}

Format formatOfPath(const QString &path)
{
    // A name with no ending, or an unknown one, is taken as Morphett's text.
    return formats::formatOfSuffix(path, formats::readableFormats()).value_or(Format::Morphett);
}

QStringList startChoices(const formats::Import &import)
{
    // A rule for "0" or "*" lets Morphett's start state run, so no choice is offered then.
    if (!import.ok() || import.ruleStates.isEmpty() || import.ruleStates.contains(QStringLiteral("0"))
        || import.ruleStates.contains(QStringLiteral("*")))
        return {};
    return import.ruleStates;
}

QString stateList(const QStringList &states)
{
    // With 15 states this lists the first 12 and then ", ...".
    return states.mid(0, 12).join(QStringLiteral(", ")) + (states.size() > 12 ? QStringLiteral(", ...") : QString());
}

} // namespace zelvo
