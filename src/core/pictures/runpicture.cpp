#include "pictures/runpicture.h"

#include "base/failure.h"
#include "machine/endwords.h"
#include "machine/engine.h"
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
    maxSteps = std::max<qint64>(0, maxSteps);
    maxRows = std::max(3, maxRows);

    // The machine as the engine's numbers. The head is clamped to the tape
    // for the columns only: the engine starts where the head is.
    auto started = [&](Engine &engine) {
        engine.start(engine.numberTape(tape.cells()), compiled.stateId(state), head);
    };

    // First the run alone, for its length, its end and the cells the head
    // goes over. A machine that comes back to where it was goes on for
    // every step asked for, over cells it has already been on.
    RunOptions looking;
    looking.findLoops = true;
    RunOutcome first;
    Engine scout(compiled, looking, first);
    started(scout);
    scout.followHead();
    const StepEnd firstEnd = scout.run(maxSteps);
    endWith(first, firstEnd, scout.head());
    if (firstEnd == StepEnd::Loop) {
        scout.noteLoop(first);
        picture.loopStep = first.loopStep;
        picture.loopPeriod = first.loopPeriod;
        picture.steps = maxSteps;
    } else {
        picture.steps = first.steps;
    }
    picture.end = first.end;
    const qint64 clamped = std::clamp<qint64>(head, Tape::firstCell, Tape::lastCell);
    qint64 lowest = std::min(clamped, std::clamp<qint64>(scout.lowestHead(), Tape::firstCell, Tape::lastCell));
    qint64 highest = std::max(clamped, std::clamp<qint64>(scout.highestHead(), Tape::firstCell, Tape::lastCell));
    const qint64 steps = picture.steps;
    // Rows 0, every, 2 every, ... and the last: at most maxRows.
    if (steps + 1 > maxRows)
        picture.every = (steps + maxRows - 3) / (maxRows - 2);
    picture.firstCell = lowest;
    picture.columns = int(highest - lowest + 1);

    // Then again, asking the engine for the machine at each row's step.
    const RunOptions plain;
    RunOutcome second;
    Engine engine(compiled, plain, second);
    started(engine);
    for (quint32 s = 0; s < compiled.symbolCount(); ++s)
        picture.symbols.append(compiled.symbolText(s));
    for (const QString &text : engine.extraTexts())
        picture.symbols.append(text);
    int nextColour = 0;
    for (const QString &text : std::as_const(picture.symbols))
        picture.symbolColours.append(symbolColour(text, nextColour));
    for (quint32 s = 0; s < compiled.stateCount(); ++s) {
        picture.states.append(compiled.stateText(s));
        picture.stateColours.append(hueColour(20 + s * 137.508, 0.85, 0.9));
    }
    picture.states.append(state);   // a state the table does not know
    picture.stateColours.append(headColour);

    auto keep = [&](qint64 made) {
        const std::vector<quint16> &cells = engine.cells();
        picture.cells.insert(picture.cells.end(), cells.begin() + lowest, cells.begin() + highest + 1);
        picture.heads.push_back(std::clamp<qint64>(engine.head(), lowest, highest));
        picture.rowStates.push_back(std::min(engine.state(), quint32(picture.states.size() - 1)));
        picture.rowSteps.push_back(made);
    };
    picture.cells.reserve(std::size_t(std::min<qint64>(maxRows, steps + 1)) * std::size_t(picture.columns));
    keep(0);
    while (second.steps < steps) {
        const qint64 next = std::min(steps, (second.steps / picture.every + 1) * picture.every);
        engine.run(next);
        keep(second.steps);
        if (second.steps != next)
            break;   // not so: the first run went as far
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
    case RunEnd::Loop:
        return loopText(picture.loopStep, picture.loopPeriod);
    default:
        return QStringLiteral("Eseguiti tutti i passi chiesti");
    }
}


} // namespace zelvo
