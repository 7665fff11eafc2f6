/*
 * Reads and writes cases files, one case per line with three tab-separated fields, and judges an
 * ended run against its case. casesText writes text that parseCases reads back, and caseWord and
 * expectable turn outcomes into words and back. judge builds the CaseResult that caseLine and
 * firstDifference later turn into text. Both judge and firstDifference apply the same rule: a case
 * expecting "*" passes on FINITO or STATO VUOTO, but not on CICLO.
 */
#include "grading/cases.h"

#include "grading/fieldtext.h"
#include "machine/endwords.h"

#include <algorithm>

namespace zelvo::grading {

// Stopped is worded as the step limit rather than with endWord. The ends a case cannot expect get
// TABELLA VUOTA or ERRORE.
QString caseWord(RunEnd end)
{
    switch (end) {
    case RunEnd::Stopped:
        return QStringLiteral("limite di passi");
    case RunEnd::Finished:
    case RunEnd::EmptyState:
    case RunEnd::Loop:
        return endWord(end);
    case RunEnd::EmptyTable:
        return QStringLiteral("TABELLA VUOTA");
    case RunEnd::BadTable:
    case RunEnd::FailedLeft:
    case RunEnd::FailedRight:
    case RunEnd::TapeTooLong:
        return QStringLiteral("ERRORE");
    }
    // Reached only for a value outside the enumerators, since the switch returns for each of them.
    return QStringLiteral("ERRORE");
}

namespace {

// The outcomes a case may expect.
constexpr RunEnd expectableEnds[] = {RunEnd::Finished, RunEnd::EmptyState, RunEnd::Loop};

} // namespace

// Matches the exact word caseWord gives, so case and spacing count. "*" is not among these words
// and gives none, so callers test for it separately.
std::optional<RunEnd> expectable(const QString &word)
{
    for (const RunEnd end : expectableEnds) {
        if (word == caseWord(end))
            return end;
    }
    return std::nullopt;
}

QStringList expectableWords()
{
    QStringList words;
    for (const RunEnd end : expectableEnds)
        words << caseWord(end);
    return words << anything;
}

CasesFile parseCases(const QString &text)
{
    CasesFile file;
    QStringList lines = text.split(u'\n');
    // A UTF-8 byte order mark survives decoding as U+FEFF at the start of the first line. Removing
    // it keeps it out of the first case's input.
    if (!lines.isEmpty() && lines.first().startsWith(QChar(0xfeff)))
        lines.first().remove(0, 1);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        // Only one CR is taken off, which handles CR LF files; casesText depends on exactly one
        // being removed.
        if (line.endsWith(u'\r'))
            line.chop(1);
        // A line of only spaces is skipped. A line with spaces before its # is not a comment and
        // is parsed as a case.
        if (line.trimmed().isEmpty() || line.startsWith(u'#'))
            continue;
        // Every line of the text is counted from 1, skipped ones included, so numbers match an
        // editor's lines.
        const int number = int(i + 1);
        // Any bad line discards the cases read so far, so the result holds either every case or
        // none, plus the line and the reason.
        auto bad = [&](const QString &why) {
            file.cases.clear();
            file.badLine = number;
            file.why = why;
            return file;
        };
        // Split keeps empty fields, so an empty input is allowed. A trailing tab, as in
        // "ab\tFINITO\t1\t", makes four fields and the line is refused.
        const QStringList fields = line.split(u'\t');
        if (fields.size() != 3)
            return bad(QStringLiteral("servono tre campi separati da un tabulatore (ingresso, esito, "
                                      "nastro), non ")
                       + QString::number(fields.size()));
        const QString &outcome = fields[1];
        const std::optional<RunEnd> expected = expectable(outcome);
        if (!expected && outcome != anything)
            return bad(QStringLiteral("l'esito atteso e' FINITO, STATO VUOTO, CICLO o *, non ") + quoted(outcome));
        if (fields[2].isEmpty())
            return bad(QStringLiteral("manca il nastro atteso (\"\" per un nastro tutto bianco, * per "
                                      "qualsiasi nastro)"));
        file.cases.append({number, fields[0], expected, fields[2]});
    }
    return file;
}

QString caseProblem(const Case &c)
{
    const auto breaks = [](const QString &field) { return field.contains(u'\t') || field.contains(u'\n'); };
    if (breaks(c.input))
        return QStringLiteral("l'ingresso contiene un tabulatore o un a capo");
    if (c.input.startsWith(u'#'))
        return QStringLiteral("un ingresso che comincia con # non si puo' scrivere nel file dei casi "
                              "(la riga sarebbe un commento)");
    if (c.tape.isEmpty())
        return QStringLiteral("manca il nastro atteso (\"\" per un nastro tutto bianco, * per qualsiasi nastro)");
    if (breaks(c.tape))
        return QStringLiteral("il nastro atteso contiene un tabulatore o un a capo");
    return {};
}

