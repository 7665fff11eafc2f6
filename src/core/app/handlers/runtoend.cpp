#include "app/actions.h"
#include "app/form1.h"
#include "runtoend/runtoend.h"

#include <QElapsedTimer>

namespace zelvo {

namespace {
const QString runCaption = QStringLiteral("&Esegui fino alla fine");
const QString stopCaption = QStringLiteral("&Ferma");
} // namespace

// "Esegui fino alla fine": starts a run to the end, which the window then
// drives slice by slice; while one runs, the same item stops it, and a run
// at speed too.
void Form1::Esegui_Click()
{
    if (!allowed(*this, Action::RunToEnd))
        return;   // a RUN press is yielding: the run waits for it to end
    if (runAtSpeed.active) {
        stopRunToEnd();   // F5 stops a run at speed as well
        return;
    }
    if (runToEnd.active) {
        stopRunToEnd();
        return;
    }
    history.begin(*this);
    ++runDepth_;
    noteRunStart();
    runToEnd = RunToEnd{};
    runToEnd.active = true;
    Esegui = stopCaption;
}

void Form1::stopRunToEnd()
{
    if (!allowed(*this, Action::StopRunToEnd))
        return;
    if (runToEnd.active)
        runToEnd.stopAsked = true;
    if (runAtSpeed.active)
        runAtSpeed.stopAsked = true;
}

// Runs whole presses for about `nanoseconds`, as many as fit, then returns
// true while the run goes on. The run ends, as one change to the machine,
// when a press ends early ("FINITO", "STATO VUOTO", "Tabella vuota", the
// error box), right after a rule on a breakpoint line, at the step limit,
// or after the press under way when a stop was asked, or when the machine
// comes back to where it was ("CICLO"). A stop at a breakpoint, the limit or
// a repetition leaves the press under way unfinished.
bool Form1::runToEndSlice(qint64 nanoseconds)
{
    if (!runToEnd.active)
        return false;
    QElapsedTimer clock;
    clock.start();
    bool ended = false;   // a press ended early: the machine's own end
    bool held = false;    // a breakpoint or the step limit stopped it
    RunOptions options;
    options.breakpoints = breakpoints().ruleLines();
    options.findLoops = true;
    options.loopWatch = &runToEnd.loops;
    while (!ended && !held && !runToEnd.stopAsked) {
        const qint64 batch = runToEnd.batch;
        const qint64 batchStart = clock.nsecsElapsed();
        options.maxSteps = stepLimit > 0 ? stepLimit - runToEnd.steps : 0;
        const RunOutcome outcome = runPresses(batch, options);
        runToEnd.presses += outcome.presses;
        runToEnd.steps += outcome.steps;
        stepLog.skip(Text2, outcome.steps);
        if (outcome.breakpoint > 0) {
            Text5 = breakpointText(outcome.breakpoint);
            held = true;
        } else if (stepLimit > 0 && runToEnd.steps >= stepLimit && outcome.end == RunEnd::Stopped) {
            Text5 = stepLimitText(stepLimit);
            held = true;
        }
        if (!held && (outcome.end != RunEnd::Stopped || outcome.presses < batch))
            ended = true;
        const qint64 spent = clock.nsecsElapsed();
        runToEnd.batch = nextBatch(batch, spent - batchStart, nanoseconds);
        if (spent >= nanoseconds || held || runToEnd.stopAsked)
            break;
    }
    if (!ended && !held && !runToEnd.stopAsked)
        return true;
    runToEnd.active = false;
    Esegui = runCaption;
    --runDepth_;
    if (!ended && !held) {
        runToEnd.stopped = true;
        Text5 = stoppedMessage(runToEnd.steps);
    }
    noteRunEnd();
    history.end(*this);
    return false;
}

} // namespace zelvo
