// The outcome table of zelvo-run: a row for every way a run can end.
#include "outcomes.h"

#include "app/form1.h"
#include "output.h"

#include <array>

namespace zelvo::run {

namespace {

// For ends that need no extra line: the empty text means nothing is written to standard error.
QString nothing(const RunEndFacts &)
{
    return {};
}

QString emptyState(const RunEndFacts &facts)
{
    const Form1 &form = facts.form;
    // The read symbol is shown only when the head is on a valid cell; otherwise "-" is shown.
    const QString read = Tape::isValid(form.head()) ? quoted(form.tape[form.head()]) : QStringLiteral("-");
    // The step named is the one after those done. For example, after 12 completed steps the
    // message says "passo 13".
    return QStringLiteral("STATO VUOTO: nessuna regola per lo stato ") + quoted(form.Text6)
           + QStringLiteral(" e il simbolo ") + read + QStringLiteral(" (passo ")
           + QString::number(facts.result.steps + 1) + QStringLiteral(", cella ") + QString::number(form.head())
           + u')';
}

QString emptyTable(const RunEndFacts &)
{
    return QStringLiteral("Tabella vuota: la tabella degli stati ha meno di 9 caratteri");
}

QString stepLimit(const RunEndFacts &facts)
{
    return QStringLiteral("limite di ") + QString::number(facts.maxSteps)
           + QStringLiteral(" passi raggiunto: la macchina non si e' fermata");
}

// The error box's own prompt, then why it came up.
QString errorBox(const QString &why)
{
    return QStringLiteral("ERRORE: ") + errorPrompt + QStringLiteral(" (") + why + u')';
}

QString badTable(const RunEndFacts &)
{
    return errorBox(QStringLiteral("la tabella non si legge: una riga prima di \"fine\" con meno di tre "
                                   "virgole, o con tre virgole e la quarta voce diversa da \"stop\", "
                                   "piu' di 255 regole, o il file \"stati\" non si scrive"));
}

QString offTape(const RunEndFacts &facts)
{
    // Serves both FailedLeft and FailedRight.
    const QString head = QString::number(facts.form.head());
    // When the head itself is off the tape, the failing step is steps + 1. Otherwise the last
    // completed step moved the head so that the 33-cell window leaves the tape, and that step
    // (steps) is named.
    if (facts.result.headOffTape)
        return errorBox(QStringLiteral("passo ") + QString::number(facts.result.steps + 1)
                        + QStringLiteral(": la testina e' alla cella ") + head
                        + QStringLiteral(", fuori dal nastro 0..10000"));
    return errorBox(QStringLiteral("passo ") + QString::number(facts.result.steps)
                    + QStringLiteral(": la testina e' andata alla cella ") + head
                    + QStringLiteral(" e la finestra di 33 celle esce dal nastro 0..10000"));
}

QString loop(const RunEndFacts &facts)
{
    const RunOutcome &result = facts.result;
    // The earlier step is loopStep minus loopPeriod. For example, loopStep 10 with period 4 says
    // the machine is as it was after step 6 and repeats 4 steps.
    return QStringLiteral("CICLO: dopo il passo ") + QString::number(result.loopStep)
           + QStringLiteral(" la macchina e' com'era dopo il passo ")
           + QString::number(result.loopStep - result.loopPeriod) + QStringLiteral(" (stato ")
           + quoted(facts.form.Text6) + QStringLiteral(", cella ") + QString::number(facts.form.head())
           + QStringLiteral(", nastro uguale): ripete gli stessi ") + QString::number(result.loopPeriod)
           + QStringLiteral(" passi e non si fermera' mai");
}

QString tapeTooLong(const RunEndFacts &facts)
{
    return QStringLiteral("ERRORE: il nastro supera ") + QString::number(Tape::textLimit)
           + QStringLiteral(" caratteri in tutto (ne ha ") + QString::number(facts.form.tape.textLength())
           + QStringLiteral(" dopo ") + QString::number(facts.result.steps)
           + QStringLiteral(" passi): una regola scrive simboli troppo lunghi");
}

// In the order of RunEnd, so that a value is its row.
constexpr std::array<OutcomeRow, 9> table{{
    {RunEnd::Stopped, "LIMITE", Exit::StepLimit, stepLimit},
    {RunEnd::Finished, "FINITO", Exit::Finito, nothing},
    {RunEnd::EmptyState, "STATO VUOTO", Exit::StatoVuoto, emptyState},
    {RunEnd::EmptyTable, "TABELLA VUOTA", Exit::RunFailed, emptyTable},
    {RunEnd::BadTable, "ERRORE", Exit::RunFailed, badTable},
    {RunEnd::FailedLeft, "ERRORE", Exit::RunFailed, offTape},
    {RunEnd::FailedRight, "ERRORE", Exit::RunFailed, offTape},
    {RunEnd::TapeTooLong, "ERRORE", Exit::RunFailed, tapeTooLong},
    {RunEnd::Loop, "CICLO", Exit::Loop, loop},
}};

// Checks at compile time that each row's end equals its index, so indexing by RunEnd's value in
// outcomeRow returns the right row.
constexpr bool inRunEndOrder()
{
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i].end != RunEnd(i))
            return false;
    }
    return true;
}
// Fails the build if a row is moved or RunEnd gains or reorders a value without the table
// following.
static_assert(inRunEndOrder(), "the outcome table lists RunEnd's values in their order");

} // namespace

const OutcomeRow &outcomeRow(RunEnd end)
{
    // The value of end is used as the index. Q_ASSERT checks the bound only in debug builds.
    const auto row = std::size_t(end);
    Q_ASSERT(row < table.size());
    return table[row];
}

} // namespace zelvo::run
