// zelvo-run's command line: its options read and checked, and the help text.
#pragma once

#include "formats/formats.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

namespace zelvo::run {

// Where every run starts, besides the program's own files.
struct Start {
    qint16 steps = 10;             // --steps
    std::optional<qint64> head;    // --head
    std::optional<QString> state;  // --state
};

// The options of a run, checked.
struct Options {
    QStringList programs;              // the program files: one, or several with --cases
    Start start;
    qint64 maxSteps = 100'000'000;     // --max-steps
    QString blank = QStringLiteral("0"); // --blank
    QStringList inputs;                // --input, in order
    std::optional<QString> savePath;   // --save
    std::optional<QString> casesPath;  // --cases
    std::optional<QString> junitPath;  // --junit
    std::optional<formats::Format> from; // --da: the program is another simulator's file
    std::optional<formats::Format> exportFormat; // --esporta: the format and file the machine,
    QString exportPath;                  // as loaded, is written to
    bool json = false;                 // --json
    bool trace = false;                // --trace
    bool stepByStep = false;           // --passo-passo: no loop check, every step one by one
    std::optional<QString> storiaPath;    // --storia: the run picture, PNG
    qint64 passi = 10000;                 // --passi: steps of the run picture
    int cella = 0;                        // --cella: a cell's side in the run picture, in pixels; 0: its default
    std::optional<QString> diagrammaPath; // --diagramma: the laid-out diagram, SVG or PNG

    // The presses that run maxSteps steps, the last one whole.
    qint64 presses() const { return maxSteps <= 0 ? 0 : (maxSteps - 1) / start.steps + 1; }
};

// What the command line asks for.
struct Request {
    enum class Kind { Run, Help, Version, BadUsage };
    Kind kind = Kind::Run;
    Options options;  // Run: the options
    QString mistake;  // BadUsage: what is wrong, in a line
    QStringList warnings; // Run: what looks wrong but is done as asked, a line each
};

// arguments as the command line gives them, the program first; names that
// are no UTF-8 hold their bytes as pathFromBytes() keeps them.
Request readOptions(const QStringList &arguments);

// The text of --help, ending with a line break; the formats of --da and
// --esporta come from the table of formats.
QString helpText();

// The largest --max-steps: the step counter is a double in the window's
// model, exact up to 2^53, and a press adds up to 10 to it. At a hundred
// million steps a second, 10^15 steps take some four months.
constexpr qint64 maxStepsLimit = 1'000'000'000'000'000;

// The most steps --passi may ask for: the picture's run goes over them
// twice, and a thousand million steps take seconds.
constexpr qint64 maxPictureSteps = 1'000'000'000;

} // namespace zelvo::run
