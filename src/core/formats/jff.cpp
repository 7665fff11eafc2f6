// JFLAP's .jff files of single-tape Turing machines:
// <structure><type>turing</type><automaton> with <state id name> (<initial/>,
// <final/>) and <transition> (from, to, read, write, move L/R/S). An empty
// read or write is the blank and "~" reads any symbol or keeps it. The run
// ends as it enters a final state, or when no transition applies.
// JFLAP 6 saves each state of a Turing machine as a <block> whose inner
// machine (the element its <tag> names, such as <Machine0/>) is empty: such
// a block is a plain state. QXmlStreamReader does the parsing.

#include "formats/translation.h"

#include <QHash>
#include <QXmlStreamReader>

#include <map>

namespace zelvo::formats {

namespace {

const QString any = QStringLiteral("~");

struct State {
    QString id;
    QString name;
    bool initial = false;
    bool final = false;
    int line = 0;
    std::optional<QString> tag;  // a block's: the element holding its inner machine
};

struct Edge {
    QString from, to;
    std::optional<QString> read, write;  // nothing: the blank
    QString move;
    int line = 0;
};

struct Refusal {
    int line;
    QString reason;
};

class Reader {
public:
    explicit Reader(const QByteArray &bytes) : xml_(bytes) {}

    [[noreturn]] void refuse(const QString &reason) const { throw Refusal{int(xml_.lineNumber()), reason}; }

    void read()
    {
        if (!nextElement() || xml_.name() != QStringLiteral("structure"))
            refuse(QStringLiteral("il file non e' di JFLAP: manca <structure>"));
        while (nextElement()) {
            const auto name = xml_.name();
            if (name == QStringLiteral("type")) {
                type_ = elementText().trimmed();
            } else if (name == QStringLiteral("tapes")) {
                const QString tapes = elementText().trimmed();
                if (tapes != QStringLiteral("1"))
                    refuse(QStringLiteral("la macchina ha %1 nastri: si traduce solo una macchina a un nastro").arg(quoted(storableText(tapes))));
            } else if (name == QStringLiteral("state") || name == QStringLiteral("block")) {
                readState();
            } else if (name == QStringLiteral("transition")) {
                readTransition();
            } else if (name != QStringLiteral("automaton")) {
                readOther();
            }
        }
        checkXml();
        // A block whose inner machine has states of its own is a machine
        // inside the machine, which the table cannot hold.
        for (const State &state : states) {
            if (state.tag && machinesWithStates_.contains(*state.tag))
                throw Refusal{state.line, QStringLiteral("il blocco %1 contiene una macchina (<%2>): si traduce solo una "
                                                         "macchina fatta di stati")
                                              .arg(quoted(storableText(state.name)), storableText(*state.tag))};
        }
        if (type_ != QStringLiteral("turing"))
            throw Refusal{0, QStringLiteral("il file non contiene una macchina di Turing di JFLAP (il tipo e' %1)").arg(quoted(storableText(type_)))};
    }

    std::vector<State> states;
    std::vector<Edge> edges;

private:
    void checkXml() const
    {
        if (xml_.hasError())
            refuse(QStringLiteral("il testo non e' XML valido (%1)").arg(xml_.errorString()));
    }

    // The next start of an element, at whatever depth; false at the end.
    bool nextElement()
    {
        while (!xml_.atEnd()) {
            xml_.readNext();
            if (xml_.isStartElement())
                return true;
        }
        checkXml();
        return false;
    }

    // The text of the element just started, up to its end. JFLAP writes
    // only text there: an element inside is refused, so that the reading
    // never goes as deep as the file's nesting (which could be deeper than
    // the stack).
    QString elementText()
    {
        const QString element = xml_.name().toString();
        QString text;
        while (!xml_.atEnd()) {
            xml_.readNext();
            if (xml_.isCharacters() || xml_.isEntityReference())
                text += xml_.text();
            else if (xml_.isEndElement())
                return text;
            else if (xml_.isStartElement())
                refuse(QStringLiteral("<%1> deve contenere solo testo, non l'elemento <%2>")
                           .arg(storableText(element), storableText(xml_.name().toString())));
        }
        checkXml();
        return text;
    }

    void skip()
    {
        xml_.skipCurrentElement();
        checkXml();
    }

    // An element the machine does not need, read to its end; the names of
    // those holding states or blocks are kept, since a block's inner
    // machine is such an element.
    void readOther()
    {
        const QString name = xml_.name().toString();
        int depth = 1;
        while (depth > 0 && !xml_.atEnd()) {
            xml_.readNext();
            if (xml_.isStartElement()) {
                ++depth;
                if (xml_.name() == QStringLiteral("state") || xml_.name() == QStringLiteral("block"))
                    machinesWithStates_.insert(name);
            } else if (xml_.isEndElement()) {
                --depth;
            }
        }
        checkXml();
    }

