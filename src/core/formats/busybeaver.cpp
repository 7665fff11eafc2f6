// The busy-beaver notation, as machine enthusiasts share a machine in one
// line: "1RB1LB_1LA1RZ". The states are the groups between "_", A first;
// each group holds, for each symbol read (0, 1, ...), three characters: the
// digit written, the move L or R, and the next state, a letter of the
// machine's states, or Z (when no state has that letter) or "-" to halt.
// "---" is a transition the machine does not have. The machine starts in A
// on a tape of 0.

#include "formats/tablerules.h"
#include "formats/translation.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <map>

namespace zelvo::formats {

namespace {

constexpr int maximumStates = 26;
constexpr int maximumSymbols = 10;
const QString haltLetter = QStringLiteral("Z");
const QString blankSymbol = QStringLiteral("0");
// The halting state's name in the table, out of the states' numbers.
const QString haltName = QStringLiteral("Z");

QString letter(int state)
{
    return QString(QChar(u'A' + state));
}

} // namespace

Import readBusyBeaver(const QByteArray &bytes, const ImportOptions &options)
{
    if (bytes.size() > maximumFileBytes)
        return refusedImport(0, QStringLiteral("il file e' troppo grande"));
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    const QStringList lines = QString::fromUtf8(bytes).split(lineBreak);
    QString text;
    int line = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].trimmed().isEmpty())
            continue;
        if (line != 0)
            return refusedImport(int(i + 1), QStringLiteral("la notazione busy beaver e' una sola riga"));
        line = int(i + 1);
        text = lines[i].trimmed();
    }
    if (line == 0)
        return refusedImport(0, QStringLiteral("non c'e' nessuna macchina: la notazione e' come 1RB1LB_1LA1RZ"));

    const QStringList groups = text.split(u'_');
    const int states = int(groups.size());
    if (states > maximumStates)
        return refusedImport(line, QStringLiteral("la macchina ha %1 stati: la notazione ne nomina al massimo %2 (da A a Z)")
                                       .arg(states).arg(maximumStates));
    const qsizetype width = groups.first().size();
    for (int s = 0; s < states; ++s) {
        const QString &group = groups[s];
        if (group.isEmpty() || group.size() % 3 != 0 || group.size() != width)
            return refusedImport(line, QStringLiteral("lo stato %1 e' %2: ogni stato ha tre caratteri per simbolo, "
                                                      "quanti gli altri stati")
                                           .arg(letter(s), quoted(storableText(group))));
    }
    const int symbols = int(width / 3);
    if (symbols > maximumSymbols)
        return refusedImport(line, QStringLiteral("la macchina ha %1 simboli: la notazione ne scrive al massimo %2 (le cifre da 0 a 9)")
                                       .arg(symbols).arg(maximumSymbols));

    SourceMachine machine;
    machine.format = Format::BusyBeaver;
    machine.origin = options.origin;
    machine.blank = blankSymbol;
    machine.start = QStringLiteral("1");
    for (int y = 0; y < symbols; ++y)
        machine.symbols << QString::number(y);
    bool halts = false;
    for (int s = 0; s < states; ++s) {
        for (int y = 0; y < symbols; ++y) {
            const QString t = groups[s].mid(y * 3, 3);
            if (t == QStringLiteral("---"))
                continue;
            const QString where = QStringLiteral("la transizione %1 dello stato %2 per il simbolo %3")
                                      .arg(quoted(storableText(t)), letter(s)).arg(y);
            const QChar write = t[0], move = t[1], next = t[2];
            if (!write.isDigit() || write.digitValue() >= symbols || write.unicode() > 0x7f)
                return refusedImport(line, QStringLiteral("%1 scrive %2: i simboli sono le cifre da 0 a %3")
                                               .arg(where, quoted(storableText(QString(write)))).arg(symbols - 1));
            if (move != u'L' && move != u'R')
                return refusedImport(line, QStringLiteral("%1 ha la mossa %2: le mosse sono L e R")
                                               .arg(where, quoted(storableText(QString(move)))));
            QString to;
            const int index = next.unicode() - u'A';
            if (index >= 0 && index < states) {
                to = QString::number(index + 1);
            } else if (next == u'-' || QString(next) == haltLetter) {
                to = haltName;
                halts = true;
            } else {
                return refusedImport(line, QStringLiteral("%1 va nello stato %2, che non c'e': la macchina ha gli stati "
                                                          "da A a %3, e Z o - la fermano")
                                               .arg(where, quoted(storableText(QString(next))), letter(states - 1)));
            }
            machine.transitions.push_back({QString::number(s + 1), QString::number(y), QString(write),
                                           move == u'L' ? Move::Left : Move::Right, to});
        }
    }
    if (halts)
        machine.halting.insert(haltName);

    // The input, when one is given: a cell a character, the head on the
    // first; otherwise the blank tape.
    const QString input = options.input.value_or(QString());
    for (QChar c : input) {
        machine.tape << QString(c);
        if (!machine.symbols.contains(QString(c)))
            machine.symbols << QString(c);
    }
    if (machine.tape.isEmpty())
        machine.tape << blankSymbol;
    for (int s = 0; s < states; ++s) {
        if (QString::number(s + 1) != letter(s))
            machine.renamings << QStringLiteral("stato %1 -> %2").arg(quoted(letter(s)), quoted(QString::number(s + 1)));
    }
    return translate(machine);
}

