#pragma once

// The program's own machine as the writers read it: the rule table cut into
// rules as the parser cuts it, and the stretch of tape worth writing.

#include "formats/formats.h"
#include "machine/move.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace zelvo::formats {

// One rule line of the table.
struct TableRule {
    int line = 0;  // its line in the table, from 1
    QString S1, legge, scrive, va, S2;
    Move move = Move::Other;  // moveOf(va)

    bool stop() const { return move == Move::Stop; }
};

struct TableRules {
    std::optional<FormatError> error;  // the line the parser would refuse, and why
    std::vector<TableRule> rules;      // the rules that can run: of two for the same state and
                                       // symbol only the first, as the table takes the first
};

// The table's lines up to the one holding "fine", cut at their commas as a
// RUN press cuts them.
TableRules cutTable(const QString &table);

// The states that only write back what they read and stop: what a halt
// state of the other simulators becomes in the table.
QSet<QString> haltStates(const TableRules &table);

// The part of the tape that differs from the symbol filling the rest.
struct TapeStretch {
    QString fill;                // the commonest cell: the rest of the tape holds it
    QStringList cells;           // from the first cell that differs (or the head) to the last
    qsizetype head = 0;          // index into cells of the head
    qint64 firstCell = 0;        // the number of cells[0] on the tape
};

TapeStretch tapeStretch(const ExportSource &source);

} // namespace zelvo::formats
