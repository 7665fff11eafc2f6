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
    Morphett,    // Morphett's text format: "stato letto scritto mossa nuovo-stato" a line
    Yaml,        // turingmachine.io's YAML program (or its saved document)
    Jff,         // JFLAP's .jff, single-tape Turing machines
    BusyBeaver,  // the busy-beaver notation: "1RB1LB_1LA1RZ"
};

struct Import;
struct ImportOptions;
struct Export;
struct ExportSource;

// One format: everything the dialogs, zelvo-run and the translation know of
// it. Adding a format is adding its descriptor (formattable.cpp), its
// reader and its writer.
struct FormatDescriptor {
    Format format;
    QString key;           // the name of --da and --esporta: "morphett"
    QString title;         // the name in reports and comments: "testo del simulatore di Morphett"
    QString name;          // the short name in messages: "Morphett"
    QStringList suffixes;  // the file name endings it is known by, lower case; the first is given
                           // to a name written without one
    QString filter;        // the file dialog's filter: "Testo del simulatore di Morphett (*.txt *.tm)"
    QString help;          // zelvo-run's help, after the key: "il testo del simulatore di Morphett"
    Import (*read)(const QByteArray &bytes, const ImportOptions &options);
    Export (*write)(const ExportSource &source);  // nullptr: the format is only read
    QString cannotHold;    // what of the program's machines the format cannot hold
    bool startChosen = false;    // the file may name no start state: the user chooses one (--state)
    bool textForFile = false;    // zelvo-run takes the machine's own text in place of a file's name

    bool writable() const { return write != nullptr; }
};

// Every format, in the order the dialogs and the help list them.
const std::vector<FormatDescriptor> &formatTable();
const FormatDescriptor &descriptor(Format format);
// The formats that can be read (all), or written.
std::vector<const FormatDescriptor *> readableFormats();
std::vector<const FormatDescriptor *> writableFormats();

// The format's name as options and messages give it ("morphett", "yaml",
// "jff", "bb"), and back; nothing for a name the program does not know.
QString formatKey(Format format);
std::optional<Format> formatFromKey(const QString &key);
// The format's name for the user, as the comments and reports give it.
QString formatTitle(Format format);
// The format a file's name ending names among formats; nothing for another
// ending.
std::optional<Format> formatOfSuffix(const QString &path, const std::vector<const FormatDescriptor *> &formats);
// "a, b o c": the keys of formats as the help and the messages list them.
QString keyList(const std::vector<const FormatDescriptor *> &formats);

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
// Morphett's files come from web pages: UTF-8, or else the old code page.
Import readMorphettBytes(const QByteArray &bytes, const ImportOptions &options = {});
Import readYaml(const QByteArray &bytes, const ImportOptions &options = {});
Import readJff(const QByteArray &bytes, const ImportOptions &options = {});
Import readBusyBeaver(const QByteArray &bytes, const ImportOptions &options = {});
// The reader of format, from its descriptor.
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
Export writeBusyBeaver(const ExportSource &source);
// The writer of format, or an error for a format the program only reads.
Export writeMachine(Format format, const ExportSource &source);

} // namespace zelvo::formats
