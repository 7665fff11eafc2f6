#include "history/machinehistory.h"

#include <algorithm>

namespace zelvo {

namespace {

// One cell a change wrote.
struct CellChange {
    int cell = 0;
    QString before;
    QString after;
};

// The whole tape as runs of equal cells from cell 0 on: an erased tape is
// one or two runs, a loaded one a few dozen.
struct TapeRun {
    int length = 0;
    QString text;
};
using TapeImage = std::vector<TapeRun>;

// One rule slot a parse rewrote.
struct SlotChange {
    int slot = 0;
    RuleSlot before;
    RuleSlot after;
};

// Cell changes beyond this many are kept as two whole tapes instead, when
// those take less room.
constexpr std::size_t cellListLimit = 256;

// Rough heap cost of a text: the header of its block and its characters.
// Texts shared with the tape or the table are counted as if they were not,
// which keeps the estimate on the safe side.
std::size_t textBytes(const QString &text)
{
    return text.isNull() ? 0 : 32 + 2 * std::size_t(text.size());
}

std::size_t boxesBytes(const MachineBoxes &boxes)
{
    std::size_t bytes = boxes.cellBoxes.capacity() * sizeof(BoxText);
    bytes += textBytes(boxes.info) + textBytes(boxes.state) + textBytes(boxes.counter);
    for (const BoxText &box : boxes.cellBoxes)
        bytes += textBytes(box.text);
    return bytes;
}

TapeImage image(const std::vector<QString> &tape)
{
    TapeImage runs;
    for (const QString &cell : tape) {
        if (!runs.empty() && sameText(runs.back().text, cell))
            ++runs.back().length;
        else
            runs.push_back({1, cell});
    }
    runs.shrink_to_fit();
    return runs;
}

std::size_t imageBytes(const TapeImage &runs)
{
    std::size_t bytes = runs.capacity() * sizeof(TapeRun);
    for (const TapeRun &run : runs)
        bytes += textBytes(run.text);
    return bytes;
}

} // namespace

// What one change altered: the boxes around the tape whole on either side,
// the tape and the slots by difference.
struct MachineHistory::Record {
    MachineBoxes before;
    MachineBoxes after;
    std::vector<CellChange> cells;    // the cells written, when the tape is not kept whole
    bool wholeTape = false;           // the tape is kept whole on either side
    TapeImage tapeBefore;
    TapeImage tapeAfter;
    std::vector<SlotChange> changedSlots;    // the rule slots rewritten
    int totalBefore = 0;              // rules read by the last parse
    int totalAfter = 0;
    bool tableChanged = false;        // the rule table and the file name are kept (LOAD)
    QString tableBefore;
    QString tableAfter;
    QString nameBefore;
    QString nameAfter;
    StepLog::Change steps;            // what the change did to the "Passi" log
    RuleMarks marksBefore;            // the rule marks shown on either side (not a change by themselves)
    RuleMarks marksAfter;
    std::size_t bytes = 0;            // estimated memory of the record

