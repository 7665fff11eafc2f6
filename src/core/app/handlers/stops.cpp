#include "app/actions.h"
#include "app/form1.h"
#include "base/numbers.h"
#include "machine/endwords.h"

#include <cmath>

namespace zelvo {

// ---- Breakpoints and the step limit -------------------------------------------

// The lines follow the table's text: every look at them first moves them
// along whatever edit the table had since the last look.
Breakpoints &Form1::breakpoints()
{
    if (Text2 != breakpointsTable_) {
        breakpoints_.follow(breakpointsTable_, Text2);
        breakpointsTable_ = Text2;
    }
    return breakpoints_;
}

bool Form1::toggleBreakpoint(int line)
{
    if (!allowed(*this, Action::ToggleBreakpoint))
        return breakpoints().contains(line);
    return breakpoints().toggle(line);
}

QString Form1::breakpointText(int line)
{
    return QStringLiteral("Punto di interruzione: riga %1").arg(line);
}

QString Form1::stepLimitText(qint64 limit)
{
    return QStringLiteral("Limite di %1 passi raggiunto").arg(limit);
}

// "Limite di passi...": the most steps a run to the end runs before it
// stops, for machines that never halt. 0 takes the limit away; an empty
// answer (Annulla in the box) keeps it as it is.
void Form1::Limite_Click()
{
    if (!allowed(*this, Action::StepLimit))
        return;
    const QString prompt = QStringLiteral(
        "Numero massimo di passi di un'esecuzione fino alla fine\r\n(0 = nessun limite):");
    const QString answer = ui().inputBox(prompt, QStringLiteral("Limite di passi"),
                                         QString::number(stepLimit), Left + 600, Top + 1200);
    if (answer.trimmed().isEmpty())
        return;
    const double limit = parseNumber(answer);
    if (!(limit >= 1))
        stepLimit = 0;
    else
        stepLimit = limit >= 1e15 ? qint64(1e15) : qint64(std::floor(limit));
}

// "Passi al secondo...": the speed of the run at speed, 1 to 500 steps a
// second; an empty answer (Annulla in the box) keeps it.
void Form1::Passialsecondo_Click()
{
    if (!allowed(*this, Action::RunSpeed))
        return;
    const QString answer = ui().inputBox(QStringLiteral("Passi al secondo dell'esecuzione a velocità scelta\r\n"
                                                        "(da %1 a %2):").arg(RunAtSpeed::slowest).arg(RunAtSpeed::fastest),
                                         QStringLiteral("Velocità"), QString::number(runAtSpeed.stepsPerSecond),
                                         Left + 600, Top + 1200);
    if (answer.trimmed().isEmpty())
        return;
    const double speed = parseNumber(answer);
    setRunSpeed(speed >= RunAtSpeed::fastest ? RunAtSpeed::fastest : int(std::max(speed, 0.0)));
}

void Form1::Passi_Click()
{
    if (!allowed(*this, Action::Steps))
        return;
    stepsWindowShown = true;
}

// "Segui l'esecuzione": the rule table keeps the marked rules in view
// during a run, or stays where the user scrolled it.
void Form1::Segui_Click()
{
    if (!allowed(*this, Action::Follow))
        return;
    followRun = !followRun;
}

// "Svuota" in the "Passi" window: a new log. It is a change of its own, so
// that Annulla brings the rows back.
void Form1::PassiSvuota_Click()
{
    if (!allowed(*this, Action::Steps))
        return;
    const MachineChange change(*this);
    stepLog.restart();
}

} // namespace zelvo
