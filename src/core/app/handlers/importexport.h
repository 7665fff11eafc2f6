#pragma once

// Importa… and Esporta… on the main window: an import into its boxes, its
// machine out to a file. The work on values is formats/importexport.h.

#include "formats/importexport.h"

namespace zelvo {

class Form1;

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

} // namespace zelvo