Export writeBusyBeaver(const ExportSource &source)
{
    const TableRules table = cutTable(source.table);
    if (table.error)
        return refusedExport(table.error->line, table.error->reason);
    const TapeStretch stretch = tapeStretch(source);
    if (stretch.fill != blankSymbol)
        return refusedExport(0, QStringLiteral("il nastro e' pieno di %1: nella notazione busy beaver il bianco e' 0")
                                    .arg(quoted(stretch.fill)));
    for (qsizetype i = 0; i < stretch.cells.size(); ++i) {
        if (stretch.cells[i] != blankSymbol)
            return refusedExport(0, QStringLiteral("la cella %1 del nastro contiene %2: la notazione busy beaver parte "
                                                   "da un nastro tutto 0")
                                        .arg(stretch.firstCell + i).arg(quoted(stretch.cells[i])));
    }

    // The symbols are the digits from 0 on, as many as the rules name.
    int symbols = 1;
    for (const TableRule &rule : table.rules) {
        for (const QString &s : {rule.legge, rule.scrive}) {
            if (s.size() != 1 || !s[0].isDigit() || s[0].unicode() > 0x7f)
                return refusedExport(rule.line, QStringLiteral("il simbolo %1 non e' una cifra: la notazione busy beaver "
                                                              "ha i simboli 0, 1, 2, ...")
                                                    .arg(quoted(s)));
            symbols = std::max(symbols, s[0].digitValue() + 1);
        }
    }

    // A state that only writes back and stops on every symbol is what
    // reading a halt made: entering it halts. The start state stays a state.
    QHash<QString, QSet<QString>> stopsOn;
    for (const TableRule &rule : table.rules)
        stopsOn[rule.S1].insert(rule.legge);
    QSet<QString> halts;
    for (const QString &h : haltStates(table)) {
        if (h != source.state && stopsOn.value(h).size() == symbols)
            halts.insert(h);
    }
    // The states: the start first, then those with rules in the table's
    // order, then those only entered. States numbered 1, 2, ... from the
    // start (what reading the notation makes) keep their places, a state
    // without transitions "------" where none is named.
    QStringList states{source.state};
    for (const TableRule &rule : table.rules) {
        if (!halts.contains(rule.S1) && !states.contains(rule.S1))
            states << rule.S1;
    }
    for (const TableRule &rule : table.rules) {
        if (!rule.stop() && !halts.contains(rule.S2) && !states.contains(rule.S2))
            states << rule.S2;
    }
    QHash<QString, int> number;
    for (const QString &state : states) {
        bool ok = false;
        const int n = state.toInt(&ok);
        if (!ok || n < 1 || n > maximumStates || QString::number(n) != state || number.contains(state))
            break;
        number.insert(state, n);
    }
    if (number.size() == states.size() && source.state == QStringLiteral("1")) {
        int count = 0;
        for (const int n : std::as_const(number))
            count = std::max(count, n);
        QStringList placed;
        for (int n = 1; n <= count; ++n)
            placed << QString::number(n);
        states = placed;
    }
    if (states.size() > maximumStates)
        return refusedExport(0, QStringLiteral("la macchina ha %1 stati: la notazione ne nomina al massimo %2 (da A a Z)")
                                    .arg(states.size()).arg(maximumStates));
    const QString halt = states.size() < maximumStates ? haltLetter : QStringLiteral("-");

    Export result;
    QHash<QString, int> index;
    for (qsizetype i = 0; i < states.size(); ++i) {
        index.insert(states[i], int(i));
        if (states[i] != letter(int(i)))
            result.renamings << QStringLiteral("stato %1 -> %2").arg(quoted(states[i]), quoted(letter(int(i))));
    }
    std::map<std::pair<QString, QString>, const TableRule *> rules;
    for (const TableRule &rule : table.rules)
        rules.emplace(std::make_pair(rule.S1, rule.legge), &rule);
    QStringList groups;
    bool stopMoves = false;
    for (const QString &state : states) {
        QString group;
        for (int y = 0; y < symbols; ++y) {
            const auto found = rules.find({state, QString::number(y)});
            if (found == rules.end()) {
                group += QStringLiteral("---");
                continue;
            }
            const TableRule &rule = *found->second;
            if (rule.stop()) {
                group += rule.scrive + QStringLiteral("R") + halt;
                stopMoves = true;
                continue;
            }
            if (rule.move == Move::Other)
                return refusedExport(rule.line, QStringLiteral("la mossa %1 lascia ferma la testina: nella notazione "
                                                              "busy beaver ogni transizione muove")
                                                    .arg(quoted(rule.va)));
            group += rule.scrive + (rule.move == Move::Right ? u'R' : u'L')
                     + (halts.contains(rule.S2) ? halt : letter(index.value(rule.S2)));
        }
        groups << group;
    }
    if (stopMoves)
        result.notes << QStringLiteral("una regola stop diventa una mossa a destra che ferma la macchina: la testina "
                                       "finisce una cella piu' a destra che qui");
    result.bytes = (groups.join(u'_') + u'\n').toUtf8();
    return result;
}

} // namespace zelvo::formats
