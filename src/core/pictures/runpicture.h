#pragma once

#include "base/colour.h"
#include "machine/runoutcome.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace zelvo {

class Tape;

// The picture of a whole run ("Storia del nastro"): one row per kept step,
// one column per cell of the span the head went over, each cell a symbol
// number. Row 0 is the tape before the first step; with `every` > 1 only
// the steps 0, every, 2 every, ... are kept, and the last step besides.
struct RunPicture {
    enum class Status {
        Drawn,      // the rows hold the run
        EmptyTable, // the table has fewer than 9 characters
        BadTable,   // the table does not parse
    };

    Status status = Status::Drawn;
    RunEnd end = RunEnd::Stopped; // Stopped: all the steps asked for ran; or Loop (they ran too), Finished,
                                  // EmptyState, FailedLeft, FailedRight as a run would end
    qint64 steps = 0;             // steps the run made
    qint64 loopStep = 0;          // Loop: after this step the machine was as loopPeriod steps before
    qint64 loopPeriod = 0;
    qint64 every = 1;             // one row kept every `every` steps
    qint64 firstCell = 0;         // the cell of column 0
    int columns = 0;              // cells across
    QStringList symbols;          // symbol number -> text
    QList<Colour> symbolColours;  // symbol number -> colour
    QStringList states;           // state number -> name
    QList<Colour> stateColours;   // state number -> colour of the head in that state
    std::vector<quint16> cells;   // rows x columns symbol numbers, row after row
    std::vector<qint64> heads;    // per row, the head's cell
    std::vector<quint32> rowStates; // per row, the state number
    std::vector<qint64> rowSteps;   // per row, the steps made before it

    int rows() const { return int(heads.size()); }
    quint16 symbolAt(int row, int column) const { return cells[std::size_t(row) * std::size_t(columns) + std::size_t(column)]; }
    int headColumn(int row) const { return int(heads[std::size_t(row)] - firstCell); }
};

// Colour of the head mark when the state does not colour it.
inline constexpr Colour headColour{220, 0, 0};

// Rows kept at most unless the caller asks otherwise.
inline constexpr int defaultPictureRows = 2000;

// Runs a copy of the machine (table text, tape, head cell, state) for up to
// maxSteps steps on the engine, as RUN runs it (the first rule for the state
// and the head cell; a stop rule, a missing rule or a move that takes the
// 33-cell window off the tape ends the run), and keeps the rows the engine
// gives at their steps. A machine that comes back to where it was runs all
// the steps asked for, and the picture says it loops. Nothing of the
// machine given changes.
RunPicture pictureRun(const QString &table, const Tape &tape, qint64 head, const QString &state, qint64 maxSteps,
                      int maxRows = defaultPictureRows);

// The line that says which rows the picture keeps, and how the run ended,
// in the program's words.
QString rowsKeptText(const RunPicture &picture);
QString runEndText(const RunPicture &picture);

} // namespace zelvo
