#pragma once

#include "output.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace zelvo::run {

// One test case of a cases file: a line of three fields separated by a tab.
struct Case {
    int line = 0;     // its line in the file, from 1
    QString input;    // written from the head as --input writes it
    std::optional<RunEnd> outcome; // Finished ("FINITO") or EmptyState ("STATO VUOTO"); none for "*", either
    QString tape;     // the tape as the result line prints it (nastro=...), or "*" for any
};

// A cases file read: its cases, or the first malformed line and why.
struct CasesFile {
    QList<Case> cases;
    int badLine = 0;  // 0 when every line is well formed
    QString why;      // what is wrong with that line
};

// Blank lines and lines starting with "#" are skipped; a line may end with
// CR LF.
CasesFile parseCases(const QString &text);

// What one case gave.
struct CaseResult {
    Case expected;
    std::optional<RunEnd> outcome; // how its run ended; none when the program could not be read
    QString tape;     // as the result line prints it
    bool passed = false;
};

CaseResult judge(const Case &expected, const Report &report);

// "ok riga 3: ..." or "ERRATO riga 3: ... atteso ..., ottenuto ...".
QString caseLine(const CaseResult &result);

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
