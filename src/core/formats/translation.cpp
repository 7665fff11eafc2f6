#include "formats/translation.h"

#include "files/ansitext.h"

#include <QHash>

#include <algorithm>

namespace zelvo::formats {

QString FormatError::text() const
{
    return line > 0 ? QStringLiteral("riga %1: %2").arg(line).arg(reason) : reason;
}

bool storable(const QString &text)
{
    return encodeAnsi(text).has_value();
}

QString storableText(const QString &text)
{
    return storable(text) ? text : decodeAnsi(encodeAnsiReplacing(text));
}

namespace {

// The k-th other name of name: name', name'2, name'3 ...
QString otherName(const QString &name, int k)
{
    return k == 1 ? name + u'\'' : name + u'\'' + QString::number(k);
}

} // namespace

QString uniqueName(const QString &name, const std::function<bool(const QString &)> &taken)
{
    if (!taken(name))
        return name;
    int k = 1;
    while (taken(otherName(name, k)))
        ++k;
    return otherName(name, k);
}

DistinctNames::DistinctNames(std::function<bool(const QString &)> taken) : taken_(std::move(taken)) {}

QString DistinctNames::make(const QString &name)
{
    if (!taken_(name))
        return name;
    // The names tried before for this name are still taken: the count goes
    // on from where it stopped.
    int &k = next_[name];
    k = std::max(k, 1);
    while (taken_(otherName(name, k)))
        ++k;
    return otherName(name, k++);
}

QString freeSymbol(const QString &preferred, const std::function<bool(const QString &)> &taken)
{
    // After the preferred ones, visible ASCII characters; never "@", which
    // the table check uses to show blanks, nor the comma.
    static const QString fallback = QStringLiteral(
        "#$%&+-.:=?^~|!/<>()[]{}ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
    for (const QString &candidates : {preferred, fallback}) {
        for (QChar c : candidates) {
            const QString symbol(c);
            if (c != u',' && c != u'@' && !taken(symbol))
                return symbol;
        }
    }
    return {};
}

QString tooMany(qsizetype limit, const QString &what)
{
    return QStringLiteral("il file ha piu' di %1 %2, e la tabella contiene al massimo %3 regole")
        .arg(limit)
        .arg(what)
        .arg(maximumRules);
}

QString inputTooLong()
{
    return QStringLiteral("l'ingresso ha piu' di %1 celle, e il nastro ne ha %1").arg(maximumInputCells);
}

Import refusedImport(int line, const QString &reason)
{
    Import result;
    result.error = FormatError{line, reason};
    return result;
}

Export refusedExport(int line, const QString &reason)
{
    Export result;
    result.error = FormatError{line, reason};
    return result;
}

QString quoted(const QString &text)
{
    return u'\'' + text + u'\'';
}

namespace {

const QString stayMove = QStringLiteral("-");

bool containsFine(const QString &text)
{
    return text.contains(QStringLiteral("fine"));
}

// Why the rule table cannot hold name as a state, or empty when it can.
QString stateProblem(const QString &name)
{
    if (name.isEmpty())
        return QStringLiteral("nome vuoto");
    if (name.contains(u','))
        return QStringLiteral("la virgola separa i campi della regola");
    if (containsFine(name))
        return QStringLiteral("\"fine\" chiude la tabella");
    for (QChar c : name) {
        if (c == u'\r' || c == u'\n')
            return QStringLiteral("un a capo spezza la regola");
    }
    if (!storable(name))
        return QStringLiteral("carattere che i file del programma non possono contenere");
    return {};
}

// Why the table (and the tape) cannot hold symbol, or empty when it can.
QString symbolProblem(const QString &symbol, bool blank)
{
    if (symbol == QStringLiteral(","))
        return QStringLiteral("la virgola separa i campi della regola");
    if (symbol.size() == 1 && symbol[0].isSpace())
        return blank ? QStringLiteral("il bianco resta visibile") : QStringLiteral("un simbolo invisibile");
    if (symbol.size() == 1 && symbol[0].category() == QChar::Other_Control)
        return QStringLiteral("un carattere di controllo");
    if (!storable(symbol))
        return QStringLiteral("carattere che i file del programma non possono contenere");
    return {};
}

// A name the table can hold, made from name.
QString cleanState(const QString &name)
{
    if (name.isEmpty())
        return QStringLiteral("vuoto");
    QString clean = storableText(name);
    for (QChar &c : clean) {
        if (c == u',')
            c = u';';
        else if (c == u'\r' || c == u'\n')
            c = u' ';
    }
    clean.replace(QStringLiteral("fine"), QStringLiteral("Fine"));
    return clean;
}

// The table's text for a transition's move: a move that leaves the head
// where it is is written "-".
QString tableMove(Move move)
{
    return move == Move::Other ? stayMove : moveText(move);
}

} // namespace

Import translate(const SourceMachine &machine)
{
    // The rules the table would get, counted before any is written: the
    // transitions, and the halt rules of each state entered with a move.
    QSet<QString> haltingEntered;
    for (const Transition &t : machine.transitions) {
        if (machine.halting.contains(t.next) && t.move != Move::Other)
            haltingEntered.insert(t.next);
    }
    if (machine.halting.contains(machine.start))
        haltingEntered.insert(machine.start);
    const qsizetype count = qsizetype(machine.transitions.size()) + haltingEntered.size() * machine.symbols.size();
    if (count > maximumRules) {
        return refusedImport(0, QStringLiteral("la macchina tradotta ha %1 regole, e la tabella ne contiene al massimo %2")
                                    .arg(count)
                                    .arg(maximumRules));
    }

    Import result;
    QStringList renamings = machine.renamings;
    QStringList notes = machine.notes;

    // Symbols: the ones the table cannot hold get a free visible character.
    QSet<QString> keptSymbols;
    QStringList symbolProblems;
    for (const QString &symbol : machine.symbols) {
        const QString problem = symbolProblem(symbol, symbol == machine.blank);
        symbolProblems << problem;
        if (problem.isEmpty())
            keptSymbols.insert(symbol);
    }
    QHash<QString, QString> symbolName;
    QSet<QString> usedSymbols = keptSymbols;
    for (qsizetype i = 0; i < machine.symbols.size(); ++i) {
        const QString &symbol = machine.symbols[i];
        if (symbolProblems[i].isEmpty()) {
            symbolName.insert(symbol, symbol);
            continue;
        }
        const QString name = freeSymbol(symbol == machine.blank ? QStringLiteral("_") : QString(),
                                        [&](const QString &s) { return usedSymbols.contains(s); });
        if (name.isEmpty()) {
            return refusedImport(0, QStringLiteral("non resta un carattere libero per il simbolo %1").arg(quoted(storableText(symbol))));
        }
        usedSymbols.insert(name);
        symbolName.insert(symbol, name);
        result.renamedSymbols.insert(symbol, name);
        renamings << QStringLiteral("simbolo %1 -> %2 (%3)")
                         .arg(quoted(storableText(symbol)), quoted(name), symbolProblems[i]);
    }
    auto sym = [&](const QString &symbol) { return symbolName.value(symbol, symbol); };

    // States, in the order they first appear: the start state, then the
    // transitions' own.
    QStringList states{machine.start};
    QSet<QString> seenStates{machine.start};
    for (const Transition &t : machine.transitions) {
        for (const QString &s : {t.state, t.next}) {
            if (!seenStates.contains(s)) {
                seenStates.insert(s);
                states << s;
            }
        }
    }
    // The start state becomes "1"; every other state keeps its name unless
    // the table cannot hold it or "1" is taken.
    const QString startName = QStringLiteral("1");
    QSet<QString> takenStates{startName};
    QHash<QString, QString> stateName;
    stateName.insert(machine.start, startName);
    if (machine.start != startName)
        result.renamedStates.insert(machine.start, startName);
    if (machine.start != startName)
        renamings << QStringLiteral("stato %1 -> '1' (stato iniziale)").arg(quoted(storableText(machine.start)));
    for (const QString &s : states) {
        if (s != machine.start && s != startName && stateProblem(s).isEmpty())
            takenStates.insert(s);
    }
    DistinctNames distinctStates([&](const QString &n) { return takenStates.contains(n); });
    for (const QString &s : states) {
        if (s == machine.start)
            continue;
        if (s != startName && stateProblem(s).isEmpty()) {
            stateName.insert(s, s);
            continue;
        }
        const QString reason = s == startName ? QStringLiteral("il nome 1 spetta allo stato iniziale") : stateProblem(s);
        const QString name = distinctStates.make(cleanState(s));
        takenStates.insert(name);
        stateName.insert(s, name);
        result.renamedStates.insert(s, name);
        renamings << QStringLiteral("stato %1 -> %2 (%3)").arg(quoted(storableText(s)), quoted(name), reason);
    }

    // The rules, in the reader's order; a transition into a halting state
    // stops at once when it does not move, and otherwise goes on to that
    // state, whose rules write back what they read and stop.
    QStringList lines;
    QStringList haltStates;  // entered with a move: they get the rules that stop
    bool stays = false;
    for (const Transition &t : machine.transitions) {
        const QString head = stateName[t.state] + u',' + sym(t.read) + u',' + sym(t.write) + u',';
        if (machine.halting.contains(t.next) && t.move == Move::Other) {
            lines << head + QStringLiteral("stop");
            continue;
        }
        if (machine.halting.contains(t.next) && !haltStates.contains(t.next))
            haltStates << t.next;
        stays = stays || t.move == Move::Other;
        lines << head + tableMove(t.move) + u',' + stateName[t.next];
    }
    if (machine.halting.contains(machine.start) && !haltStates.contains(machine.start))
        haltStates.prepend(machine.start);
    // The symbols in the order the rules name them, so that the same rules
    // give the same halt rules whatever order the file named them in.
    QStringList alphabet{machine.blank};
    QSet<QString> inAlphabet{machine.blank};
    auto addLetter = [&](const QString &s) {
        if (!inAlphabet.contains(s)) {
            inAlphabet.insert(s);
            alphabet << s;
        }
    };
    for (const Transition &t : machine.transitions) {
        addLetter(t.read);
        addLetter(t.write);
    }
    for (const QString &s : machine.symbols)
        addLetter(s);
    for (const QString &h : haltStates) {
        for (const QString &symbol : alphabet)
            lines << stateName[h] + u',' + sym(symbol) + u',' + sym(symbol) + QStringLiteral(",stop");
        notes << QStringLiteral("lo stato %1 ferma la macchina con un passo in piu': riscrive il simbolo che legge e si ferma")
                     .arg(quoted(stateName[h]));
    }
    if (lines.size() > maximumRules) {
        return refusedImport(0, QStringLiteral("la macchina tradotta ha %1 regole, e la tabella ne contiene al massimo %2")
                                    .arg(lines.size())
                                    .arg(maximumRules));
    }

    // Below "fine": where the machine comes from and what changed.
    QStringList comments;
    comments << QStringLiteral("Importata da %1 (%2).")
                    .arg(storableText(machine.origin.isEmpty() ? QStringLiteral("un file") : machine.origin),
                         formatTitle(machine.format));
    comments << QStringLiteral("Il bianco e' %1: il nastro oltre l'ingresso ne e' pieno.").arg(quoted(sym(machine.blank)));
    if (stays)
        comments << QStringLiteral("La mossa %1 lascia ferma la testina.").arg(quoted(stayMove));
    for (const QString &r : renamings)
        comments << QStringLiteral("Rinominato: ") + r + u'.';
    for (const QString &n : notes)
        comments << n.left(1).toUpper() + n.mid(1) + u'.';

    result.table = (lines + QStringList{QStringLiteral("fine")} + comments).join(QStringLiteral("\r\n"));
    result.rules = int(lines.size());
    for (const QString &cell : machine.tape)
        result.tape << sym(cell);
    result.head = machine.head;
    result.blank = sym(machine.blank);
    result.renamings = renamings;
    result.notes = notes;

    QString summary = QStringLiteral("Importata (%1): %2 regole").arg(formatTitle(machine.format)).arg(lines.size());
    if (!renamings.isEmpty())
        summary += QStringLiteral("; rinominati: ") + renamings.join(QStringLiteral(", "));
    if (!haltStates.isEmpty())
        summary += QStringLiteral("; fermata con un passo in piu'");
    result.summary = summary;
    return result;
}

} // namespace zelvo::formats
