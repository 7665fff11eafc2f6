// The Prove window's actions: its cases edited, opened and saved, run all
// off the window's thread, and one of them put on the tape.
#include "app/actions.h"
#include "app/form1.h"
#include "app/caserun.h"
#include "grading/casebatch.h"

namespace zelvo {

namespace {

const QString casesFilter = QStringLiteral("File dei casi (*.casi) ");
const QString casesPattern = QStringLiteral("*.casi");

// The step limit of the Macchina menu, or zelvo-run's own when none is set.
grading::CaseSettings caseSettings(qint64 stepLimit)
{
    grading::CaseSettings settings;
    if (stepLimit > 0)
        settings.maxSteps = stepLimit;
    return settings;
}

} // namespace

void Form1::Prove_Click()
{
    if (!allowed(*this, Action::Prove))
        return;
    prove.shown = true;
    ++prove.revision;
}

bool Form1::addCase(const grading::Case &c)
{
    if (!allowed(*this, Action::EditCases))
        return false;
    prove.addCase(c);
    return true;
}

bool Form1::setCase(int row, const grading::Case &c)
{
    return allowed(*this, Action::EditCases) && prove.setCase(row, c);
}

bool Form1::removeCase(int row)
{
    return allowed(*this, Action::EditCases) && prove.removeCase(row);
}

void Form1::ApriCasi_Click()
{
    if (!allowed(*this, Action::OpenCases))
        return;
    const QString proposed = prove.path.isEmpty() && !dlgFileName.isEmpty() ? casesFileFor(dlgFileName) : prove.path;
    const QString path = ui().fileBeside(false, casesFilter, casesPattern, proposed);
    if (!path.isEmpty())
        openCases(path);
}

CasesOutcome Form1::openCases(const QString &path)
{
    if (!allowed(*this, Action::OpenCases))
        return {};
    return prove.openCases(path);
}

void Form1::SalvaCasi_Click()
{
    if (!allowed(*this, Action::SaveCases))
        return;
    const QString proposed = !prove.path.isEmpty() ? prove.path
                             : dlgFileName.isEmpty() ? QString()
                                                     : casesFileFor(dlgFileName);
    QString path = ui().fileBeside(true, casesFilter, casesPattern, proposed);
    if (path.isEmpty())
        return;
    if (!path.endsWith(QLatin1String(".casi")))
        path += QStringLiteral(".casi");
    saveCases(path);
}

CasesOutcome Form1::saveCases(const QString &path)
{
    if (!allowed(*this, Action::SaveCases))
        return {};
    return prove.saveCases(path);
}

bool Form1::runCases(std::function<void()> news)
{
    if (!allowed(*this, Action::RunCases) || prove.rows.isEmpty())
        return false;
    const QList<grading::Case> cases = prove.startRun();
    prove.batch = std::make_unique<grading::CaseBatch>(
        grading::caseRunners(Text2, caseSettings(stepLimit), environment()), cases, std::move(news));
    ++prove.revision;
    return true;
}

void Form1::stopCases()
{
    if (!allowed(*this, Action::StopCases))
        return;
    prove.batch->stop();
}

bool Form1::collectCases()
{
    return prove.collect();
}

// The case's input on the tape as its run starts: the tape erased with the
// blank, the input written from cell 5000 as EDIT writes it, the state "1"
// and the counter 0; one change, which Annulla takes back.
PutCaseOutcome Form1::putCase(int row)
{
    PutCaseOutcome outcome;
    if (!allowed(*this, Action::PutCase) || row < 0 || row >= prove.rows.size())
        return outcome;
    const MachineChange change(*this);
    const grading::CaseSettings settings;
    tape.fill(settings.blank);
    setHead(grading::startHead);
    Text6 = grading::startState;
    Text7 = QStringLiteral("0");
    Text5.clear();
    refreshWindowOnTape();
    const EditOutcome written = editTape(prove.rows[row].expected.input);
    outcome.done = true;
    outcome.cells = written.cells;
    outcome.dropped = written.dropped;
    return outcome;
}

} // namespace zelvo
