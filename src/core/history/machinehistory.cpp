#include "history/machinehistory.h"

#include "app/form1.h"

#include <algorithm>

namespace zelvo {

namespace {

// A box that shows something other than the cell under it: typing not yet
// committed, a box left over the end of the tape by a failed RUN.
struct BoxText {
    int box = 0;
    QString text;
};

// The machine's boxes on one side of a change.
struct Side {
    std::array<QString, 3> position;  // Text4: left edge, head, right edge
    QString info;                     // Text5
    QString state;                    // Text6
    QString counter;                  // Text7
    std::vector<BoxText> boxes;       // the cell boxes that differ from their cells
};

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
    std::array<QString, 5> before;    // S1, legge, scrive, va, S2
    std::array<QString, 5> after;
};

// Cell changes beyond this many are kept as two whole tapes instead, when
// those take less room.
constexpr std::size_t cellListLimit = 256;

// Equal texts; a cell the change did not touch shares its characters with
// the copy and compares by address.
bool same(const QString &a, const QString &b)
{
    return (a.size() == b.size() && a.constData() == b.constData()) || a == b;
}

// Rough heap cost of a text: the header of its block and its characters.
// Texts shared with the tape or the table are counted as if they were not,
// which keeps the estimate on the safe side.
std::size_t textBytes(const QString &text)
{
    return text.isNull() ? 0 : 32 + 2 * std::size_t(text.size());
}

// What a refresh puts into box k: the cell under it, or nothing off the tape.
const QString &cellUnder(const std::vector<QString> &tape, qint64 left, int box)
{
    static const QString none;
    const qint64 cell = left + box;
    return Tape::isValid(cell) ? tape[std::size_t(cell)] : none;
}

Side capture(const Form1 &form, const std::vector<QString> &tape)
{
    Side side;
    side.position = form.Text4;
    side.info = form.Text5;
    side.state = form.Text6;
    side.counter = form.Text7;
    const qint64 left = form.position().left;
    for (int box = 0; box < Form1::cellBoxes; ++box) {
        const QString &text = form.Text1[std::size_t(box)];
        if (!same(text, cellUnder(tape, left, box)))
            side.boxes.push_back({box, text});
    }
    return side;
}

// Puts the boxes back; the tape must already be as it was on that side.
void restore(Form1 &form, const Side &side)
{
    form.Text4 = side.position;
    form.Text5 = side.info;
    form.Text6 = side.state;
    form.Text7 = side.counter;
    const qint64 left = form.position().left;
    for (int box = 0; box < Form1::cellBoxes; ++box)
        form.Text1[std::size_t(box)] = cellUnder(form.tape.cells(), left, box);
    for (const BoxText &box : side.boxes)
        form.Text1[std::size_t(box.box)] = box.text;
}

std::size_t sideBytes(const Side &side)
{
    std::size_t bytes = side.boxes.capacity() * sizeof(BoxText);
    for (const QString &text : side.position)
        bytes += textBytes(text);
    bytes += textBytes(side.info) + textBytes(side.state) + textBytes(side.counter);
    for (const BoxText &box : side.boxes)
        bytes += textBytes(box.text);
    return bytes;
}

TapeImage image(const std::vector<QString> &tape)
{
    TapeImage runs;
    for (const QString &cell : tape) {
        if (!runs.empty() && same(runs.back().text, cell))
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

std::array<QString, 5> slotOf(const RuleTable &rules, int slot)
{
    const auto i = std::size_t(slot);
    return {rules.S1[i], rules.legge[i], rules.scrive[i], rules.va[i], rules.S2[i]};
}

void setSlot(RuleTable &rules, int slot, const std::array<QString, 5> &rule)
{
    const auto i = std::size_t(slot);
    rules.S1[i] = rule[0];
    rules.legge[i] = rule[1];
    rules.scrive[i] = rule[2];
    rules.va[i] = rule[3];
    rules.S2[i] = rule[4];
}

bool sameSlot(const RuleTable &a, const RuleTable &b, int slot)
{
    const auto i = std::size_t(slot);
    return same(a.S1[i], b.S1[i]) && same(a.legge[i], b.legge[i]) && same(a.scrive[i], b.scrive[i])
           && same(a.va[i], b.va[i]) && same(a.S2[i], b.S2[i]);
}

} // namespace

struct MachineHistory::Record {
    Side before;
    Side after;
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
    std::size_t bytes = 0;            // estimated memory of the record

    bool altersNothing() const;
    std::size_t measure() const;
    void apply(Form1 &form, std::vector<QString> &shadowTape, RuleTable &shadowRules, int &shadowTotal,
               bool forward) const;
};

bool MachineHistory::Record::altersNothing() const
{
    const auto sameSide = [](const Side &a, const Side &b) {
        if (a.position != b.position || a.info != b.info || a.state != b.state || a.counter != b.counter
            || a.boxes.size() != b.boxes.size())
            return false;
        for (std::size_t k = 0; k < a.boxes.size(); ++k) {
            if (a.boxes[k].box != b.boxes[k].box || a.boxes[k].text != b.boxes[k].text)
                return false;
        }
        return true;
    };
    return cells.empty() && !wholeTape && changedSlots.empty() && totalBefore == totalAfter && !tableChanged
           && sameSide(before, after);
}

std::size_t MachineHistory::Record::measure() const
{
    std::size_t total = sizeof(Record) + sideBytes(before) + sideBytes(after);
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
    return total;
}

// Sets the machine to the record's "after" (forward) or "before" side,
// keeping the shadow copies equal to the live tape and changedSlots.
void MachineHistory::Record::apply(Form1 &form, std::vector<QString> &shadowTape, RuleTable &shadowRules,
                                   int &shadowTotal, bool forward) const
{
    if (wholeTape) {
        std::size_t cell = 0;
        for (const TapeRun &run : forward ? tapeAfter : tapeBefore) {
            for (int k = 0; k < run.length; ++k, ++cell) {
                form.tape.set(qint64(cell), run.text);
                shadowTape[cell] = run.text;
            }
        }
    } else {
        for (const CellChange &change : cells) {
            const QString &text = forward ? change.after : change.before;
            form.tape.set(change.cell, text);
            shadowTape[std::size_t(change.cell)] = text;
        }
    }
    for (const SlotChange &slot : changedSlots) {
        setSlot(form.ruleTable, slot.slot, forward ? slot.after : slot.before);
        setSlot(shadowRules, slot.slot, forward ? slot.after : slot.before);
    }
    form.ruleTotal = forward ? totalAfter : totalBefore;
    shadowTotal = form.ruleTotal;
    if (tableChanged) {
        form.Text2 = forward ? tableAfter : tableBefore;
        form.Text3 = forward ? nameAfter : nameBefore;
    }
    restore(form, forward ? after : before);
}

MachineHistory::MachineHistory() = default;
MachineHistory::~MachineHistory() = default;
MachineHistory::MachineHistory(const MachineHistory &other)
    : depth_(other.depth_), open_(other.open_), done_(other.done_), undone_(other.undone_),
      limit_(other.limit_), used_(other.used_), shadowTape_(other.shadowTape_),
      shadowRules_(other.shadowRules_), shadowTotal_(other.shadowTotal_), seenRewrites_(other.seenRewrites_),
      compareAll_(true)
{
}

MachineHistory &MachineHistory::operator=(const MachineHistory &other)
{
    depth_ = other.depth_;
    open_ = other.open_;
    done_ = other.done_;
    undone_ = other.undone_;
    limit_ = other.limit_;
    used_ = other.used_;
    shadowTape_ = other.shadowTape_;
    shadowRules_ = other.shadowRules_;
    shadowTotal_ = other.shadowTotal_;
    seenRewrites_ = other.seenRewrites_;
    compareAll_ = true;
    return *this;
}

// The cells that differ from the shadow, in order of cell: among those the
// tape logged as written, or among all when the log does not know. The
// shadow holds the whole tape here (begin() made it so).
std::vector<int> MachineHistory::changedCells(const Tape &tape) const
{
    const std::vector<QString> &cells = tape.cells();
    std::vector<int> changed;
    if (tape.writtenAll() || compareAll_) {
        for (std::size_t cell = 0; cell < cells.size(); ++cell) {
            if (!same(shadowTape_[cell], cells[cell]))
                changed.push_back(int(cell));
        }
        return changed;
    }
    changed = tape.writeLog();
    std::sort(changed.begin(), changed.end());
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
    std::erase_if(changed, [&](int cell) {
        return same(shadowTape_[std::size_t(cell)], cells[std::size_t(cell)]);
    });
    return changed;
}

// Whether the slots may differ from the shadow: a parse rewrote some since
// the history last looked.
bool MachineHistory::slotsMayDiffer(const RuleTable &rules) const
{
    return compareAll_ || rules.rewrites != seenRewrites_;
}

// From here on the tape's log and the table's count of rewrites name what
// is written after this look.
void MachineHistory::lookedAt(Form1 &form)
{
    form.tape.clearWriteLog();
    seenRewrites_ = form.ruleTable.rewrites;
    compareAll_ = false;
}

// Cells and slots changed since the history last looked (SAVE stores the
// boxes, CALCOLA parses) belong to no change: the shadow takes them over.
void MachineHistory::syncShadow(Form1 &form)
{
    const std::vector<QString> &tape = form.tape.cells();
    if (shadowTape_.size() != tape.size()) {
        shadowTape_ = tape;
    } else {
        for (int cell : changedCells(form.tape))
            shadowTape_[std::size_t(cell)] = tape[std::size_t(cell)];
    }
    if (slotsMayDiffer(form.ruleTable)) {
        for (int slot = 0; slot < RuleTable::slotCount; ++slot) {
            if (!sameSlot(shadowRules_, form.ruleTable, slot))
                setSlot(shadowRules_, slot, slotOf(form.ruleTable, slot));
        }
    }
    lookedAt(form);
    shadowTotal_ = form.ruleTotal;
}

void MachineHistory::begin(Form1 &form)
{
    if (depth_++ > 0)
        return;
    syncShadow(form);
    open_ = std::make_shared<Record>();
    open_->before = capture(form, shadowTape_);
    open_->totalBefore = form.ruleTotal;
    open_->tableBefore = form.Text2;
    open_->nameBefore = form.Text3;
}

void MachineHistory::end(Form1 &form)
{
    if (depth_ == 0 || --depth_ > 0)
        return;
    const std::shared_ptr<Record> record = std::move(open_);
    const std::vector<QString> &tape = form.tape.cells();

    // The cells written, as a list while they are few; a change that wrote
    // many keeps the tape whole on either side, run by run, when that is
    // smaller.
    const std::vector<int> written = changedCells(form.tape);
    bool keepWhole = false;
    TapeImage before;
    TapeImage after;
    if (written.size() > cellListLimit) {
        before = image(shadowTape_);
        after = image(tape);
        keepWhole = imageBytes(before) + imageBytes(after)
                    < written.size() * (sizeof(CellChange) + 2 * textBytes(QStringLiteral("0")));
    }
    if (keepWhole) {
        record->wholeTape = true;
        record->tapeBefore = std::move(before);
        record->tapeAfter = std::move(after);
        shadowTape_ = tape;
    } else {
        record->cells.reserve(written.size());
        for (int cell : written) {
            const auto at = std::size_t(cell);
            record->cells.push_back({cell, shadowTape_[at], tape[at]});
            shadowTape_[at] = tape[at];
        }
    }

    if (slotsMayDiffer(form.ruleTable)) {
        for (int slot = 0; slot < RuleTable::slotCount; ++slot) {
            if (!sameSlot(shadowRules_, form.ruleTable, slot)) {
                record->changedSlots.push_back({slot, slotOf(shadowRules_, slot), slotOf(form.ruleTable, slot)});
                setSlot(shadowRules_, slot, slotOf(form.ruleTable, slot));
            }
        }
    }
    lookedAt(form);
    record->changedSlots.shrink_to_fit();
    record->totalAfter = form.ruleTotal;
    shadowTotal_ = form.ruleTotal;

    record->after = capture(form, tape);
    if (form.Text2 != record->tableBefore || form.Text3 != record->nameBefore) {
        record->tableChanged = true;
        record->tableAfter = form.Text2;
        record->nameAfter = form.Text3;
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
// back), the history's copies with it.
void MachineHistory::replay(Form1 &form, const Record &record, bool forward)
{
    syncShadow(form);
    record.apply(form, shadowTape_, shadowRules_, shadowTotal_, forward);
    lookedAt(form);
}

bool MachineHistory::undo(Form1 &form)
{
    if (!canUndo())
        return false;
    std::shared_ptr<const Record> record = std::move(done_.back());
    done_.pop_back();
    replay(form, *record, false);
    undone_.push_back(std::move(record));
    return true;
}

bool MachineHistory::redo(Form1 &form)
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

MachineChange::MachineChange(Form1 &form) : form_(form)
{
    form_.history.begin(form_);
}

MachineChange::~MachineChange()
{
    form_.history.end(form_);
}

} // namespace zelvo
