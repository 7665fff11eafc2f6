/*
 * Turns the verdicts of graded machines into report text: a summary line for one machine, an
 * aligned score table for several, and a JUnit XML document. All three take the score from
 * MachineGrade::passed, which counts results, so they always agree on it. A machine whose program
 * could not be read is reported whole: a note in the table, and errors rather than failures in the
 * XML.
 */
#include "grading.h"

#include <QXmlStreamWriter>

#include <algorithm>

namespace zelvo::run {

using grading::caseName;
using grading::expectedText;
using grading::gotText;

int MachineGrade::passed() const
{
    // Only the results are counted, not cases, so the score is right only while results holds one
    // entry a case.
    return int(std::count_if(results.begin(), results.end(), [](const CaseResult &r) { return r.passed; }));
}

QString summaryLine(const MachineGrade &grade)
{
    return QString::number(grade.passed()) + QStringLiteral(" di ") + QString::number(grade.cases)
           + QStringLiteral(" casi corretti");
}

QStringList scoreTable(const QList<MachineGrade> &grades)
{
    // The widest quoted name sets the column, so that scores line up: with quoted names of 5 and 8
    // characters, width is 8 and the shorter is padded with 3 spaces.
    qsizetype width = 0;
    for (const MachineGrade &grade : grades)
        width = std::max(width, quoted(grade.program).size());
    QStringList table{QStringLiteral("Riepilogo:")};
    for (const MachineGrade &grade : grades) {
        QString row = QStringLiteral("  ") + quoted(grade.program).leftJustified(width) + QStringLiteral("  ")
                      + QString::number(grade.passed()) + QStringLiteral(" di ") + QString::number(grade.cases);
        // The score of an unreadable machine is still printed before the note.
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
    // A readable machine adds its wrong cases to failures, and an unreadable one adds all its
    // cases to errors. With 5 cases and 3 passed, failures grows by 2; if unreadable, errors grows
    // by 5 and failures by 0.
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
        // These are the same counts as the totals, so the suites sum to the testsuites attributes.
        out.writeAttribute(QStringLiteral("failures"), QString::number(readable ? grade.cases - grade.passed() : 0));
        out.writeAttribute(QStringLiteral("errors"), QString::number(readable ? 0 : grade.cases));
        out.writeAttribute(QStringLiteral("skipped"), QStringLiteral("0"));
        for (const CaseResult &result : grade.results) {
            out.writeStartElement(QStringLiteral("testcase"));
            out.writeAttribute(QStringLiteral("classname"), machine);
            out.writeAttribute(QStringLiteral("name"), caseName(result.expected));
            // Unreadability is checked first: every case of such a machine is an error, whatever
            // its result says.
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
