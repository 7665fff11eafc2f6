// Morphett's text format: one rule a line, "state read write move next",
// split on whitespace, an optional sixth token "!" (a breakpoint), comments
// after ";". "*" is the wildcard and "_" the blank; a state whose name
// begins with "halt" ends the run after its transition's move.

#include "formats/tablerules.h"
#include "formats/translation.h"

#include <QHash>

#include <algorithm>
#include <map>

namespace zelvo::formats {

namespace {

const QString wildcard = QStringLiteral("*");
const QString blankSymbol = QStringLiteral("_");
const QString tapeMark = QStringLiteral("$INITIAL_TAPE");

struct Line {
    int number = 0;
    QString state, read, write, next;
    Move move = Move::Other;
};

// The line's words, as a split on runs of ASCII white space (the regular
// expression \s+) gives them, without a regular expression's cost on each
// of a large file's lines.
QStringList words(const QString &line)
{
    const auto blank = [](QChar c) {
        return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
    };
    QStringList result;
    qsizetype start = -1;
    for (qsizetype i = 0; i <= line.size(); ++i) {
        const bool space = i == line.size() || blank(line[i]);
        if (space && start >= 0) {
            result << line.mid(start, i - start);
            start = -1;
        } else if (!space && start < 0) {
            start = i;
        }
    }
    return result;
}

bool isHalt(const QString &state)
{
    return state.startsWith(QStringLiteral("halt"), Qt::CaseInsensitive);
}

// The input a comment gives: "$INITIAL_TAPE" anywhere in it, an optional
// colon, then the rest of the line, as the simulator finds it in a comment
// such as "; load a tape first. $INITIAL_TAPE: 110 101".
std::optional<QString> tapeInComment(const QString &comment)
{
    const qsizetype at = comment.indexOf(tapeMark);
    if (at < 0)
        return std::nullopt;
    QString rest = comment.mid(at + tapeMark.size());
    if (rest.startsWith(u':'))
        rest.remove(0, 1);
    return rest.trimmed();
}

} // namespace

Import readMorphett(const QString &text, const ImportOptions &options)
{
    if (text.size() > maximumFileBytes)
        return refusedImport(0, QStringLiteral("il file e' troppo grande"));
    // Split at CR LF, CR or LF.
    QStringList fileLines;
    for (qsizetype start = 0;;) {
        qsizetype end = start;
        while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        fileLines << text.mid(start, end - start);
        if (end == text.size())
            break;
        start = end + (text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n' ? 2 : 1);
    }

    std::vector<Line> rules;
    std::map<std::pair<QString, QString>, std::size_t> byKey;  // (state, read) -> rule
    QStringList ruleStates;                                   // states with rules, in file order
    QSet<QString> hasRules;
    qsizetype runningRules = 0;  // rules of states that are not halt states
    std::optional<QString> fileInput;
    for (qsizetype i = 0; i < fileLines.size(); ++i) {
        const int number = int(i + 1);
        QString content = fileLines[i];
        const qsizetype semicolon = content.indexOf(u';');
        if (semicolon >= 0) {
            if (!fileInput)
                fileInput = tapeInComment(content.mid(semicolon + 1));
            content.truncate(semicolon);
        }
        const QStringList tokens = words(content);
        if (tokens.isEmpty())
            continue;
        if (tokens.size() < 5 || tokens.size() > 6)
            return refusedImport(number, QStringLiteral("una regola ha cinque parti (stato, simbolo letto, simbolo scritto, mossa, "
                                                 "nuovo stato) e un '!' facoltativo; qui ce ne sono %1").arg(tokens.size()));
        if (tokens.size() == 6 && tokens[5] != QStringLiteral("!"))
            return refusedImport(number, QStringLiteral("la sesta parte puo' essere solo '!', non %1").arg(quoted(tokens[5])));
        if (tokens[1].size() != 1)
            return refusedImport(number, QStringLiteral("il simbolo letto %1 deve essere un solo carattere").arg(quoted(tokens[1])));
        if (tokens[2].size() != 1)
            return refusedImport(number, QStringLiteral("il simbolo scritto %1 deve essere un solo carattere").arg(quoted(tokens[2])));
        Line rule{number, tokens[0], tokens[1], tokens[2], tokens[4], Move::Other};
        const QString move = tokens[3].toLower();
        if (move == QStringLiteral("l"))
            rule.move = Move::Left;
        else if (move == QStringLiteral("r"))
            rule.move = Move::Right;
        else if (move != wildcard)
            return refusedImport(number, QStringLiteral("la mossa %1 non e' l, r o *").arg(quoted(tokens[3])));
        // A later rule for the same state and symbol replaces the earlier.
        const auto key = std::make_pair(rule.state, rule.read);
        if (const auto found = byKey.find(key); found != byKey.end()) {
            rules[found->second] = rule;
        } else {
            byKey.emplace(key, rules.size());
            rules.push_back(rule);
            if (!hasRules.contains(rule.state)) {
                hasRules.insert(rule.state);
                ruleStates << rule.state;
            }
            // Each of these makes at least one rule of the table (a
            // wildcard one, many): past the limit no table can hold them.
            if (!isHalt(rule.state) && ++runningRules > maximumSourceRules)
                return refusedImport(number, tooMany(maximumSourceRules, QStringLiteral("regole")));
        }
    }

    SourceMachine machine;
    machine.format = Format::Morphett;
    machine.origin = options.origin;
    machine.blank = blankSymbol;
    machine.start = options.startState.isEmpty() ? QStringLiteral("0") : options.startState;

    // The input: its first "*" marks the head, spaces are blanks.
    const QString input = options.input.value_or(fileInput.value_or(QString()));
    const qsizetype mark = input.indexOf(u'*');
    const QString cells = mark < 0 ? input : input.left(mark) + input.mid(mark + 1);
    if (cells.size() > maximumInputCells)
        return refusedImport(0, inputTooLong());
    for (QChar c : cells)
        machine.tape << (c == u' ' ? blankSymbol : QString(c));
    machine.head = mark < 0 ? 0 : mark;
    while (machine.tape.size() <= machine.head)
        machine.tape << blankSymbol;

    // States and symbols, in the order they appear.
    QStringList states{machine.start};
    QSet<QString> seenStates{machine.start};
    QSet<QString> seenSymbols{blankSymbol};
    machine.symbols << blankSymbol;
    auto addSymbol = [&](const QString &s) {
        if (s != wildcard && !seenSymbols.contains(s)) {
            seenSymbols.insert(s);
            machine.symbols << s;
        }
    };
    for (const Line &rule : rules) {
        // The rules of a halt state never run: what they name cannot occur.
        if (isHalt(rule.state))
            continue;
        for (const QString &s : {rule.state, rule.next}) {
            if (s != wildcard && !seenStates.contains(s)) {
                seenStates.insert(s);
                states << s;
            }
        }
        addSymbol(rule.read);
        addSymbol(rule.write);
    }
    for (const QString &cell : machine.tape) {
        // A "*" on the tape is a symbol like any other: only a wildcard
        // rule reads it, and only a wildcard write keeps it.
        if (!seenSymbols.contains(cell)) {
            seenSymbols.insert(cell);
            machine.symbols << cell;
        }
    }
    for (const QString &s : states) {
        if (isHalt(s))
            machine.halting.insert(s);
    }

    // Wildcards expanded: for every state that runs and every symbol, the
    // rule the simulator's lookup finds first, (state, symbol), (state, *),
    // (*, symbol), (*, *). The plain rules come in the order of the rules
    // that gave them.
    struct Expanded {
        std::size_t rule;
        qsizetype state, symbol;
        Transition transition;
    };
    // Only the symbols some rule can read are looked up: a state with a
    // wildcard rule reads them all, and each of those makes a plain rule,
    // so the work stops with the count below however large the file.
    QSet<QString> starReads;                   // x of the rules (*, x)
    QHash<QString, QSet<QString>> stateReads;  // state -> x of its rules (state, x)
    for (const Line &rule : rules) {
        if (rule.state == wildcard)
            starReads.insert(rule.read);
        else
            stateReads[rule.state].insert(rule.read);
    }
    QHash<QString, qsizetype> symbolIndex;
    for (qsizetype yi = 0; yi < machine.symbols.size(); ++yi)
        symbolIndex.insert(machine.symbols[yi], yi);
    std::vector<Expanded> expanded;
    for (qsizetype si = 0; si < states.size(); ++si) {
        const QString &state = states[si];
        if (machine.halting.contains(state))
            continue;
        const QSet<QString> own = stateReads.value(state);
        const bool readsAll = starReads.contains(wildcard) || own.contains(wildcard);
        QList<qsizetype> candidates;
        if (readsAll) {
            for (qsizetype yi = 0; yi < machine.symbols.size(); ++yi)
                candidates << yi;
        } else {
            for (const QSet<QString> &reads : {own, starReads}) {
                for (const QString &read : reads)
                    candidates << symbolIndex.value(read);
            }
            std::sort(candidates.begin(), candidates.end());
            candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
        }
        for (qsizetype yi : candidates) {
            const QString &symbol = machine.symbols[yi];
            for (const auto &key : {std::make_pair(state, symbol), std::make_pair(state, wildcard),
                                    std::make_pair(wildcard, symbol), std::make_pair(wildcard, wildcard)}) {
                const auto found = byKey.find(key);
                if (found == byKey.end())
                    continue;
                const Line &rule = rules[found->second];
                Transition t{state, symbol, rule.write == wildcard ? symbol : rule.write, rule.move,
                             rule.next == wildcard ? state : rule.next};
                expanded.push_back({found->second, si, yi, t});
                break;
            }
            // Every plain rule made counts: stop as soon as the table is
            // sure to overflow, so that a huge file is refused quickly.
            if (expanded.size() > std::size_t(maximumRules) * 4)
                return refusedImport(0, QStringLiteral("la macchina tradotta ha piu' di %1 regole, e la tabella ne contiene al massimo %2")
                                     .arg(maximumRules * 4).arg(maximumRules));
        }
    }
    std::stable_sort(expanded.begin(), expanded.end(), [](const Expanded &a, const Expanded &b) {
        return std::tie(a.rule, a.state, a.symbol) < std::tie(b.rule, b.state, b.symbol);
    });
    for (const Expanded &e : expanded)
        machine.transitions.push_back(e.transition);
    Import result = translate(machine);
    result.ruleStates = ruleStates;
    return result;
}

namespace {

bool hasSpace(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
}

} // namespace

Export writeMorphett(const ExportSource &source)
{
    TableRules table = cutTable(source.table);
    if (table.error)
        return refusedExport(table.error->line, table.error->reason);
    const TapeStretch stretch = tapeStretch(source);
    Export result;

    // Symbols are one character; the symbol that fills the tape becomes the
    // blank "_", and "*", ";", "_" and blanks, which mean something else to
    // the other simulator, become free characters.
    QSet<QString> symbols;
    for (const TableRule &rule : table.rules) {
        for (const QString &s : {rule.legge, rule.scrive}) {
            if (s.size() != 1 && s != stretch.fill)
                return refusedExport(rule.line, QStringLiteral("il simbolo %1 non e' di un solo carattere, come il formato "
                                                              "di Morphett vuole").arg(quoted(s)));
            symbols.insert(s);
        }
    }
    for (qsizetype i = 0; i < stretch.cells.size(); ++i) {
        const QString &s = stretch.cells[i];
        if (s.size() != 1 && s != stretch.fill)
            return refusedExport(0, QStringLiteral("la cella %1 del nastro contiene %2, non un solo carattere")
                                       .arg(stretch.firstCell + i).arg(quoted(s)));
        symbols.insert(s);
    }
    QHash<QString, QString> symbolName;
    QSet<QString> used;
    auto special = [](const QString &s) {
        return s == wildcard || s == QStringLiteral(";") || s == blankSymbol || hasSpace(s);
    };
    symbolName.insert(stretch.fill, blankSymbol);
    used.insert(blankSymbol);
    for (const QString &s : symbols) {
        if (s != stretch.fill && !special(s))
            used.insert(s);
    }
    QStringList sortedSymbols(symbols.begin(), symbols.end());
    sortedSymbols.sort();
    for (const QString &s : sortedSymbols) {
        if (s == stretch.fill)
            continue;
        if (!special(s)) {
            symbolName.insert(s, s);
            continue;
        }
        const QString name = freeSymbol(stretch.fill.size() == 1 ? stretch.fill : QString(),
                                        [&](const QString &n) { return used.contains(n) || special(n); });
        if (name.isEmpty())
            return refusedExport(0, QStringLiteral("non resta un carattere libero per il simbolo %1").arg(quoted(s)));
        used.insert(name);
        symbolName.insert(s, name);
        result.renamings << QStringLiteral("simbolo %1 -> %2").arg(quoted(s), quoted(name));
    }
    if (stretch.fill != blankSymbol)
        result.renamings << QStringLiteral("simbolo %1 -> '_' (riempie il nastro: e' il bianco)").arg(quoted(stretch.fill));
    auto sym = [&](const QString &s) { return symbolName.value(s, s); };

    // States: the start state becomes "0"; names with blanks or ";", the
    // wildcard, and names that would halt become others. A state named as a
    // halt state ("halt..."), that only writes back and stops for every
    // symbol the machine knows, and that a rule enters, is what reading a
    // halt state made: it is a halt state again, and reading the file back
    // makes its rules again. Every other state keeps its stop rules as lines
    // of its own, under its own name and with the step they take here: the
    // start state, states no rule enters, states that stop on some symbols
    // only (on the others no rule matches, which the program tells apart
    // from a stop and the other simulator does not), and states of other
    // names, which reading back would otherwise rename.
    QSet<QString> enteredHalts;
    for (const TableRule &rule : table.rules) {
        if (!rule.stop() && isHalt(rule.S2))
            enteredHalts.insert(rule.S2);
    }
    QSet<QString> halts = haltStates(table) & enteredHalts;
    halts.remove(source.state);
    for (bool changed = true; changed;) {
        changed = false;
        QSet<QString> known{stretch.fill};
        for (const QString &cell : stretch.cells)
            known.insert(cell);
        QHash<QString, QSet<QString>> stopsOn;
        for (const TableRule &rule : table.rules) {
            if (halts.contains(rule.S1)) {
                stopsOn[rule.S1].insert(rule.legge);
            } else {
                known.insert(rule.legge);
                known.insert(rule.scrive);
            }
        }
        for (auto h = halts.begin(); h != halts.end();) {
            if (stopsOn.value(*h) != known) {
                h = halts.erase(h);
                changed = true;
            } else {
                ++h;
            }
        }
    }
    QStringList states{source.state};
    for (const TableRule &rule : table.rules) {
        if (!states.contains(rule.S1))
            states << rule.S1;
        if (!rule.stop() && !states.contains(rule.S2))
            states << rule.S2;
    }
    QSet<QString> taken{QStringLiteral("0")};
    QHash<QString, QString> stateName;
    auto fits = [&](const QString &s) {
        return !s.isEmpty() && s != wildcard && !hasSpace(s) && !s.contains(u';') && !isHalt(s);
    };
    for (const QString &s : states) {
        if (s != source.state && (halts.contains(s) ? !hasSpace(s) && !s.contains(u';') : fits(s)))
            taken.insert(s);
    }
    stateName.insert(source.state, QStringLiteral("0"));
    if (source.state != QStringLiteral("0"))
        result.renamings << QStringLiteral("stato %1 -> '0' (stato iniziale)").arg(quoted(source.state));
    for (const QString &s : states) {
        if (s == source.state)
            continue;
        const bool halt = halts.contains(s);
        if (taken.contains(s) && s != QStringLiteral("0")) {
            stateName.insert(s, s);
            continue;
        }
        QString clean = s;
        for (QChar &c : clean) {
            if (c.isSpace() || c == u';')
                c = u'_';
        }
        if (!halt && (clean.isEmpty() || clean == wildcard || isHalt(clean)))
            clean = u'q' + clean;
        const QString name = uniqueName(clean, [&](const QString &n) { return taken.contains(n); });
        taken.insert(name);
        stateName.insert(s, name);
        result.renamings << QStringLiteral("stato %1 -> %2").arg(quoted(s), quoted(name));
    }
    const QString stopState = uniqueName(QStringLiteral("halt"), [&](const QString &n) { return taken.contains(n); });

    QStringList lines;
    lines << QStringLiteral("; Macchina di Turing di Zelvo Pro%1, nel formato di Morphett.")
                 .arg(source.origin.isEmpty() ? QString() : QStringLiteral(": ") + source.origin);
    QString input;
    for (qsizetype i = 0; i < stretch.cells.size(); ++i) {
        if (i == stretch.head)
            input += u'*';
        input += sym(stretch.cells[i]);
    }
    lines << QStringLiteral("; ") + tapeMark + QStringLiteral(": ") + input;
    for (const QString &r : result.renamings)
        lines << QStringLiteral("; rinominato: ") + r;
    for (const TableRule &rule : table.rules) {
        if (halts.contains(rule.S1))
            continue;
        QString move = QStringLiteral("*");
        QString next = stopState;
        if (!rule.stop()) {
            move = rule.move == Move::Right ? QStringLiteral("r") : rule.move == Move::Left ? QStringLiteral("l") : wildcard;
            next = stateName.value(rule.S2);
        }
        lines << QStringList{stateName.value(rule.S1), sym(rule.legge), sym(rule.scrive), move, next}.join(u' ');
    }
    result.bytes = (lines.join(u'\n') + u'\n').toUtf8();
    return result;
}

} // namespace zelvo::formats