    bool altersNothing() const;
    std::size_t measure() const;
    MachineDifference parts() const;
    void apply(Machine &machine, bool forward) const;
};

bool MachineHistory::Record::altersNothing() const
{
    return cells.empty() && !wholeTape && changedSlots.empty() && totalBefore == totalAfter && !tableChanged
           && before == after && steps.empty();
}

std::size_t MachineHistory::Record::measure() const
{
    std::size_t total = sizeof(Record) + boxesBytes(before) + boxesBytes(after);
    total += cells.capacity() * sizeof(CellChange);
    for (const CellChange &cell : cells)
        total += textBytes(cell.before) + textBytes(cell.after);
    total += imageBytes(tapeBefore) + imageBytes(tapeAfter);
    total += changedSlots.capacity() * sizeof(SlotChange);
    for (const SlotChange &slot : changedSlots) {
        for (const QString &text : slot.before)
            total += textBytes(text);
        for (const QString &text : slot.after)
            total += textBytes(text);
    }
    total += textBytes(tableBefore) + textBytes(tableAfter) + textBytes(nameBefore) + textBytes(nameAfter);
    total += steps.bytes();
    return total;
}

// The parts of the machine the record puts back.
MachineDifference MachineHistory::Record::parts() const
{
    MachineDifference which;
    which.parts = MachineDifference::Boxes | MachineDifference::RuleTotal;
    if (tableChanged)
        which.parts |= MachineDifference::Table | MachineDifference::FileName;
    if (wholeTape) {
        which.cells.resize(Tape::cellCount);
        for (int cell = Tape::firstCell; cell <= Tape::lastCell; ++cell)
            which.cells[std::size_t(cell)] = cell;
    } else {
        for (const CellChange &change : cells)
            which.cells.push_back(change.cell);
    }
    for (const SlotChange &slot : changedSlots)
        which.ruleSlots.push_back(slot.slot);
    return which;
}

// Sets the value to the record's "after" (forward) or "before" side; the
// value must stand at the other side.
void MachineHistory::Record::apply(Machine &machine, bool forward) const
{
    if (wholeTape) {
        std::size_t cell = 0;
        for (const TapeRun &run : forward ? tapeAfter : tapeBefore) {
            for (int k = 0; k < run.length; ++k, ++cell)
                machine.tape[cell] = run.text;
        }
    } else {
        for (const CellChange &change : cells)
            machine.tape[std::size_t(change.cell)] = forward ? change.after : change.before;
    }
    for (const SlotChange &slot : changedSlots)
        machine.rules.setSlot(slot.slot, forward ? slot.after : slot.before);
    machine.ruleTotal = forward ? totalAfter : totalBefore;
    if (tableChanged) {
        machine.table = forward ? tableAfter : tableBefore;
        machine.fileName = forward ? nameAfter : nameBefore;
    }
    machine.boxes = forward ? after : before;
}

MachineHistory::MachineHistory() = default;
MachineHistory::~MachineHistory() = default;
MachineHistory::MachineHistory(const MachineHistory &other)
    : depth_(other.depth_), recording_(other.recording_), open_(other.open_), done_(other.done_), undone_(other.undone_),
      limit_(other.limit_), used_(other.used_), seen_(other.seen_), seenMarks_(other.seenMarks_),
      seenRewrites_(other.seenRewrites_),
      compareAll_(true)
{
}

MachineHistory &MachineHistory::operator=(const MachineHistory &other)
{
    depth_ = other.depth_;
    recording_ = other.recording_;
    open_ = other.open_;
    done_ = other.done_;
    undone_ = other.undone_;
    limit_ = other.limit_;
    used_ = other.used_;
    seen_ = other.seen_;
    seenMarks_ = other.seenMarks_;
    seenRewrites_ = other.seenRewrites_;
    compareAll_ = true;
    return *this;
}

const QString &MachineHistory::seenCell(std::size_t cell) const
{
    static const QString null;
    return seen_.tape.empty() ? null : seen_.tape[cell];
}

std::vector<QString> &MachineHistory::seenTape()
{
    if (seen_.tape.empty())
        seen_.tape.resize(Tape::cellCount);
    return seen_.tape;
}

// The cells that differ from the machine last seen, in order of cell: among
// those the tape logged as written, or among all when the log does not know.
std::vector<int> MachineHistory::changedCells(const Tape &tape) const
{
    const std::vector<QString> &cells = tape.cells();
    std::vector<int> changed;
    if (tape.writtenAll() || compareAll_) {
        for (std::size_t cell = 0; cell < cells.size(); ++cell) {
            if (!sameText(seenCell(cell), cells[cell]))
                changed.push_back(int(cell));
        }
        return changed;
    }
    changed = tape.writeLog();
    std::sort(changed.begin(), changed.end());
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
    std::erase_if(changed, [&](int cell) {
        return sameText(seenCell(std::size_t(cell)), cells[std::size_t(cell)]);
    });
    return changed;
}

// The slots that differ from the machine last seen; only a parse (or
// whatever else counts a rewrite) changes them.
std::vector<int> MachineHistory::changedSlots(const RuleTable &rules) const
{
    std::vector<int> changed;
    if (!compareAll_ && rules.rewrites == seenRewrites_)
        return changed;
    for (int slot = 0; slot < RuleTable::slotCount; ++slot) {
        if (!seen_.rules.sameSlot(slot, rules))
            changed.push_back(slot);
    }
    return changed;
}

// From here on the tape's log and the table's count of rewrites name what
// is written after this look.
void MachineHistory::lookedAt(WatchedMachine &form)
{
    form.watchedTape().clearWriteLog();
    seenRewrites_ = form.watchedParts().rules.rewrites;
    compareAll_ = false;
}

// Cells and slots changed since the history last looked (SAVE stores the
// boxes, CALCOLA parses) belong to no change: the machine seen takes them
// over, and so do the boxes, the table and the file name as they stand.
void MachineHistory::syncSeen(WatchedMachine &form)
{
    const WatchedMachine::Parts parts = form.watchedParts();
    for (int cell : changedCells(parts.tape))
        seenTape()[std::size_t(cell)] = parts.tape.cells()[std::size_t(cell)];
    for (int slot : changedSlots(parts.rules))
        seen_.rules.setSlot(slot, parts.rules.slot(slot));
    lookedAt(form);
    seen_.ruleTotal = parts.ruleTotal;
    seen_.table = parts.table;
    seen_.fileName = parts.fileName;
    seen_.boxes = form.machineBoxes();
    seenMarks_ = form.ruleMarks();
}

void MachineHistory::setRecording(bool on)
{
    if (on == recording_)
        return;
    recording_ = on;
    done_.clear();
    undone_.clear();
    used_ = 0;
    seen_ = Machine(Machine::NoCells{});
    seenMarks_ = RuleMarks();
    compareAll_ = true;
}

void MachineHistory::begin(WatchedMachine &form)
{
    if (depth_++ > 0 || !recording_)
        return;
    syncSeen(form);
    form.watchedStepLog().hold();
    open_ = std::make_shared<Record>();
    open_->before = seen_.boxes;
    open_->marksBefore = seenMarks_;
    open_->totalBefore = seen_.ruleTotal;
    open_->tableBefore = seen_.table;
    open_->nameBefore = seen_.fileName;
}

bool MachineHistory::typingPending(const WatchedMachine &form) const
{
    if (depth_ > 0)
        return false;
    const WatchedMachine::Parts parts = form.watchedParts();
    if (parts.table != seen_.table || parts.state != seen_.boxes.state)
        return true;
    return form.machineBoxes().cellBoxes != seen_.boxes.cellBoxes;
}

// The typing is the whole change: what else moved since the history last
// looked and is no change (SAVE's stored cells and name, CALCOLA's parse and
// its cleared information line) is taken over first, as at the start of any
// change, so that undoing the typing does not undo that too.
bool MachineHistory::recordTyping(WatchedMachine &form)
{
    if (!typingPending(form))
        return false;
    const QString table = seen_.table;
    const QString state = seen_.boxes.state;
    std::vector<BoxText> cellBoxes = seen_.boxes.cellBoxes;
    const RuleMarks marks = seenMarks_;
    syncSeen(form);
    // What the user typed stays on the "before" side as it was seen.
    seen_.table = table;
    seen_.boxes.state = state;
    seen_.boxes.cellBoxes = std::move(cellBoxes);
    ++depth_;
    form.watchedStepLog().hold();
    open_ = std::make_shared<Record>();
    open_->before = seen_.boxes;
    open_->marksBefore = marks;
    open_->totalBefore = seen_.ruleTotal;
    open_->tableBefore = seen_.table;
    open_->nameBefore = seen_.fileName;
    end(form);
    return true;
}

void MachineHistory::end(WatchedMachine &form)
{
    if (depth_ == 0 || --depth_ > 0 || !recording_)
        return;
    const std::shared_ptr<Record> record = std::move(open_);
    record->steps = form.watchedStepLog().release();
    const WatchedMachine::Parts parts = form.watchedParts();
    const std::vector<QString> &tape = parts.tape.cells();

    // The cells written, as a list while they are few; a change that wrote
    // many keeps the tape whole on either side, run by run, when that is
    // smaller.
    const std::vector<int> written = changedCells(parts.tape);
    bool keepWhole = false;
    TapeImage before;
    TapeImage after;
    if (written.size() > cellListLimit) {
        before = image(seenTape());
        after = image(tape);
        keepWhole = imageBytes(before) + imageBytes(after)
                    < written.size() * (sizeof(CellChange) + 2 * textBytes(QStringLiteral("0")));
    }
    if (keepWhole) {
        record->wholeTape = true;
        record->tapeBefore = std::move(before);
        record->tapeAfter = std::move(after);
    } else {
        record->cells.reserve(written.size());
        for (int cell : written)
            record->cells.push_back({cell, seenCell(std::size_t(cell)), tape[std::size_t(cell)]});
    }
    for (int cell : written)
        seenTape()[std::size_t(cell)] = tape[std::size_t(cell)];

    for (int slot : changedSlots(parts.rules)) {
        const RuleSlot now = parts.rules.slot(slot);
        record->changedSlots.push_back({slot, seen_.rules.slot(slot), now});
        seen_.rules.setSlot(slot, now);
    }
    record->changedSlots.shrink_to_fit();
    lookedAt(form);
    record->totalAfter = seen_.ruleTotal = parts.ruleTotal;
    record->after = seen_.boxes = form.machineBoxes();
    record->marksAfter = seenMarks_ = form.ruleMarks();
    seen_.table = parts.table;
    seen_.fileName = parts.fileName;
    if (seen_.table != record->tableBefore || seen_.fileName != record->nameBefore) {
        record->tableChanged = true;
        record->tableAfter = seen_.table;
        record->nameAfter = seen_.fileName;
    } else {
        record->tableBefore = QString();
        record->nameBefore = QString();
    }

    if (record->altersNothing())
        return;
    record->bytes = record->measure();
    for (const std::shared_ptr<const Record> &undone : undone_)
        used_ -= undone->bytes;
    undone_.clear();
    used_ += record->bytes;
    done_.push_back(record);
    trim();
}

// Sets the machine to one side of a record ("after" forward, "before"
// back): the machine seen first takes over the machine as it stands, then
// that side, and goes back into the window through its own writers. The
// rule marks of that side come back with it: the machine stands again
// where they were shown.
void MachineHistory::replay(WatchedMachine &form, const Record &record, bool forward)
{
    syncSeen(form);
    seenTape();   // whole, for the record writes its cells into it
    record.apply(seen_, forward);
    form.setMachine(seen_, record.parts());
    if (forward)
        form.watchedStepLog().redo(record.steps);
    else
        form.watchedStepLog().undo(record.steps);
    form.setRuleMarks(forward ? record.marksAfter : record.marksBefore);
    seenMarks_ = form.ruleMarks();
    lookedAt(form);
}

bool MachineHistory::undo(WatchedMachine &form)
{
    if (!canUndo())
        return false;
    std::shared_ptr<const Record> record = std::move(done_.back());
    done_.pop_back();
    replay(form, *record, false);
    undone_.push_back(std::move(record));
    return true;
}

bool MachineHistory::redo(WatchedMachine &form)
{
    if (!canRedo())
        return false;
    std::shared_ptr<const Record> record = std::move(undone_.back());
    undone_.pop_back();
    replay(form, *record, true);
    done_.push_back(std::move(record));
    return true;
}

void MachineHistory::setMemoryLimit(std::size_t bytes)
{
    limit_ = bytes;
    trim();
}

// The oldest changes are forgotten first; what could be redone goes only
// when nothing is left to undo.
void MachineHistory::trim()
{
    while (used_ > limit_ && !done_.empty()) {
        used_ -= done_.front()->bytes;
        done_.pop_front();
    }
    while (used_ > limit_ && !undone_.empty()) {
        used_ -= undone_.front()->bytes;
        undone_.erase(undone_.begin());
    }
}

MachineChange::MachineChange(WatchedMachine &form) : form_(form)
{
    form_.watchingHistory().begin(form_);
}

MachineChange::~MachineChange()
{
    form_.watchingHistory().end(form_);
}

} // namespace zelvo