    void readState()
    {
        const bool block = xml_.name() == QStringLiteral("block");
        State state;
        state.line = int(xml_.lineNumber());
        state.id = xml_.attributes().value(QStringLiteral("id")).toString();
        if (!xml_.attributes().hasAttribute(QStringLiteral("id")))
            refuse(QStringLiteral("uno stato non ha l'attributo id"));
        state.name = xml_.attributes().hasAttribute(QStringLiteral("name"))
                         ? xml_.attributes().value(QStringLiteral("name")).toString()
                         : QStringLiteral("q") + state.id;
        while (xml_.readNextStartElement()) {
            if (xml_.name() == QStringLiteral("initial"))
                state.initial = true;
            else if (xml_.name() == QStringLiteral("final"))
                state.final = true;
            else if (xml_.name() == QStringLiteral("block"))
                refuse(QStringLiteral("la macchina usa blocchi (<block>): si traduce solo una macchina fatta di stati"));
            else if (block && xml_.name() == QStringLiteral("tag")) {
                state.tag = elementText().trimmed();
                continue;
            }
            skip();
        }
        checkXml();
        if (states.size() >= maximumSourceStates)
            throw Refusal{state.line, tooMany(maximumSourceStates, QStringLiteral("stati"))};
        states.push_back(state);
    }

    void readTransition()
    {
        Edge edge;
        edge.line = int(xml_.lineNumber());
        bool hasFrom = false, hasTo = false, hasMove = false;
        while (xml_.readNextStartElement()) {
            const QString name = xml_.name().toString();
            const QXmlStreamAttributes attributes = xml_.attributes();
            if (attributes.hasAttribute(QStringLiteral("tape")) && attributes.value(QStringLiteral("tape")) != QStringLiteral("1"))
                refuse(QStringLiteral("la transizione usa il nastro %1: si traduce solo una macchina a un nastro")
                           .arg(quoted(storableText(attributes.value(QStringLiteral("tape")).toString()))));
            const QString value = elementText();
            if (name == QStringLiteral("from")) {
                edge.from = value.trimmed();
                hasFrom = true;
            } else if (name == QStringLiteral("to")) {
                edge.to = value.trimmed();
                hasTo = true;
            } else if (name == QStringLiteral("read")) {
                edge.read = value.isEmpty() ? std::nullopt : std::optional<QString>(value);
            } else if (name == QStringLiteral("write")) {
                edge.write = value.isEmpty() ? std::nullopt : std::optional<QString>(value);
            } else if (name == QStringLiteral("move")) {
                edge.move = value.trimmed();
                hasMove = true;
            }
        }
        checkXml();
        if (!hasFrom || !hasTo || !hasMove)
            throw Refusal{edge.line, QStringLiteral("una transizione ha bisogno di <from>, <to> e <move>")};
        if (edge.move != QStringLiteral("L") && edge.move != QStringLiteral("R") && edge.move != QStringLiteral("S"))
            throw Refusal{edge.line, QStringLiteral("la mossa %1 non e' L, R o S").arg(quoted(storableText(edge.move)))};
        for (const std::optional<QString> &symbol : {edge.read, edge.write}) {
            if (symbol && symbol->size() != 1)
                throw Refusal{edge.line, QStringLiteral("il simbolo %1 deve essere un solo carattere").arg(quoted(storableText(*symbol)))};
        }
        if (edges.size() >= maximumSourceRules)
            throw Refusal{edge.line, tooMany(maximumSourceRules, QStringLiteral("transizioni"))};
        edges.push_back(edge);
    }