QString casesText(const QList<Case> &cases, QString *why)
{
    QString text = QStringLiteral("# ingresso\tesito atteso\tnastro atteso\n");
    for (qsizetype i = 0; i < cases.size(); ++i) {
        const Case &c = cases[i];
        if (const QString problem = caseProblem(c); !problem.isEmpty()) {
            if (why)
                *why = QStringLiteral("caso ") + QString::number(i + 1) + QStringLiteral(": ") + problem;
            return {};
        }
        // A case with no outcome is written as "*", which parseCases reads back as none.
        text += c.input + u'\t' + (c.outcome ? caseWord(*c.outcome) : anything) + u'\t' + c.tape;
        // A reader takes one carriage return off a line's end: a tape that
        // ends in one gets another, which the reader takes off.
        text += c.tape.endsWith(u'\r') ? QStringLiteral("\r\n") : QStringLiteral("\n");
    }
    return text;
}

CaseResult judge(const Case &expected, RunEnd outcome, const QStringList &cells, qint64 steps)
{
    CaseResult result;
    result.expected = expected;
    result.outcome = outcome;
    result.steps = steps;
    // A tape too long to print whole is shown cut, and said to be; it is
    // still compared whole.
    const TapeText tape = tapeText(cells);
    result.tape = quoted(tape.text);
    // Both tapes are compared in their quoted, printed form, so the expected field must be written
    // the way result lines print it.
    bool tapeOk = expected.tape == anything || expected.tape == result.tape;
    if (tape.cut()) {
        // A cut tape can match only a written tape longer than the limit, compared with all the
        // cells joined and quoted. For example, a 30000-character cell gives a printed text of
        // 20000 characters but is compared at its full 30000.
        tapeOk = expected.tape == anything
                 || (expected.tape.size() > tapeTextLimit && expected.tape == quoted(cells.join(QString())));
        result.tape += QStringLiteral(" nastro_tagliato=") + QString::number(tape.length);
    }
    // No expected outcome passes on Finished or EmptyState; Loop and every failure make the case
    // wrong.
    const bool outcomeOk = expected.outcome ? outcome == *expected.outcome
                                            : outcome == RunEnd::Finished || outcome == RunEnd::EmptyState;
    result.passed = outcomeOk && tapeOk;
    return result;
}

// outcome stays none and passed stays false; firstDifference reports this as a machine that could
// not run.
CaseResult notRun(const Case &expected)
{
    CaseResult result;
    result.expected = expected;
    return result;
}

QString caseName(const Case &c)
{
    const QString input = QStringLiteral("ingresso=") + quoted(c.input);
    return c.line > 0 ? QStringLiteral("riga ") + QString::number(c.line) + QStringLiteral(": ") + input : input;
}

QString expectedText(const Case &c)
{
    return QStringLiteral("esito=") + (c.outcome ? quoted(caseWord(*c.outcome)) : anything)
           + QStringLiteral(" nastro=") + c.tape;
}

QString gotText(const CaseResult &r)
{
    // A result with no outcome prints an empty outcome after "esito=".
    return QStringLiteral("esito=") + (r.outcome ? quoted(caseWord(*r.outcome)) : QString())
           + QStringLiteral(" nastro=") + r.tape;
}

QString caseLine(const CaseResult &result)
{
    if (result.passed)
        return QStringLiteral("ok ") + caseName(result.expected) + u' ' + gotText(result);
    return QStringLiteral("ERRATO ") + caseName(result.expected) + QStringLiteral(" atteso ")
           + expectedText(result.expected) + QStringLiteral(", ottenuto ") + gotText(result);
}

QString firstDifference(const CaseResult &result)
{
    if (result.passed)
        return {};
    // A case that never ran has no outcome to compare, so its tape is not examined either.
    if (!result.outcome)
        return QStringLiteral("la macchina non si e' potuta eseguire");
    const Case &expected = result.expected;
    const bool outcomeOk = expected.outcome ? *result.outcome == *expected.outcome
                                            : *result.outcome == RunEnd::Finished
                                                  || *result.outcome == RunEnd::EmptyState;
    if (!outcomeOk)
        return QStringLiteral("esito ") + caseWord(*result.outcome) + QStringLiteral(" invece di ")
               + (expected.outcome ? caseWord(*expected.outcome) : QStringLiteral("FINITO o STATO VUOTO"));
    // The tapes as a cases file writes them; a cut tape's note is no part of it.
    const QString got = result.tape.section(QStringLiteral(" nastro_tagliato="), 0, 0);
    const QString &want = expected.tape;
    qsizetype at = 0;
    // at ends as the length of the common prefix. For "1101" against "1111" it is 2, reported as
    // character 3. When one tape is a prefix of the other, at is the shorter length.
    while (at < got.size() && at < want.size() && got[at] == want[at])
        ++at;
    // Each tape from a little before the difference, cut when long.
    const qsizetype from = std::max<qsizetype>(0, at - 10);
    const auto shown = [from](const QString &text) {
        const QString part = text.mid(from, 40);
        return (from > 0 ? QStringLiteral("...") : QString()) + part
               + (from + part.size() < text.size() ? QStringLiteral("...") : QString());
    };
    return QStringLiteral("nastro diverso dal carattere ") + QString::number(at + 1) + QStringLiteral(": atteso ")
           + shown(want) + QStringLiteral(", ottenuto ") + shown(got);
}

} // namespace zelvo::grading
