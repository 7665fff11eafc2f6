#include "pictures/runpicture.h"

#include "base/failure.h"
#include "app/form1.h"
#include "machine/endwords.h"
#include "machine/stepper.h"
#include "tape/tape.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace zelvo {

namespace {

// A table shorter than this is not parsed (as RUN).
constexpr qsizetype shortestTable = 9;

// Colours of the symbols after the blank "0": strong, told apart at a
// glance, none of them the head's red.
constexpr std::array<Colour, 8> symbolPalette{{
    {0, 0, 0},
    {30, 100, 220},
    {240, 160, 0},
    {40, 160, 60},
    {150, 60, 200},
    {0, 170, 170},
    {200, 60, 130},
    {120, 80, 40},
}};

// A colour of hue degrees, strong and bright: further symbols and states.
Colour hueColour(double degrees, double saturation, double value)
{
    const double h = std::fmod(degrees, 360.0) / 60.0;
    const double c = value * saturation;
    const double x = c * (1 - std::fabs(std::fmod(h, 2.0) - 1));
    const double m = value - c;
    double r = 0, g = 0, b = 0;
    switch (int(h)) {
    case 0: r = c, g = x; break;
    case 1: r = x, g = c; break;
    case 2: g = c, b = x; break;
    case 3: g = x, b = c; break;
    case 4: r = x, b = c; break;
    default: r = c, b = x; break;
    }
    return {int(std::lround((r + m) * 255)), int(std::lround((g + m) * 255)), int(std::lround((b + m) * 255))};
}

Colour symbolColour(const QString &text, int &nextColour)
{
    if (text == QLatin1String("0"))
        return colours::white;
    if (text.isEmpty())
        return {200, 200, 200};
    const int k = nextColour++;
    if (k < int(symbolPalette.size()))
        return symbolPalette[std::size_t(k)];
    return hueColour(k * 137.508, 0.7, 0.75);
}

bool windowOnTape(qint64 head)
{
    return head >= lowestWindowHead && head <= highestWindowHead;
}

// A copy of the machine as symbol numbers: the compiled table's, and
// numbers of their own from symbolCount() on for the tape's other texts.
class PictureMachine {
public:
    PictureMachine(const CompiledTable &table, const Tape &tape, qint64 head, const QString &state)
        : table_(table), head_(head), state_(table.stateId(state)), startState_(state_), startHead_(head)
    {
        cells_.resize(Tape::cellCount);
        for (int cell = Tape::firstCell; cell <= Tape::lastCell; ++cell)
            cells_[std::size_t(cell)] = quint16(symbolId(tape[cell]));
        start_ = cells_;
    }

    void restart()
    {
        cells_ = start_;
        head_ = startHead_;
        state_ = startState_;
    }

    // One step as RUN makes it; returns false when the run ends here, with
    // end saying how. A step that applies a rule counts.
    bool step(RunEnd &end, qint64 &steps)
    {
        if (!Tape::isValid(head_)) {
            end = table_.total() > 0 ? (head_ < lowestWindowHead ? RunEnd::FailedLeft : RunEnd::FailedRight)
                                     : RunEnd::EmptyState;
            return false;
        }
        const quint32 at = table_.entry(state_, cells_[std::size_t(head_)]);
        const CompiledTable::Action &action = table_.action(at);
        if (action.kind == CompiledTable::NoRule) {
            end = RunEnd::EmptyState;
            return false;
        }
        cells_[std::size_t(head_)] = action.write;
        state_ = table_.nextState(at);
        ++steps;
        if (action.kind == CompiledTable::Stop) {
            end = RunEnd::Finished;
            return false;
        }
        if (action.delta != 0) {
            const qint64 from = head_;
            head_ += action.delta;
            if (!windowOnTape(head_)) {
                end = from < lowestWindowHead || head_ < lowestWindowHead ? RunEnd::FailedLeft : RunEnd::FailedRight;
                return false;
            }
        }
        return true;
    }

    qint64 head() const { return head_; }
    quint32 state() const { return state_; }
    quint16 cell(qint64 index) const { return cells_[std::size_t(index)]; }
    const QStringList &extraTexts() const { return extraTexts_; }

private:
    quint32 symbolId(const QString &text)
    {
        const quint32 known = table_.symbolId(text);
        if (known < table_.symbolCount())
            return known;
        const qsizetype found = extraTexts_.indexOf(text);
        if (found >= 0)
            return table_.symbolCount() + quint32(found);
        extraTexts_.append(text);
        return table_.symbolCount() + quint32(extraTexts_.size() - 1);
    }

