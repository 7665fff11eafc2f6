#pragma once

// What the fuzz targets of the readers check on every machine they accept:
// the table is one the program runs and saves, within 255 rules, the tape
// holds one storable symbol a cell with the head on it, and the machine
// runs from state "1" without failing while its head stays on the tape.

#include "harness.h"

#include "files/ansitext.h"
#include "formats/formats.h"
#include "formats/tablerules.h"

namespace zelvo::fuzz {

// The rule lines of a translated table: everything above the line "fine".
inline QStringList ruleLines(const QString &table)
{
    const QStringList lines = table.split(QStringLiteral("\r\n"));
    return lines.mid(0, lines.indexOf(QStringLiteral("fine")));
}

inline void checkImport(const formats::Import &import)
{
    if (!import.ok()) {
        if (import.error->reason.isEmpty() || !import.table.isEmpty())
            broken("a refusal without its reason, or with a table");
        return;
    }
    const formats::TableRules rules = formats::cutTable(import.table);
    if (rules.error || import.rules > 255 || int(rules.rules.size()) != import.rules)
        broken("the translated table does not parse into its rules");
    if (!encodeAnsi(import.table))
        broken("the translated table cannot be saved");
    if (import.tape.isEmpty() || import.head < 0 || import.head >= import.tape.size())
        broken("the head is not on the input");
    for (const QString &cell : import.tape + QStringList{import.blank}) {
        if (cell.size() != 1 || cell == QStringLiteral(",") || !encodeAnsi(cell))
            broken("a cell that the tape file cannot hold");
    }

    // A short run: the translated machine starts in "1" on its input.
    Form1 form = freshWindow();
    form.Text2 = import.table;
    form.Text6 = QStringLiteral("1");
    form.tape.fill(import.blank);
    const qint64 head = form.head();
    if (import.tape.size() < 4000) {
        for (qsizetype i = 0; i < import.tape.size(); ++i)
            form.tape.set(head - import.head + i, import.tape[i]);
    }
    const RunOutcome run = form.runPresses(200);
    if (run.end == RunEnd::BadTable || run.end == RunEnd::EmptyTable)
        broken("the translated table does not run");
}

} // namespace zelvo::fuzz