    QXmlStreamReader xml_;
    QString type_;
    QSet<QString> machinesWithStates_;  // elements found to hold states: inner machines
};

} // namespace

Import readJff(const QByteArray &bytes, const ImportOptions &options)
{
    if (bytes.size() > maximumFileBytes)
        return refusedImport(0, QStringLiteral("il file e' troppo grande"));
    Reader reader(bytes);
    try {
        reader.read();
    } catch (const Refusal &refusal) {
        return refusedImport(refusal.line, refusal.reason);
    }

    SourceMachine machine;
    machine.format = Format::Jff;
    machine.origin = options.origin;

    // States by id; their names made distinct, as JFLAP lets two share one.
    QHash<QString, QString> nameOf;
    QSet<QString> names;
    DistinctNames distinct([&](const QString &n) { return names.contains(n); });
    const State *initial = nullptr;
    for (const State &state : reader.states) {
        if (nameOf.contains(state.id))
            return refusedImport(state.line, QStringLiteral("due stati hanno l'id %1").arg(quoted(storableText(state.id))));
        const QString name = distinct.make(state.name);
        if (name != state.name)
            machine.renamings << QStringLiteral("stato %1 -> %2 (due stati hanno lo stesso nome)").arg(quoted(storableText(state.name)), quoted(storableText(name)));
        names.insert(name);
        nameOf.insert(state.id, name);
        if (state.final)
            machine.halting.insert(name);
        if (state.initial) {
            if (initial)
                return refusedImport(state.line, QStringLiteral("la macchina ha due stati iniziali"));
            initial = &state;
        }
    }
    if (!initial)
        return refusedImport(0, QStringLiteral("la macchina non ha uno stato iniziale"));
    machine.start = nameOf[initial->id];

    // The symbols, and a blank that none of them is.
    QStringList symbols;
    QSet<QString> seen;
    auto add = [&](const QString &s) {
        if (!seen.contains(s)) {
            seen.insert(s);
            symbols << s;
        }
    };
    const QString input = options.input.value_or(QString());
    if (input.size() > maximumInputCells)
        return refusedImport(0, inputTooLong());
    for (const Edge &edge : reader.edges) {
        if (!nameOf.contains(edge.from) || !nameOf.contains(edge.to))
            return refusedImport(edge.line, QStringLiteral("la transizione va da o verso uno stato che non c'e'"));
        for (const std::optional<QString> &s : {edge.read, edge.write}) {
            if (s && *s != any)
                add(*s);
        }
    }
    for (QChar c : input)
        add(QString(c));
    machine.blank = freeSymbol(QStringLiteral("_"), [&](const QString &s) { return seen.contains(s); });
    if (machine.blank.isEmpty())
        return refusedImport(0, QStringLiteral("non resta un carattere libero per il bianco"));
    if (machine.blank != QStringLiteral("_"))
        machine.notes << QStringLiteral("il bianco di JFLAP e' scritto %1, perche' '_' e' un simbolo della macchina").arg(quoted(machine.blank));
    machine.symbols << machine.blank << symbols;
    for (QChar c : input)
        machine.tape << QString(c);
    if (machine.tape.isEmpty())
        machine.tape << machine.blank;

    // One transition for each state and symbol: JFLAP tries them all, so
    // two that apply to the same symbol make a nondeterministic machine.
    std::map<std::pair<QString, QString>, const Edge *> exact;  // (state, symbol)
    QHash<QString, const Edge *> wild;                           // state -> the "~" transition
    QHash<QString, const Edge *> anyExact;                       // state -> one of its other transitions
    auto same = [](const Edge *a, const Edge &b) {
        return a->read == b.read && a->write == b.write && a->move == b.move && a->to == b.to;
    };
    QSet<QString> leavingFinal;
    for (const Edge &edge : reader.edges) {
        const QString from = nameOf[edge.from];
        if (machine.halting.contains(from)) {
            leavingFinal.insert(from);
            continue;
        }
        const QString read = edge.read.value_or(machine.blank);
        const Edge *clash = nullptr;
        if (read == any) {
            clash = wild.value(from, nullptr);
            if (!clash)
                clash = anyExact.value(from, nullptr);
        } else {
            const auto found = exact.find({from, read});
            clash = found != exact.end() ? found->second : wild.value(from, nullptr);
        }
        if (clash && same(clash, edge))
            continue;
        if (clash)
            return refusedImport(edge.line, QStringLiteral("lo stato %1 ha due transizioni per lo stesso simbolo (righe %2 e %3): "
                                                    "la macchina non e' deterministica")
                                         .arg(quoted(storableText(from))).arg(clash->line).arg(edge.line));
        if (read == any)
            wild.insert(from, &edge);
        else {
            exact.emplace(std::make_pair(from, read), &edge);
            anyExact.insert(from, &edge);
        }
    }
    for (const QString &state : leavingFinal)
        machine.notes << QStringLiteral("le transizioni che escono dallo stato finale %1 non si usano: la macchina si ferma "
                                        "quando vi entra").arg(quoted(storableText(state)));

    // Expanded in the file's order: an exact transition, then "~" for each
    // symbol no exact one of its state reads.
    for (const Edge &edge : reader.edges) {
        const QString from = nameOf[edge.from];
        if (machine.halting.contains(from))
            continue;
        const QString read = edge.read.value_or(machine.blank);
        QStringList reads;
        if (read == any) {
            if (wild.value(from) != &edge)
                continue;
            for (const QString &s : machine.symbols) {
                if (exact.find({from, s}) == exact.end())
                    reads << s;
            }
        } else {
            const auto found = exact.find({from, read});
            if (found == exact.end() || found->second != &edge)
                continue;
            reads << read;
        }
        const Move move = edge.move == QStringLiteral("L") ? Move::Left : edge.move == QStringLiteral("R") ? Move::Right : Move::Other;
        for (const QString &s : reads) {
            const QString write = !edge.write ? machine.blank : *edge.write == any ? s : *edge.write;
            machine.transitions.push_back({from, s, write, move, nameOf[edge.to]});
            if (machine.transitions.size() > std::size_t(maximumRules) * 4)
                return refusedImport(0, QStringLiteral("la macchina tradotta ha piu' di %1 regole, e la tabella ne contiene al massimo %2")
                                     .arg(maximumRules * 4).arg(maximumRules));
        }
    }
    return translate(machine);
}

} // namespace zelvo::formats
