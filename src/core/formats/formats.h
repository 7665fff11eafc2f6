#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace zelvo::formats {

// The other simulators whose machines the program reads, and writes.
enum class Format {
    Morphett,  // Morphett's text format: "stato letto scritto mossa nuovo-stato" a line
    Yaml,      // turingmachine.io's YAML program (or its saved document)
    Jff,       // JFLAP's .jff, single-tape Turing machines
};

// The format's name as options and messages give it ("morphett", "yaml",
// "jff"), and back; nothing for a name the program does not know.
QString formatKey(Format format);
std::optional<Format> formatFromKey(const QString &key);
// The format's name for the user, as the comments and reports give it.
QString formatTitle(Format format);

// Why a file could not be read or written, and where. line counts from 1;
// 0 when the reason belongs to no line.
struct FormatError {
    int line = 0;
    QString reason;

    // "riga N: reason", or the reason alone.
    QString text() const;
};

// What the user gives besides the file.
struct ImportOptions {
    std::optional<QString> input;  // the tape's input in the format's own way, in place of the file's
    QString startState;            // Morphett's start state; empty: "0"
    QString origin;                // the file's name, written in the comments below "fine"
};

// A machine read from another simulator's file and translated into the
// program's rule table, step for step.
struct Import {
    std::optional<FormatError> error;  // set when the file cannot be translated; nothing else then holds
    QString table;             // the rule table: rules, "fine", and the comments; lines end with CR LF
    int rules = 0;             // rule lines of the table
    QStringList tape;          // the input, one symbol a cell, from its first cell to its last
    qsizetype head = 0;        // index into tape of the cell under the head at the start
    QString blank;             // the symbol filling the rest of the tape
    QStringList renamings;     // each renaming: "stato '0' -> '1' (stato iniziale)" and the like
    QMap<QString, QString> renamedSymbols;  // old symbol -> the table's, for each symbol renamed
    QMap<QString, QString> renamedStates;   // old state -> the table's, for each state renamed
    QStringList notes;         // what else the translation changed: halts that take one step more
    QStringList ruleStates;    // Morphett: the file's states with rules of their own ("*" too), in file order
    QString summary;           // one line for the information line

    bool ok() const { return !error.has_value(); }
};

// The readers. Each reads the whole file and never touches the window.
Import readMorphett(const QString &text, const ImportOptions &options = {});
Import readYaml(const QByteArray &bytes, const ImportOptions &options = {});
Import readJff(const QByteArray &bytes, const ImportOptions &options = {});
Import readMachine(Format format, const QByteArray &bytes, const ImportOptions &options = {});

// The machine as the program holds it, for the writers.
struct ExportSource {
    QString table;             // the rule table text, as the box holds it
    QString state;             // the state the machine starts in
    std::vector<QString> tape; // the cells, first to last
    qsizetype head = 0;        // index into tape of the cell under the head
    qint64 firstCell = 1;      // the number of the tape's first cell, for messages
    QString origin;            // the program's name, for the file's comment
};

// A machine written in another simulator's format.
struct Export {
    std::optional<FormatError> error;  // set when the machine cannot be written; line is the table's
    QByteArray bytes;                  // the file, UTF-8
    QStringList renamings;             // what had to be renamed for the other simulator
    QStringList notes;                 // where the other simulator's run differs from ours

    bool ok() const { return !error.has_value(); }
};

Export writeMorphett(const ExportSource &source);
Export writeYaml(const ExportSource &source);
// The writer of format, or an error for a format the program only reads.
Export writeMachine(Format format, const ExportSource &source);

} // namespace zelvo::formats
