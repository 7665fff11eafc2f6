// The Prove window's actions: its cases edited, opened and saved, run all
// off the window's thread, and one of them put on the tape.
#include "app/actions.h"
#include "app/form1.h"
#include "files/safefile.h"
#include "grading/casebatch.h"
#include "grading/caserun.h"
#include "grading/fieldtext.h"

namespace zelvo {

namespace {

// The Prove window's actions on Form1: editing the case list, opening and saving cases files,
// running every case through a batch, and putting one case on the tape. Each entry point first
// asks allowed() for its action and does nothing when refused. Every change to rows, path or
// message increments prove.revision so the window can tell it must redraw. A run is runCases once,
// then collectCases called repeatedly until it returns false; collectCases uses prove.done as the
// index of the next row to fill.
const QString casesFilter = QStringLiteral("File dei casi (*.casi) ");
const QString casesPattern = QStringLiteral("*.casi");

// The largest cases file read, as zelvo-run reads it.
constexpr qint64 casesLimit = 16 << 20;

// The step limit of the Macchina menu, or zelvo-run's own when none is set.
grading::CaseSettings caseSettings(qint64 stepLimit)
{
    // A default-built settings object carries zelvo-run's step limit; a menu limit of zero or
    // below leaves that default in place.
    grading::CaseSettings settings;
    if (stepLimit > 0)
        settings.maxSteps = stepLimit;
    return settings;
}

// What opening or saving the cases did, said on the window's line too.
CasesOutcome tell(Prove &prove, const QString &message, bool ok)
{
    // The outcome's message and the window's line are the same text, and the revision bump lets
    // the window show it.
    prove.message = message;
    ++prove.revision;
    return {ok, message};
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
    prove.rows.append({c, std::nullopt});
    ++prove.revision;
    return true;
}

bool Form1::setCase(int row, const grading::Case &c)
{
    if (!allowed(*this, Action::EditCases) || row < 0 || row >= prove.rows.size())
        return false;
    Prove::Row &changed = prove.rows[row];
    // Setting a case to an equal one returns true but keeps its verdict and leaves the revision
    // alone.
    if (changed.expected == c)
        return true;
    changed.expected = c;
    changed.result.reset();
    ++prove.revision;
    return true;
}

bool Form1::removeCase(int row)
{
    if (!allowed(*this, Action::EditCases) || row < 0 || row >= prove.rows.size())
        return false;
    prove.rows.removeAt(row);
    ++prove.revision;
    return true;
}

void Form1::ApriCasi_Click()
{
    if (!allowed(*this, Action::OpenCases))
        return;
    // With no cases file yet but a program file named, this proposes the file beside it, e.g.
    // somma.pro gives somma.casi; otherwise it proposes the last cases path, which may be empty.
    const QString proposed = prove.path.isEmpty() && !dlgFileName.isEmpty() ? casesFileFor(dlgFileName) : prove.path;
    const QString path = ui().fileBeside(false, casesFilter, casesPattern, proposed);
    if (!path.isEmpty())
        openCases(path);
}

CasesOutcome Form1::openCases(const QString &path)
{
    if (!allowed(*this, Action::OpenCases))
        return {};
    const auto said = [this](const QString &message, bool ok = false) { return tell(prove, message, ok); };
    FileProblem problem;
    // The read stops at casesLimit, 16 << 20 = 16777216 bytes, and follows links; on failure
    // problem.reason holds the cause.
    const std::optional<QByteArray> bytes = readRegular(path, casesLimit, Links::Follow, &problem);
    if (!bytes)
        return said(QStringLiteral("Impossibile leggere ") + grading::quoted(path) + QStringLiteral(": ")
                    + problem.reason);
    const grading::CasesFile read = grading::parseCases(QString::fromUtf8(*bytes));
    // A nonzero badLine means the parse failed; rows and path are left as they were, so a bad file
    // never replaces the list.
    if (read.badLine != 0)
        return said(QStringLiteral("File dei casi non valido, riga ") + QString::number(read.badLine)
                    + QStringLiteral(": ") + read.why);
    // Only after a clean parse is the list replaced, every row without a result.
    prove.rows.clear();
    for (const grading::Case &c : read.cases)
        prove.rows.append({c, std::nullopt});
    prove.path = path;
    return said(QString::number(read.cases.size()) + QStringLiteral(" casi letti da ") + grading::quoted(path), true);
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
    // A name typed without the extension gets it added, e.g. "somma" becomes "somma.casi".
    if (!path.endsWith(QLatin1String(".casi")))
        path += QStringLiteral(".casi");
    saveCases(path);
}

CasesOutcome Form1::saveCases(const QString &path)
{
    if (!allowed(*this, Action::SaveCases))
        return {};
    const auto said = [this](const QString &message, bool ok = false) { return tell(prove, message, ok); };
    QList<grading::Case> cases;
    for (const Prove::Row &row : std::as_const(prove.rows))
        cases.append(row.expected);
    QString why;
    const QString text = grading::casesText(cases, &why);
    // An empty text is taken as refusal, with why holding the reason; nothing is written and the
    // path is kept.
    if (text.isEmpty())
        return said(QStringLiteral("Casi non salvati: ") + why);
    if (FileProblem problem; !replaceWhole(path, text.toUtf8(), &problem))
        return said(QStringLiteral("Salvataggio dei casi in ") + grading::quoted(path)
                    + QStringLiteral(" non riuscito: ") + problem.reason);
    // The path changes only once the whole file has been replaced.
    prove.path = path;
    return said(QString::number(cases.size()) + QStringLiteral(" casi salvati in ") + grading::quoted(path), true);
}

bool Form1::runCases(std::function<void()> news)
{
    if (!allowed(*this, Action::RunCases) || prove.rows.isEmpty())
        return false;
    QList<grading::Case> cases;
    // Every verdict is cleared before the batch starts, so the summary counts only this run's
    // results.
    for (Prove::Row &row : prove.rows) {
        cases.append(row.expected);
        row.result.reset();
    }
    // done goes back to 0 here because collectCases stores each new result at row done.
    prove.done = 0;
    prove.message = QStringLiteral("Esecuzione dei casi...");
    prove.batch = std::make_unique<grading::CaseBatch>(Text2, caseSettings(stepLimit), environment(), cases,
                                                       std::move(news));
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
    if (!prove.batch)
        return false;
    // Reading finished before take() means that, once it is true, take() has already received
    // every result before the batch is dropped.
    const bool finished = prove.batch->finished();  // before the last results are taken
    const QList<grading::CaseResult> results = prove.batch->take();
    for (const grading::CaseResult &result : results) {
        // Results beyond the current row count still advance done but are not stored.
        if (prove.done < prove.rows.size())
            prove.rows[prove.done].result = result;
        ++prove.done;
    }
    if (!results.isEmpty())
        ++prove.revision;
    if (!finished)
        return true;
    const QString failure = prove.batch->failure();
    // A stop asked after the last result arrived counts as a normal finish; a failure text
    // outranks both.
    const bool stopped = prove.batch->stopAsked() && prove.done < prove.batch->total();
    prove.batch.reset();
    prove.message = !failure.isEmpty() ? failure
                    : stopped          ? QStringLiteral("Fermato: ") + prove.summary()
                                       : prove.summary();
    ++prove.revision;
    return false;
}

// The case's input on the tape as its run starts: the tape erased with the
// blank, the input written from cell 5000 as EDIT writes it, the state "1"
// and the counter 0; one change, which Annulla takes back.
PutCaseOutcome Form1::putCase(int row)
{
    PutCaseOutcome outcome;
    if (!allowed(*this, Action::PutCase) || row < 0 || row >= prove.rows.size())
        return outcome;
    // The history change stays open until the function returns, so erasing, positioning and
    // writing below undo together with one Annulla.
    const MachineChange change(*this);
    // Default settings supply the blank; the menu's step limit plays no part here.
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
