#pragma once

// Importa… and Esporta… of the Macchina menu: a machine of another
// simulator into the main window, and the window's machine out to one.

#include "formats/formats.h"

#include <QString>

namespace zelvo {

class Form1;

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
    bool ok() const { return reason.isEmpty() && exported.ok(); }
};

// The machine of the file at path, read as format, arrives as LOAD makes a
// pair arrive: the rule table, the tape (filled with the format's blank,
// the input placed with its head cell under the head), state "1", the
// file's name in the name box, and the report in the information line. The
// head moves to cell 5000 only when the input does not fit around it.
// Nothing changes when the file cannot be read or translated; the
// information line says why. Annulla takes an import back.
ImportOutcome importMachine(Form1 &form, formats::Format format, const QString &path,
                            formats::ImportOptions options = {});

// The same for a machine given as its bytes (the busy-beaver notation
// written on zelvo-run's command line), name standing for the file's name.
ImportOutcome importText(Form1 &form, formats::Format format, const QString &name, const QByteArray &bytes,
                         formats::ImportOptions options = {});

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

// The window's machine (the table, the state as the start, the tape with
// the window committed as SAVE commits it) written to path in format. The
// information line says what was written, or why not.
ExportOutcome exportMachine(Form1 &form, formats::Format format, const QString &path,
                            ExportFrom from = ExportFrom::Now);

// The machine as the writers read it, the window committed first.
formats::ExportSource exportSource(Form1 &form, ExportFrom from = ExportFrom::Now);

// Importa… and Esporta…: the file dialog with one filter a format, then the
// functions above. A cancelled dialog changes nothing.
void importClick(Form1 &form);
void exportClick(Form1 &form);

// The format a file's name suggests by the suffixes of the table of
// formats (anything else Morphett's text).
formats::Format formatOfPath(const QString &path);

// The dialog's filters, one a format that can be read (written), in the
// order of the table of formats.
QStringList importFilters();
QStringList exportFilters();

} // namespace zelvo
