#include "grading.h"

#include "outcomes.h"

#include <QXmlStreamWriter>

#include <algorithm>

namespace zelvo::run {

namespace {

const QString anything = QStringLiteral("*");

// The word a case's outcome is printed with.
QString caseWord(RunEnd end)
{
    return QString::fromLatin1(outcomeRow(end).caseWord);
}

// The outcomes a case may expect, by their words in the cases file.
std::optional<RunEnd> expectable(const QString &word)
{
    for (const RunEnd end : {RunEnd::Finished, RunEnd::EmptyState, RunEnd::Loop}) {
        if (word == caseWord(end))
            return end;
    }
    return std::nullopt;
}

QString expectedText(const Case &c)
{
    return QStringLiteral("esito=") + (c.outcome ? quoted(caseWord(*c.outcome)) : anything)
           + QStringLiteral(" nastro=") + c.tape;
}

QString gotText(const CaseResult &r)
{
    return QStringLiteral("esito=") + (r.outcome ? quoted(caseWord(*r.outcome)) : QString())
           + QStringLiteral(" nastro=") + r.tape;
}

QString caseName(const Case &c)
{
    return QStringLiteral("riga ") + QString::number(c.line) + QStringLiteral(": ingresso=") + quoted(c.input);
}

} // namespace

CasesFile parseCases(const QString &text)
{
    CasesFile file;
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.first().startsWith(QChar(0xfeff)))
        lines.first().remove(0, 1);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.trimmed().isEmpty() || line.startsWith(u'#'))
            continue;
        const int number = int(i + 1);
        auto bad = [&](const QString &why) {
            file.cases.clear();
            file.badLine = number;
            file.why = why;
            return file;
        };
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

CaseResult judge(const Case &expected, const Report &report)
{
    CaseResult result;
    result.expected = expected;
    result.outcome = report.outcome;
    // A tape too long to print whole is shown cut, and said to be; it is
    // still compared whole.
    const TapeText tape = tapeText(report.cells);
    result.tape = quoted(tape.text);
    bool tapeOk = expected.tape == anything || expected.tape == result.tape;
    if (tape.cut()) {
        tapeOk = expected.tape == anything
                 || (expected.tape.size() > tapeTextLimit && expected.tape == quoted(report.cells.join(QString())));
        result.tape += QStringLiteral(" nastro_tagliato=") + QString::number(tape.length);
    }
    const bool outcomeOk = expected.outcome ? report.outcome == *expected.outcome
                                            : report.outcome == RunEnd::Finished || report.outcome == RunEnd::EmptyState;
    result.passed = outcomeOk && tapeOk;
    return result;
}

QString caseLine(const CaseResult &result)
{
    if (result.passed)
        return QStringLiteral("ok ") + caseName(result.expected) + u' ' + gotText(result);
    return QStringLiteral("ERRATO ") + caseName(result.expected) + QStringLiteral(" atteso ")
           + expectedText(result.expected) + QStringLiteral(", ottenuto ") + gotText(result);
}

int MachineGrade::passed() const
{
    return int(std::count_if(results.begin(), results.end(), [](const CaseResult &r) { return r.passed; }));
}

QString summaryLine(const MachineGrade &grade)
{
    return QString::number(grade.passed()) + QStringLiteral(" di ") + QString::number(grade.cases)
           + QStringLiteral(" casi corretti");
}

QStringList scoreTable(const QList<MachineGrade> &grades)
{
    qsizetype width = 0;
    for (const MachineGrade &grade : grades)
        width = std::max(width, quoted(grade.program).size());
    QStringList table{QStringLiteral("Riepilogo:")};
    for (const MachineGrade &grade : grades) {
        QString row = QStringLiteral("  ") + quoted(grade.program).leftJustified(width) + QStringLiteral("  ")
                      + QString::number(grade.passed()) + QStringLiteral(" di ") + QString::number(grade.cases);
        if (!grade.unreadable.isEmpty())
            row += QStringLiteral(" (programma non leggibile)");
        table << row;
    }
    return table;
}

QByteArray junitXml(const QList<MachineGrade> &grades)
{
    int tests = 0;
    int failures = 0;
    int errors = 0;
    for (const MachineGrade &grade : grades) {
        tests += grade.cases;
        if (grade.unreadable.isEmpty())
            failures += grade.cases - grade.passed();
        else
            errors += grade.cases;
    }

    QByteArray xml;
    QXmlStreamWriter out(&xml);
    out.setAutoFormatting(true);
    out.writeStartDocument();
    out.writeStartElement(QStringLiteral("testsuites"));
    out.writeAttribute(QStringLiteral("name"), QStringLiteral("zelvo-run"));
    out.writeAttribute(QStringLiteral("tests"), QString::number(tests));
    out.writeAttribute(QStringLiteral("failures"), QString::number(failures));
    out.writeAttribute(QStringLiteral("errors"), QString::number(errors));
    for (const MachineGrade &grade : grades) {
        const QString machine = quoted(grade.program);
        const bool readable = grade.unreadable.isEmpty();
        out.writeStartElement(QStringLiteral("testsuite"));
        out.writeAttribute(QStringLiteral("name"), machine);
        out.writeAttribute(QStringLiteral("tests"), QString::number(grade.cases));
        out.writeAttribute(QStringLiteral("failures"), QString::number(readable ? grade.cases - grade.passed() : 0));
        out.writeAttribute(QStringLiteral("errors"), QString::number(readable ? 0 : grade.cases));
        out.writeAttribute(QStringLiteral("skipped"), QStringLiteral("0"));
        for (const CaseResult &result : grade.results) {
            out.writeStartElement(QStringLiteral("testcase"));
            out.writeAttribute(QStringLiteral("classname"), machine);
            out.writeAttribute(QStringLiteral("name"), caseName(result.expected));
            if (!readable) {
                out.writeStartElement(QStringLiteral("error"));
                out.writeAttribute(QStringLiteral("message"), grade.unreadable);
                out.writeEndElement();
            } else if (!result.passed) {
                out.writeStartElement(QStringLiteral("failure"));
                out.writeAttribute(QStringLiteral("type"), QStringLiteral("ERRATO"));
                out.writeAttribute(QStringLiteral("message"), QStringLiteral("atteso ") + expectedText(result.expected)
                                                                  + QStringLiteral(", ottenuto ") + gotText(result));
                out.writeEndElement();
            }
            out.writeEndElement();
        }
        out.writeEndElement();
    }
    out.writeEndElement();
    out.writeEndDocument();
    return xml;
}

} // namespace zelvo::run
