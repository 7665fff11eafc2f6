#pragma once

// What the readers share: a machine as the other simulator runs it, already
// deterministic and without wildcards, and its translation into the rule
// table. The readers fill a SourceMachine by their format's own rules; the
// translation is the same for all.

#include "formats/formats.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace zelvo::formats {

enum class Move { Left, Right, Stay };

// One transition: in state, reading read, write write, move, go to next.
struct Transition {
    QString state;
    QString read;
    QString write;
    Move move = Move::Stay;
    QString next;
};

// A machine as the other simulator runs it.
struct SourceMachine {
    Format format = Format::Morphett;
    QString start;                        // the state it starts in
    QString blank;                        // the symbol of every cell the input does not cover
    QStringList symbols;                  // every symbol the run can meet, blank first
    QSet<QString> halting;                // entering one of these states ends the run, after the move
    std::vector<Transition> transitions;  // at most one for each state and symbol; none from a halting state
    QStringList tape;                     // the input, one symbol a cell
    qsizetype head = 0;                   // index into tape of the head's cell
    QString origin;                       // the file's name
    QStringList renamings;                // renamings the reader made itself
    QStringList notes;                    // what else the reader reports
};

// The machine as a rule table, step for step; or the reason it cannot be.
Import translate(const SourceMachine &machine);

// Helpers shared with the writers.

// True when the code page of the program's files can store text.
bool storable(const QString &text);
// text with a character the files cannot store given as "?".
QString storableText(const QString &text);
// name, or name with "'" added until taken() no longer holds it.
QString uniqueName(QString name, const std::function<bool(const QString &)> &taken);
// A one-character symbol for which taken() does not hold, preferring the
// characters of preferred, in order; empty when none is left.
QString freeSymbol(const QString &preferred, const std::function<bool(const QString &)> &taken);
// 'text', as messages quote names.
QString quoted(const QString &text);
// An import or an export refused for reason, at line of the file (0: the
// file or the machine as a whole).
Import refusedImport(int line, const QString &reason);
Export refusedExport(int line, const QString &reason);

// The reader's limit on a file: larger files are refused before parsing.
constexpr qsizetype maximumFileBytes = 4 * 1024 * 1024;
// The translated table's limit: the rule table holds at most 255 rules.
constexpr int maximumRules = 255;

} // namespace zelvo::formats
