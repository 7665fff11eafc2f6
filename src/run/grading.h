#pragma once

#include "grading/cases.h"
#include "output.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace zelvo::run {

// The cases and their verdicts are the core's (grading/cases.h).
using grading::Case;
using grading::CaseResult;
using grading::CasesFile;
using grading::caseLine;
using grading::parseCases;

// The results of one machine.
struct MachineGrade {
    QString program;      // the program file as given
    QString unreadable;   // why the program could not be read; empty when it was
    int cases = 0;        // cases in the file
    QList<CaseResult> results; // one a case; all failed when the program could not be read

    int passed() const;
};

// "N di M casi corretti".
QString summaryLine(const MachineGrade &grade);

// The final table of several machines: a heading, then machine and score.
QStringList scoreTable(const QList<MachineGrade> &grades);

// JUnit XML: one test suite per machine, one test case per case; a wrong
// case is a failure, every case of a machine that could not be read an error.
QByteArray junitXml(const QList<MachineGrade> &grades);

} // namespace zelvo::run
