// The reader of cases files (zelvo-run --cases, the Prove window's "Apri
// casi…"), and the writer of "Salva casi…": a file read and written again
// reads back as the same cases, and every case judged gives a verdict that
// agrees with itself.

#include "grading/cases.h"
#include "grading/fieldtext.h"
#include "harness.h"

using namespace zelvo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(fuzz::bytesOf(data, size));
    const grading::CasesFile read = grading::parseCases(text);
    if (read.badLine != 0) {
        if (!read.cases.isEmpty() || read.why.isEmpty())
            fuzz::broken("a malformed line left cases behind or gave no reason");
        return 0;
    }
    QString why;
    const QString written = grading::casesText(read.cases, &why);
    if (written.isEmpty())
        fuzz::broken("a case read from a file cannot be written back");
    const grading::CasesFile again = grading::parseCases(written);
    if (again.badLine != 0 || again.cases.size() != read.cases.size())
        fuzz::broken("the cases written do not read back");
    for (qsizetype i = 0; i < read.cases.size(); ++i) {
        grading::Case a = read.cases[i];
        grading::Case b = again.cases[i];
        a.line = b.line = 0;
        if (a != b)
            fuzz::broken("a case written reads back as another");
        // The input's characters as the tape's cells: a case that expects
        // what it got passes, and one that expects another tape fails.
        QStringList cells;
        for (const QChar c : a.input)
            cells.append(QString(c));
        const grading::CaseResult judged = grading::judge(a, RunEnd::Finished, cells);
        grading::Case exact = a;
        exact.outcome = RunEnd::Finished;
        exact.tape = judged.tape;
        if (!grading::judge(exact, RunEnd::Finished, cells).passed)
            fuzz::broken("a case that expects what it got fails");
        if (judged.passed != grading::firstDifference(judged).isEmpty())
            fuzz::broken("a verdict and its first difference disagree");
    }
    return 0;
}
