#pragma once

// What the readers share: a machine as the other simulator runs it, already
// deterministic and without wildcards, and its translation into the rule
// table. The readers fill a SourceMachine by their format's own rules; the
// translation is the same for all.

#include "formats/formats.h"
#include "machine/move.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace zelvo::formats {

// One transition: in state, reading read, write write, move, go to next.
// The move is Right, Left, or Other for one that leaves the head where it is;
// the other simulators halt by entering a halting state, never by a move.
struct Transition {
    QString state;
    QString read;
    QString write;
    Move move = Move::Other;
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
// name, or else the first of name', name'2, name'3 ... for which taken()
// does not hold.
QString uniqueName(const QString &name, const std::function<bool(const QString &)> &taken);
// The same for many names, each try made once: for every name it keeps the
// count it reached, so that thousands of states of one name take one try
// each, not one more each time. taken() must hold for every name it held
// for before (the caller adds each name made to what is taken).
class DistinctNames {
public:
    explicit DistinctNames(std::function<bool(const QString &)> taken);
    QString make(const QString &name);

private:
    std::function<bool(const QString &)> taken_;
    QHash<QString, int> next_;  // name -> the next count to try
};
// A one-character symbol for which taken() does not hold, preferring the
// characters of preferred, in order; empty when none is left.
QString freeSymbol(const QString &preferred, const std::function<bool(const QString &)> &taken);
// Why a file with more than limit of what (rules, states ...) is refused.
QString tooMany(qsizetype limit, const QString &what);
// Why an input of more cells than the tape has is refused.
QString inputTooLong();
// 'text', as messages quote names.
QString quoted(const QString &text);
// An import or an export refused for reason, at line of the file (0: the
// file or the machine as a whole).
Import refusedImport(int line, const QString &reason);
Export refusedExport(int line, const QString &reason);

// The reader's limit on a file: larger files are refused before parsing.
constexpr qsizetype maximumFileBytes = 4 * 1024 * 1024;
// YAML's own limit, lower: yaml-cpp scans about a megabyte in a few tenths
// of a second, and the reader scans the file twice (a count of its nodes,
// then the tree). A program of 255 rules with an input as long as the tape
// takes some tens of kilobytes.
constexpr qsizetype maximumYamlBytes = 1024 * 1024;
// The translated table's limit: the rule table holds at most 255 rules.
constexpr int maximumRules = 255;
// What the readers take from a file before they give up, counted as they
// read, so that no file costs more than a machine that could fit: rules or
// transitions of the file (each makes at least one rule of the table;
// repeated ones, those of halting states and wildcards make the margin),
// and states.
constexpr qsizetype maximumSourceRules = 4 * maximumRules;
constexpr qsizetype maximumSourceStates = 4 * maximumRules;
// The longest input a reader takes: the tape has 10000 cells.
constexpr qsizetype maximumInputCells = 10000;

} // namespace zelvo::formats
