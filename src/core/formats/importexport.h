#pragma once

// Importa… and Esporta… of the Macchina menu, on values: the file read, the
// place of the input, the machine written, the dialog's filters and
// questions. The window's side (app/handlers/importexport.h) puts an import
// into the boxes and takes the machine out of them.

#include "formats/formats.h"

#include <QString>

#include <optional>
#include <vector>

namespace zelvo {

// What an import did.
struct ImportOutcome {
    QString path;              // the file read
    QString reason;            // why the file could not be read; empty when it was
    formats::Import import;    // the translation, or why there is none
    bool ok() const { return reason.isEmpty() && import.ok(); }
};

// What an export did.
struct ExportOutcome {
    QString path;              // the file written
    QString reason;            // why it could not be written; empty when it was
    formats::Export exported;  // the file's text, or why the machine cannot be written
    QString report;            // the information line: what was written, or why not
    bool ok() const { return reason.isEmpty() && exported.ok(); }
};

// The bytes of the file at path, or the reason it cannot be read. Only a
// regular file is read, and the open never waits: a named pipe or a device
// under the chosen name is refused at once, by what it is. The name goes to
// the system as its bytes, so a name that is no UTF-8 opens too.
QByteArray readMachineFile(const QString &path, QString &reason);

// The file's name of a path, as the reports say it.
QString importedName(const QString &path);

// The cell the head of an import's input goes under: head when the input
// fits on the tape around it, else cell 5000, or none when it fits around
// neither. The head stays within lowestHead .. highestHead, where the tape
// window around it lies on the tape.
std::optional<qint64> importHead(const formats::Import &import, qint64 head, qint64 lowestHead, qint64 highestHead);

// A Morphett file's states with rules, when it has no rules for state 0
// (nor for every state, "*"), where Morphett's simulator starts: the states
// to choose the start among. Empty when the file starts in 0, or when the
// import failed.
QStringList startChoices(const formats::Import &import);
// The first dozen states, "a, b, c, ..." when there are more.
QString stateList(const QStringList &states);

// Which machine Esporta… writes: from its start (state "1", the tape and
// head Ricomincia goes back to) or as it is now.
enum class ExportFrom { Now, Start };

// The machine as the writers read it: the table, the state, the cells from
// cell 0 on with the head, and the name of the file it came from.
formats::ExportSource exportSource(const QString &table, const QString &state, const std::vector<QString> &cells,
                                   qint64 head, const QString &origin);

// source written to path in format; the report says what was written, or
// why not.
ExportOutcome writeExport(formats::Format format, const formats::ExportSource &source, const QString &path);

// The format a file's name suggests by the suffixes of the table of
// formats (anything else Morphett's text).
formats::Format formatOfPath(const QString &path);

// The format of a chosen file: its name's ending when one of formats has
// it, otherwise the one whose filter was selected in the dialog.
formats::Format chosenFormat(const QString &path, int filter,
                             const std::vector<const formats::FormatDescriptor *> &formats);

// The dialog's filters, one a format that can be read (written), in the
// order of the table of formats.
QStringList importFilters();
QStringList exportFilters();

} // namespace zelvo
