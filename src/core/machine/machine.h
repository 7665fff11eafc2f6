#pragma once

#include "machine/ruletable.h"
#include "tape/tape.h"

#include <QString>

#include <array>
#include <vector>

namespace zelvo {

// The window's place on the tape: the cell numbers of its left edge, of the
// head and of its right edge. The program keeps left = head - 16 and
// right = head + 16.
struct TapePosition {
    qint64 left = 4984;
    qint64 head = 5000;
    qint64 right = 5016;
    friend bool operator==(const TapePosition &, const TapePosition &) = default;
};

// A cell box that shows something other than the cell under it: typing not
// yet committed, a box left over the end of the tape by a failed RUN.
struct BoxText {
    int box = 0;
    QString text;
    friend bool operator==(const BoxText &, const BoxText &) = default;
};

// The boxes around the tape: the window's place, the information line, the
// state, the counter and the cell boxes that differ from their cells. Small;
// the undo history keeps them whole on either side of a change.
struct MachineBoxes {
    TapePosition position;           // Text4, as the program reads it
    QString info;                    // Text5
    QString state = QStringLiteral("1");       // Text6
    QString counter = QStringLiteral("0\r\n"); // Text7
    std::vector<BoxText> cellBoxes;  // Text1 boxes that differ from the cell under them, in box order
    friend bool operator==(const MachineBoxes &, const MachineBoxes &) = default;
};

// The machine as one value: what a run reads and writes, what Annulla and
// Ripeti put back, what tests compare. Form1::machine() takes it from the
// window and Form1::setMachine() puts it back.
struct Machine {
    Machine() = default;
    // A machine whose tape holds no cells yet; its other parts are a new
    // machine's.
    struct NoCells {};
    explicit Machine(NoCells) : tape() {}

    std::vector<QString> tape = std::vector<QString>(Tape::cellCount); // cells 0..10000
    MachineBoxes boxes;
    QString table;                   // Text2, the rule table
    QString fileName = QStringLiteral("DEFAULT"); // Text3
    RuleTable rules;                 // slots 0..255 as the last parse left them
    int ruleTotal = 0;               // rules read by the last parse
    qint16 stepsPerRun = 1;          // steps per RUN press

    // Equal texts everywhere (the table's counters of parses do not count).
    friend bool operator==(const Machine &a, const Machine &b);
};

// What differs between two machines: the cells and rule slots by number,
// the other parts by name.
struct MachineDifference {
    enum Part : quint16 {
        Position = 1 << 0,
        Info = 1 << 1,
        State = 1 << 2,
        Counter = 1 << 3,
        CellBoxes = 1 << 4,
        Table = 1 << 5,
        FileName = 1 << 6,
        RuleTotal = 1 << 7,
        StepsPerRun = 1 << 8,
        Boxes = Position | Info | State | Counter | CellBoxes,
    };

    std::vector<int> cells;          // in order of cell
    std::vector<int> ruleSlots;         // in order of slot
    quint16 parts = 0;

    bool has(Part part) const { return (parts & part) != 0; }
    bool empty() const { return cells.empty() && ruleSlots.empty() && parts == 0; }

    // Everything but the cells: every rule slot, the table, the file name,
    // the rule count and the steps per press (the boxes are always put back).
    static MachineDifference allButCells();
};

MachineDifference difference(const Machine &a, const Machine &b);
MachineDifference difference(const MachineBoxes &a, const MachineBoxes &b);

// The differences of actual from expected in words, the first few of each
// kind; empty when the machines are equal.
QString describeDifference(const Machine &actual, const Machine &expected);

} // namespace zelvo
