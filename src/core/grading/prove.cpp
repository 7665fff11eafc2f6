/*
 * Prove holds the Prove window's rows, each a case plus its result once judged, along with the
 * cases file path and the message line. Each change the window must redraw increases revision. A
 * run begins with startRun, which clears the results and returns the cases for a CaseBatch placed
 * in batch. Repeated collect calls then fill the rows in order until the batch ends and is
 * dropped.
 */
#include "grading/prove.h"

#include "files/safefile.h"
#include "grading/casebatch.h"
#include "grading/fieldtext.h"

#include <QFileInfo>

#include <algorithm>

namespace zelvo {

Prove::Prove() = default;
Prove::~Prove() = default;

// Only rows, path and message are copied; the copy neither shares nor takes over the run under
// way.
Prove::Prove(const Prove &other) : rows(other.rows), path(other.path), message(other.message) {}

Prove &Prove::operator=(const Prove &other)
{
    if (this != &other) {
        // Dropping batch before the rows change means no later collect can write the old run's
        // results into the new rows.
        batch.reset();
        done = 0;
        rows = other.rows;
        path = other.path;
        message = other.message;
        ++revision;
    }
    return *this;
}

QString Prove::summary() const
{
    // Rows with no result yet are left out of both counts, so "N di M" covers only judged cases.
    const auto judged = std::count_if(rows.begin(), rows.end(), [](const Row &r) { return r.result.has_value(); });
    const auto passed =
        std::count_if(rows.begin(), rows.end(), [](const Row &r) { return r.result && r.result->passed; });
    return QString::number(passed) + QStringLiteral(" di ") + QString::number(judged)
           + QStringLiteral(" casi corretti");
}

namespace {

// The largest cases file read, as zelvo-run reads it.
constexpr qint64 casesLimit = 16 << 20;

// What opening or saving the cases did, said on the window's line too.
CasesOutcome tell(Prove &prove, const QString &message, bool ok)
{
    // The message also becomes the window's line, and revision makes the window redraw it.
    prove.message = message;
    ++prove.revision;
    return {ok, message};
}

} // namespace

void Prove::addCase(const grading::Case &c)
{
    rows.append({c, std::nullopt});
    ++revision;
}

bool Prove::setCase(int row, const grading::Case &c)
{
    if (row < 0 || row >= rows.size())
        return false;
    Row &changed = rows[row];
    // An unchanged case keeps its result and revision.
    if (changed.expected == c)
        return true;
    changed.expected = c;
    // The old result was judged against the old expectation, so it is dropped.
    changed.result.reset();
    ++revision;
    return true;
}

bool Prove::removeCase(int row)
{
    if (row < 0 || row >= rows.size())
        return false;
    rows.removeAt(row);
    ++revision;
    return true;
}

CasesOutcome Prove::openCases(const QString &file)
{
    const auto said = [this](const QString &message, bool ok = false) { return tell(*this, message, ok); };
    FileProblem problem;
    // Files over casesLimit (16 MiB) are refused here, as zelvo-run refuses them.
    const std::optional<QByteArray> bytes = readRegular(file, casesLimit, Links::Follow, &problem);
    if (!bytes)
        return said(QStringLiteral("Impossibile leggere ") + grading::quoted(file) + QStringLiteral(": ")
                    + problem.reason);
    const grading::CasesFile read = grading::parseCases(QString::fromUtf8(*bytes));
    // On a bad file, rows and path are left as they were.
    if (read.badLine != 0)
        return said(QStringLiteral("File dei casi non valido, riga ") + QString::number(read.badLine)
                    + QStringLiteral(": ") + read.why);
    // The rows are replaced only once the whole file has parsed, and every result is cleared.
    rows.clear();
    for (const grading::Case &c : read.cases)
        rows.append({c, std::nullopt});
    path = file;
    return said(QString::number(read.cases.size()) + QStringLiteral(" casi letti da ") + grading::quoted(file), true);
}

CasesOutcome Prove::saveCases(const QString &file)
{
    const auto said = [this](const QString &message, bool ok = false) { return tell(*this, message, ok); };
    QList<grading::Case> cases;
    for (const Row &row : std::as_const(rows))
        cases.append(row.expected);
    QString why;
    const QString text = grading::casesText(cases, &why);
    // A successful text always contains at least the header line, so an empty one can only mean a
    // case could not be written.
    if (text.isEmpty())
        return said(QStringLiteral("Casi non salvati: ") + why);
    if (FileProblem problem; !replaceWhole(file, text.toUtf8(), &problem))
        return said(QStringLiteral("Salvataggio dei casi in ") + grading::quoted(file)
                    + QStringLiteral(" non riuscito: ") + problem.reason);
    path = file;
    return said(QString::number(cases.size()) + QStringLiteral(" casi salvati in ") + grading::quoted(file), true);
}

QList<grading::Case> Prove::startRun()
{
    QList<grading::Case> cases;
    for (Row &row : rows) {
        cases.append(row.expected);
        row.result.reset();
    }
    // done indexes the next row that collect fills.
    done = 0;
    message = QStringLiteral("Esecuzione dei casi...");
    return cases;
}

bool Prove::collect()
{
    if (!batch)
        return false;
    // finished must be read first: if the batch ends between the two calls, take still returns its
    // last results. In the other order, the last results could be missed once finished is seen.
    const bool finished = batch->finished();  // before the last results are taken
    const QList<grading::CaseResult> results = batch->take();
    for (const grading::CaseResult &result : results) {
        // Rows removed during the run leave results past the end; these are counted in done but
        // dropped.
        if (done < rows.size())
            rows[done].result = result;
        ++done;
    }
    if (!results.isEmpty())
        ++revision;
    if (!finished)
        return true;
    const QString failure = batch->failure();
    // A stop that comes after the last case has run still reports the plain summary.
    const bool stopped = batch->stopAsked() && done < batch->total();
    batch.reset();
    // A failure to run takes precedence over a stop in the message.
    message = !failure.isEmpty() ? failure
              : stopped          ? QStringLiteral("Fermato: ") + summary()
                                 : summary();
    ++revision;
    // Returns true only while a batch is still running, so the caller can poll until it gets
    // false.
    return false;
}

QString casesFileFor(const QString &programPath)
{
    const QFileInfo program(programPath);
    // "tesi.pro" gives "tesi.casi" and "a.b.pro" gives "a.b.casi", while any other name keeps its
    // suffix: "tesi.txt" gives "tesi.txt.casi".
    const QString base = program.suffix() == QLatin1String("pro") ? program.completeBaseName() : program.fileName();
    return program.dir().filePath(base + QStringLiteral(".casi"));
}

} // namespace zelvo
