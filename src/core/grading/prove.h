// The Prove window's model: the cases, the verdicts of their last run and
// the run of "Esegui tutte" under way.
#pragma once

#include "grading/cases.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace zelvo {

namespace grading {
class CaseBatch;
}

// What opening or saving a cases file did.
struct CasesOutcome {
    bool ok = false;
    QString message;  // what the Prove window says about it
};

class Prove {
public:
    // A case and what its last run gave: no result until it runs again
    // after the case was changed.
    struct Row {
        grading::Case expected;
        std::optional<grading::CaseResult> result;
    };

    Prove();
    ~Prove();
    // A copy of the machine holds the same cases but runs none of them.
    Prove(const Prove &other);
    Prove &operator=(const Prove &other);

    QList<Row> rows;
    QString path;              // the cases file last opened or saved; empty: none
    QString message;           // the window's information line
    bool shown = false;        // the window is open
    quint64 revision = 0;      // counts the changes of rows, path and message, for the window

    bool running() const { return batch != nullptr; }
    qsizetype done = 0;        // cases of the run under way that have their result
    std::unique_ptr<grading::CaseBatch> batch; // the run of "Esegui tutte" under way, if any

    // "N di M casi corretti" of the rows that have a result.
    QString summary() const;

    // The list edited: a case added at the end, changed (its last verdict
    // goes; a case changed to itself keeps it), removed. False for a row
    // that is not there.
    void addCase(const grading::Case &c);
    bool setCase(int row, const grading::Case &c);
    bool removeCase(int row);

    // The cases of the file at path replace the list; the cases written to
    // path. The message says what was done, or why not.
    CasesOutcome openCases(const QString &path);
    CasesOutcome saveCases(const QString &path);

    // The cases to run, their last verdicts gone, and the line while they run.
    QList<grading::Case> startRun();
    // The results the batch has ready into the rows; false once the run is
    // over (the batch gone and the summary, or why it stopped, said).
    bool collect();
};

// The cases file that goes with a program file: somma.casi beside somma.pro.
QString casesFileFor(const QString &programPath);

// What putting a case on the tape did.
struct PutCaseOutcome {
    bool done = false;   // false: refused (a run goes on, no such case)
    qint64 cells = 0;    // cells the input was written into
    qint64 dropped = 0;  // characters that would have landed past the tape's end
};

} // namespace zelvo
