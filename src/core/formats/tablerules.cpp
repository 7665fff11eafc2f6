/*
 * Reads the program's rule table and tape the way the table parser does, for the format writers
 * such as writeMorphett. cutTable cuts the table text into rules, keeps the first rule for each
 * state and symbol, and stops at the first line the parser would refuse, reporting it in error.
 * haltStates works on cutTable's result and picks the states whose every rule writes back its
 * symbol and stops. tapeStretch shrinks the tape to the stretch around the head that differs from
 * its commonest cell.
 */
#include "formats/tablerules.h"

#include "files/ansitext.h"
#include "formats/translation.h"

#include <QHash>

#include <map>

namespace zelvo::formats {

TableRules cutTable(const QString &table)
{
    TableRules result;
    const QStringList lines = splitLines(table);
    std::map<std::pair<QString, QString>, bool> seen;
    int count = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        const int number = int(i + 1);
        // Any line containing "fine" anywhere ends the table before it is counted, so that line
        // and every later one are ignored.
        if (line.contains(QStringLiteral("fine")))
            break;
        // Every line before it counts, blank ones too, so the limit is on lines rather than on
        // valid rules.
        if (++count > maximumRules) {
            result.error = FormatError{number, QStringLiteral("la tabella ha piu' di %1 regole").arg(maximumRules)};
            return result;
        }
        // The fields as the parser cuts them: four commas, the last field
        // running to the end of the line; a stop rule needs only three.
        QStringList fields;
        qsizetype start = 0;
        for (int f = 0; f < 4; ++f) {
            const qsizetype comma = line.indexOf(u',', start);
            if (comma < 0) {
                // With three commas found, the fourth field runs to the end, and start moves past
                // the end to show that no new state follows: "q,a,b,stop" gives the fields q, a, b
                // and stop.
                if (f == 3) {
                    fields << line.mid(start);
                    start = line.size() + 1;
                    break;
                }
                result.error = FormatError{number, QStringLiteral("la regola ha meno di tre virgole")};
                return result;
            }
            fields << line.mid(start, comma - start);
            start = comma + 1;
        }
        TableRule rule{number, fields[0], fields[1], fields[2], fields[3], QString(), moveOf(fields[3])};
        if (!rule.stop()) {
            // For example, "q,a,b,r" has nothing after the move, so a moving rule without a new
            // state is refused.
            if (start > line.size()) {
                result.error = FormatError{number, QStringLiteral("manca il nuovo stato, e la mossa non e' stop")};
                return result;
            }
            rule.S2 = line.mid(start);
        }
        // emplace fails on a repeated (S1, legge) pair, so only the first such rule is kept.
        if (seen.emplace(std::make_pair(rule.S1, rule.legge), true).second)
            result.rules.push_back(rule);
    }
    return result;
}

QSet<QString> haltStates(const TableRules &table)
{
    QSet<QString> writesBack, other;
    for (const TableRule &rule : table.rules) {
        if (rule.stop() && rule.legge == rule.scrive)
            writesBack.insert(rule.S1);
        else
            other.insert(rule.S1);
    }
    // A single rule that moves or writes a different symbol removes its state. For example, q with
    // the rules "q,a,a,stop" and "q,b,c,stop" is not a halt state.
    return writesBack - other;
}

TapeStretch tapeStretch(const ExportSource &source)
{
    TapeStretch stretch;
    QHash<QString, qsizetype> counts;
    for (const QString &cell : source.tape)
        ++counts[cell];
    qsizetype best = -1;
    for (const QString &cell : source.tape) {
        // The first of the commonest, so that the choice does not depend on
        // the hash's order.
        if (counts[cell] > best) {
            best = counts[cell];
            stretch.fill = cell;
        }
    }
    const qsizetype size = qsizetype(source.tape.size());
    // Starting at the head keeps it inside the stretch even when it sits on a fill cell.
    qsizetype first = source.head, last = source.head;
    for (qsizetype i = 0; i < size; ++i) {
        if (source.tape[std::size_t(i)] != stretch.fill) {
            first = std::min(first, i);
            last = std::max(last, i);
        }
    }
    if (source.head >= 0 && source.head < size) {
        for (qsizetype i = first; i <= last; ++i)
            stretch.cells << source.tape[std::size_t(i)];
        stretch.head = source.head - first;
    } else {
        stretch.cells = {stretch.fill};
    }
    stretch.firstCell = source.firstCell + first;
    return stretch;
}

} // namespace zelvo::formats