    const CompiledTable &table_;
    std::vector<quint16> cells_;
    std::vector<quint16> start_;
    qint64 head_;
    quint32 state_;
    quint32 startState_;
    qint64 startHead_;
    QStringList extraTexts_;
};

} // namespace

RunPicture pictureRun(const QString &table, const Tape &tape, qint64 head, const QString &state, qint64 maxSteps,
                      int maxRows)
{
    RunPicture picture;
    if (table.size() < shortestTable) {
        picture.status = RunPicture::Status::EmptyTable;
        return picture;
    }
    RuleTable rules;
    int total = 0;
    try {
        total = readRules(table, rules);
    } catch (const Failure &) {
        picture.status = RunPicture::Status::BadTable;
        return picture;
    }
    CompiledTable compiled;
    compiled.update(rules, total);
    PictureMachine machine(compiled, tape, head, state);
    maxSteps = std::max<qint64>(0, maxSteps);
    maxRows = std::max(3, maxRows);

    // First the run alone, for its length and the cells the head goes over.
    qint64 lowest = Tape::isValid(head) ? head : std::clamp<qint64>(head, Tape::firstCell, Tape::lastCell);
    qint64 highest = lowest;
    qint64 steps = 0;
    RunEnd end = RunEnd::Stopped;
    while (steps < maxSteps && machine.step(end, steps)) {
        lowest = std::min(lowest, machine.head());
        highest = std::max(highest, machine.head());
    }
    if (Tape::isValid(machine.head())) {
        lowest = std::min(lowest, machine.head());
        highest = std::max(highest, machine.head());
    }
    picture.end = end;
    picture.steps = steps;
    // Rows 0, every, 2 every, ... and the last: at most maxRows.
    if (steps + 1 > maxRows)
        picture.every = (steps + maxRows - 3) / (maxRows - 2);
    picture.firstCell = lowest;
    picture.columns = int(highest - lowest + 1);

    for (quint32 s = 0; s < compiled.symbolCount(); ++s)
        picture.symbols.append(compiled.symbolText(s));
    picture.symbols.append(machine.extraTexts());
    int nextColour = 0;
    for (const QString &text : std::as_const(picture.symbols))
        picture.symbolColours.append(symbolColour(text, nextColour));
    for (quint32 s = 0; s < compiled.stateCount(); ++s) {
        picture.states.append(compiled.stateText(s));
        picture.stateColours.append(hueColour(20 + s * 137.508, 0.85, 0.9));
    }
    picture.states.append(state);   // a state the table does not know
    picture.stateColours.append(headColour);

    // Then again, keeping the rows.
    auto keep = [&](qint64 made) {
        for (qint64 cell = lowest; cell <= highest; ++cell)
            picture.cells.push_back(machine.cell(cell));
        picture.heads.push_back(std::clamp<qint64>(machine.head(), lowest, highest));
        picture.rowStates.push_back(std::min(machine.state(), quint32(picture.states.size() - 1)));
        picture.rowSteps.push_back(made);
    };
    machine.restart();
    picture.cells.reserve(std::size_t(std::min<qint64>(maxRows, steps + 1)) * std::size_t(picture.columns));
    keep(0);
    qint64 made = 0;
    RunEnd again = RunEnd::Stopped;
    while (made < steps) {
        machine.step(again, made);
        if (made % picture.every == 0 || made == steps)
            keep(made);
    }
    return picture;
}

QString rowsKeptText(const RunPicture &picture)
{
    if (picture.every <= 1)
        return QStringLiteral("Una riga per passo, %1 passi").arg(picture.steps);
    return QStringLiteral("Una riga ogni %1 passi (e l'ultima), %2 passi").arg(picture.every).arg(picture.steps);
}

QString runEndText(const RunPicture &picture)
{
    switch (picture.status) {
    case RunPicture::Status::EmptyTable:
        return endWord(RunEnd::EmptyTable);
    case RunPicture::Status::BadTable:
        return errorPrompt;
    case RunPicture::Status::Drawn:
        break;
    }
    switch (picture.end) {
    case RunEnd::Finished:
    case RunEnd::EmptyState:
        return endWord(picture.end);
    case RunEnd::FailedLeft:
    case RunEnd::FailedRight:
        return QStringLiteral("La testina esce dal nastro");
    default:
        return QStringLiteral("Eseguiti tutti i passi chiesti");
    }
}

RunPicture pictureOfRun(const Form1 &form, qint64 maxSteps, int maxRows)
{
    return pictureRun(form.Text2, form.tape, form.head(), form.Text6, maxSteps, maxRows);
}

} // namespace zelvo
