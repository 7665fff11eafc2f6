/*
 * Compares two machines part by part and puts the result into a MachineDifference. Named parts
 * become bits, and cells and rule slots are listed by number in ascending order. difference() on
 * whole machines starts from the boxes' bits, then adds cells, slots and the other fields.
 * describeDifference() turns that result into one text line per part, with at most five lines for
 * cells and five for slots. Machine equality is an empty difference, so it compares exactly what
 * difference() compares.
 */
#include "machine/machine.h"

#include <QStringList>

namespace zelvo {

bool operator==(const Machine &a, const Machine &b)
{
    return difference(a, b).empty();
}

// Each differing box part sets its own bit. The cell boxes are compared as whole vectors, so two
// lists with the same entries in a different order count as different.
MachineDifference difference(const MachineBoxes &a, const MachineBoxes &b)
{
    MachineDifference d;
    if (a.position != b.position)
        d.parts |= MachineDifference::Position;
    if (a.info != b.info)
        d.parts |= MachineDifference::Info;
    if (a.state != b.state)
        d.parts |= MachineDifference::State;
    if (a.counter != b.counter)
        d.parts |= MachineDifference::Counter;
    if (a.cellBoxes != b.cellBoxes)
        d.parts |= MachineDifference::CellBoxes;
    return d;
}

// The cells stay empty and no box bit is set.
MachineDifference MachineDifference::allButCells()
{
    MachineDifference all;
    for (int slot = 0; slot < RuleTable::slotCount; ++slot)
        all.ruleSlots.push_back(slot);
    all.parts = Table | FileName | RuleTotal | StepsPerRun;
    return all;
}

MachineDifference difference(const Machine &a, const Machine &b)
{
    MachineDifference d = difference(a.boxes, b.boxes);
    // Only cells present on both tapes are compared. A machine made with NoCells against a full
    // one lists no cells.
    for (std::size_t cell = 0; cell < a.tape.size() && cell < b.tape.size(); ++cell) {
        if (!sameText(a.tape[cell], b.tape[cell]))
            d.cells.push_back(int(cell));
    }
    for (int slot = 0; slot < RuleTable::slotCount; ++slot) {
        if (!a.rules.sameSlot(slot, b.rules))
            d.ruleSlots.push_back(slot);
    }
    if (a.table != b.table)
        d.parts |= MachineDifference::Table;
    if (a.fileName != b.fileName)
        d.parts |= MachineDifference::FileName;
    if (a.ruleTotal != b.ruleTotal)
        d.parts |= MachineDifference::RuleTotal;
    if (a.stepsPerRun != b.stepsPerRun)
        d.parts |= MachineDifference::StepsPerRun;
    return d;
}

namespace {

// A null text shows as (none), while an empty one shows as ''.
QString quoted(const QString &text)
{
    return text.isNull() ? QStringLiteral("(none)") : QLatin1Char('\'') + text + QLatin1Char('\'');
}

QString positionText(const TapePosition &p)
{
    // A default position reads "4984/5000/5016".
    return QStringLiteral("%1/%2/%3").arg(p.left).arg(p.head).arg(p.right);
}

QString boxesText(const std::vector<BoxText> &boxes)
{
    QStringList parts;
    for (const BoxText &box : boxes)
        parts << QStringLiteral("%1=%2").arg(box.box).arg(quoted(box.text));
    // For example, "[3='a' 7=(none)]", or "[]" when no box differs.
    return QLatin1Char('[') + parts.join(QLatin1Char(' ')) + QLatin1Char(']');
}

QString ruleText(const RuleSlot &rule)
{
    QStringList texts;
    for (const QString &text : rule)
        texts << text;
    return texts.join(QLatin1Char(','));
}

} // namespace

QString describeDifference(const Machine &actual, const Machine &expected)
{
    const MachineDifference d = difference(actual, expected);
    if (d.empty())
        return QString();
    constexpr std::size_t shown = 5;
    QStringList lines;
    // The line is added only when the part's bit is set, but both texts are built before the call
    // in every case.
    const auto part = [&](MachineDifference::Part which, const char *name, const QString &got, const QString &wanted) {
        if (d.has(which))
            lines << QStringLiteral("%1: %2, expected %3").arg(QLatin1String(name), got, wanted);
    };
    part(MachineDifference::Position, "position", positionText(actual.boxes.position),
         positionText(expected.boxes.position));
    part(MachineDifference::Info, "information line", quoted(actual.boxes.info), quoted(expected.boxes.info));
    part(MachineDifference::State, "state", quoted(actual.boxes.state), quoted(expected.boxes.state));
    part(MachineDifference::Counter, "counter", quoted(actual.boxes.counter), quoted(expected.boxes.counter));
    part(MachineDifference::CellBoxes, "cell boxes differing from their cells", boxesText(actual.boxes.cellBoxes),
         boxesText(expected.boxes.cellBoxes));
    part(MachineDifference::Table, "rule table", quoted(actual.table), quoted(expected.table));
    part(MachineDifference::FileName, "file name", quoted(actual.fileName), quoted(expected.fileName));
    part(MachineDifference::RuleTotal, "rule total", QString::number(actual.ruleTotal),
         QString::number(expected.ruleTotal));
    part(MachineDifference::StepsPerRun, "steps per press", QString::number(actual.stepsPerRun),
         QString::number(expected.stepsPerRun));
    // Each listed cell number is below both tapes' sizes, so indexing either tape is in range.
    for (std::size_t k = 0; k < d.cells.size() && k < shown; ++k) {
        const auto cell = std::size_t(d.cells[k]);
        lines << QStringLiteral("cell %1: %2, expected %3").arg(cell).arg(quoted(actual.tape[cell]),
                                                                         quoted(expected.tape[cell]));
    }
    // With 7 differing cells, five cell lines are followed by "... 7 cells differ in all".
    if (d.cells.size() > shown)
        lines << QStringLiteral("... %1 cells differ in all").arg(d.cells.size());
    for (std::size_t k = 0; k < d.ruleSlots.size() && k < shown; ++k) {
        const int slot = d.ruleSlots[k];
        lines << QStringLiteral("rule slot %1: %2, expected %3")
                     .arg(slot)
                     .arg(ruleText(actual.rules.slot(slot)), ruleText(expected.rules.slot(slot)));
    }
    if (d.ruleSlots.size() > shown)
        lines << QStringLiteral("... %1 rule slots differ in all").arg(d.ruleSlots.size());
    // Lines are joined by LF, with no line break after the last one.
    return lines.join(QLatin1Char('\n'));
}

} // namespace zelvo
