// The cases a machine is graded against, and how one case is judged: one
// code for zelvo-run --cases and for the Prove window.
#pragma once

#include "machine/runoutcome.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace zelvo::grading {

// One test case of a cases file: a line of three fields separated by a tab.
struct Case {
    int line = 0;     // its line in the file, from 1; 0 for a case not read from a file
    QString input;    // written from the head as EDIT writes it, on a tape erased with the blank
    std::optional<RunEnd> outcome; // Finished ("FINITO") or EmptyState ("STATO VUOTO"); none for "*", either
    QString tape;     // the tape as the result line prints it (nastro=...), or "*" for any

    friend bool operator==(const Case &, const Case &) = default;
};

// The word of any outcome, and of any tape, in a cases file.
inline const QString anything = QStringLiteral("*");

// A cases file read: its cases, or the first malformed line and why.
struct CasesFile {
    QList<Case> cases;
    int badLine = 0;  // 0 when every line is well formed
    QString why;      // what is wrong with that line
};

// Blank lines and lines starting with "#" are skipped; a line may end with
// CR LF.
CasesFile parseCases(const QString &text);

// Why a case cannot be written as a line of a cases file (a field holds a
// tab or a line feed, the input starts with "#", the tape is empty or ends
// with a carriage return); empty when it can.
QString caseProblem(const Case &c);

// The text of a cases file holding the cases, a line each ended by LF,
// after a comment line that says what the columns are; parseCases reads it
// back as the same cases. Empty, with why set, when a case cannot be written.
QString casesText(const QList<Case> &cases, QString *why = nullptr);

// The word of an outcome in a graded case, and the outcome a cases file
// names by a word, if it is one a case may expect.
QString caseWord(RunEnd end);
std::optional<RunEnd> expectable(const QString &word);
// The words a case's expected outcome may be, "*" last.
QStringList expectableWords();

// What one case gave.
struct CaseResult {
    Case expected;
    std::optional<RunEnd> outcome; // how its run ended; none when the machine could not run
    QString tape;     // as the result line prints it
    qint64 steps = 0; // steps the run took
    bool passed = false;
};

// The verdict on a case whose run ended with outcome and left cells (the
// stretch of the tape that is not blank, grading/fieldtext.h) after steps.
CaseResult judge(const Case &expected, RunEnd outcome, const QStringList &cells, qint64 steps = 0);

// A case that could not run at all.
CaseResult notRun(const Case &expected);

// "riga 3: ingresso=..." (the line is left out for a case not read from a file).
QString caseName(const Case &c);
// "esito=FINITO nastro=..." expected, and as got.
QString expectedText(const Case &c);
QString gotText(const CaseResult &r);

// "ok riga 3: ..." or "ERRATO riga 3: ... atteso ..., ottenuto ...".
QString caseLine(const CaseResult &result);

// The first thing a failed case got wrong, in a line: the outcome, or the
// first character where the tapes differ (counted in the tapes as the cases
// file writes them) with the two tapes from a little before it. Empty for a
// case that passed.
QString firstDifference(const CaseResult &result);

} // namespace zelvo::grading
