#pragma once

// A machine on disk is a pair of files with one base name: the program
// (".pro", the rule table followed by one CR LF) and the tape (".nas", 50
// lines of 200 cells each, cells 1..10000, every line ended by CR LF). Both
// are Windows-1252 text, so a pair moves freely between Linux and Windows.
// LOAD and SAVE (app/handlers/programfiles.cpp) read and write it here.

#include "files/fileoutcome.h"
#include "files/filesystem.h"
#include "tape/tape.h"

#include <QString>

#include <optional>
#include <vector>

namespace zelvo {

// The name shown in the name box: what follows the last separator (":",
// "\" or "/") found at or before the fourth character from the end, so
// that a short name without extension shows its folder too
// ("C:\lavori\ab" shows "lavori\ab"). A path with no such separator is
// shown whole.
QString nameBoxText(const QString &path);

// The program file SAVE writes for a chosen name: ".pro" added to a name
// without it, so that the two files always go together.
QString programPathFor(const QString &chosen);

// The tape file beside a program file: the ".pro" at the end of the name
// becomes ".nas", in the same folder. A name without that ending has no
// tape file.
std::optional<QString> tapeFileName(const QString &programPath);

// What LOAD read of a pair: the outcome (its failure, programLoaded and
// tapeLinesLoaded), the rule table when the program was read (each line
// ended by CR LF), and the cells of the tape lines read, from cell 1 on.
struct PairContents {
    LoadOutcome outcome;
    QString table;
    std::vector<QString> cells;
};

// Reads the pair of the program at path. The pair is read under its lock,
// so that a save of it elsewhere never shows half done; a save of it that
// was cut short is completed or undone first (through fileSystem), so the
// pair reads as wholly old or wholly new. Reading stops at the first
// failure; what was read before it is in the contents.
PairContents readPair(const QString &path, FileSystem &fileSystem);

// Writes table and the tape's cells 1..10000 as the pair of programPath
// (with ".pro"). Both files are encoded before anything is written, and the
// pair is replaced as one step: a failure keeps the old pair.
SaveOutcome writePair(const QString &programPath, const QString &table, const Tape &tape, FileSystem &fileSystem);

} // namespace zelvo
