#pragma once

#include "machine/machine.h"
#include "machine/rulemarks.h"
#include "machine/steplog.h"

#include <QString>

#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace zelvo {

class MachineHistory;

// The machine the history watches and puts back; the window's model
// (Form1) is one. The history reads the parts where they live, holds and
// releases the "Passi" log around each change, and puts a machine back
// through the machine's own writers.
class WatchedMachine {
public:
    // The parts the history compares with the machine it last saw.
    struct Parts {
        const Tape &tape;
        const RuleTable &rules;
        int ruleTotal;             // rules read by the last parse
        const QString &table;      // the rule table's text
        const QString &fileName;   // the name box
        const QString &state;      // the state box
    };
    virtual Parts watchedParts() const = 0;
    virtual Tape &watchedTape() = 0;          // its write log starts again where the history looks
    virtual StepLog &watchedStepLog() = 0;    // held while a change is under way
    virtual MachineHistory &watchingHistory() = 0;
    virtual MachineBoxes machineBoxes() const = 0;
    virtual RuleMarks ruleMarks() const = 0;
    // Puts machine back, writing only the cells, slots and parts which names.
    virtual void setMachine(const Machine &machine, const MachineDifference &which) = 0;
    virtual void setRuleMarks(RuleMarks marks) = 0;

protected:
    ~WatchedMachine() = default;
};

// The changes made to the machine (RUN, a run to the end, EDIT, ERASE, LOAD,
// RESET, the save image and the four arrows), for Annulla and Ripeti.
//
// A record keeps what its change altered and nothing else: the cells it
// wrote with their old and new texts, the rule slots the parse rewrote, and
// the boxes around the tape (MachineBoxes: position, state, counter,
// information line, the cell boxes that differ from their cells) on either
// side. Only a change that rewrites much of the tape (ERASE, LOAD) keeps the
// whole tape, run by run, on either side; only LOAD keeps the rule table and
// the file name. The steps per press are a setting, not part of a change.
//
// Undo puts back the machine as it was when the change began, redo as it
// was when the change ended, through WatchedMachine::setMachine, and with it the
// rule marks (the rule that fired and the next) shown then. The history keeps
// the machine as it last saw it (a Machine that shares its texts with the
// live one), and after each change compares with it only the cells the
// tape logged as written and, when a parse rewrote any, the slots; typing
// into the boxes between two changes is part of the next change's "before".
class MachineHistory {
public:
    static constexpr std::size_t defaultMemoryLimit = std::size_t(64) << 20;

    MachineHistory();
    ~MachineHistory();
    // A copy shares the records, which never change once kept.
    MachineHistory(const MachineHistory &);
    MachineHistory &operator=(const MachineHistory &);

    // A change begins and ends. A change begun inside another (a RUN
    // handled while a RUN yields) is part of the outer one. A change that
    // altered nothing leaves no record and keeps what could be redone.
    void begin(WatchedMachine &form);
    void end(WatchedMachine &form);
    bool changing() const { return depth_ > 0; }

    // Typing into the rule table, the state box or the cell boxes since the
    // history last looked is no change until Annulla or Ripeti asks: then
    // it becomes one of its own, so that Annulla takes it back first and
    // Ripeti gives it back, and no typed character is lost by either.
    bool typingPending(const WatchedMachine &form) const;
    bool recordTyping(WatchedMachine &form);   // true when typing was recorded

    // A history that does not record (zelvo-run, which has no Annulla)
    // keeps no records and no copy of the machine; changes still nest.
    void setRecording(bool on);
    bool recording() const { return recording_; }

    bool canUndo() const { return depth_ == 0 && !done_.empty(); }
    bool canRedo() const { return depth_ == 0 && !undone_.empty(); }
    bool undo(WatchedMachine &form);   // false when there is nothing to undo or a change is under way
    bool redo(WatchedMachine &form);

    std::size_t undoCount() const { return done_.size(); }
    std::size_t redoCount() const { return undone_.size(); }

    // The records are kept within this many bytes; the oldest go first.
    void setMemoryLimit(std::size_t bytes);
    std::size_t memoryLimit() const { return limit_; }
    std::size_t memoryUsed() const { return used_; }

    struct Record;

private:
    std::vector<int> changedCells(const Tape &tape) const;
    const QString &seenCell(std::size_t cell) const;
    std::vector<QString> &seenTape();   // the tape seen, made whole first
    std::vector<int> changedSlots(const RuleTable &rules) const;
    void lookedAt(WatchedMachine &form);
    void syncSeen(WatchedMachine &form);
    void replay(WatchedMachine &form, const Record &record, bool forward);
    void trim();

    int depth_ = 0;                        // changes begun and not yet ended
    bool recording_ = true;
    std::shared_ptr<Record> open_;         // the outermost change under way
    std::deque<std::shared_ptr<const Record>> done_;   // what Annulla takes back, the newest last
    std::vector<std::shared_ptr<const Record>> undone_; // what Ripeti does again, the next last
    std::size_t limit_ = defaultMemoryLimit;
    std::size_t used_ = 0;                 // bytes of the records in done_ and undone_

    // The machine as the history last saw it; its texts are shared with the
    // live ones, so an unchanged cell compares by address.
    // Its tape stays empty, every cell null as a new machine's, until the
    // history first writes a cell into it: a window that never changes its
    // tape keeps no second copy of it.
    Machine seen_{Machine::NoCells{}};
    RuleMarks seenMarks_;                  // the rule marks when the history last looked
    // The tape's write log and the table's rewrites belong to the machine the
    // history last looked at; a copied history compares everything once.
    quint64 seenRewrites_ = 0;
    bool compareAll_ = true;
};

// Opens a change for the length of a handler.
class MachineChange {
public:
    explicit MachineChange(WatchedMachine &form);
    ~MachineChange();
    MachineChange(const MachineChange &) = delete;
    MachineChange &operator=(const MachineChange &) = delete;

private:
    WatchedMachine &form_;
};

} // namespace zelvo
