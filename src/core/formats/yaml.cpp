// turingmachine.io's YAML: "input", "blank", "start state", "table" and
// "synonyms"; or the simulator's saved document, whose "source code" holds
// that program as text. yaml-cpp does the parsing.

#include "formats/tablerules.h"
#include "formats/translation.h"

#include <yaml-cpp/eventhandler.h>
#include <yaml-cpp/yaml.h>

#include <QHash>

#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

namespace zelvo::formats {

namespace {

// The keys are matched by their whole text against a map's scalar keys, so "start state" is one
// key, space included.
const QString keyInput = QStringLiteral("input");
const QString keyBlank = QStringLiteral("blank");
const QString keyStart = QStringLiteral("start state");
const QString keyTable = QStringLiteral("table");
const QString keySynonyms = QStringLiteral("synonyms");
const QString keySource = QStringLiteral("source code");

// A refusal on its way out of the reader.
struct Refusal {
    // A line of the whole file, counted from 1; 0 stands for the file or the machine as a whole.
    int line;
    QString reason;
};

// yaml-cpp gives a scalar's text as UTF-8 bytes, which fromStdString decodes into a QString.
QString text(const YAML::Node &node)
{
    return QString::fromStdString(node.Scalar());
}

// yaml-cpp parses nesting by recursion, with no limit of its own: a file
// nested deeper than any machine needs is refused before it is parsed.
bool nestedTooDeep(const std::string &bytes)
{
    // Depth is estimated from the bytes alone, in two ways: open flow brackets, counted across
    // lines, and the leading run of spaces, tabs, dashes and question marks on each line. With
    // limit 64, a line whose leading run is 257 such characters returns true, and so do 65 '[' or
    // '{' opened before any is closed.
    constexpr int limit = 64;
    int flow = 0;
    qsizetype indent = 0;
    bool lineStart = true;
    for (char c : bytes) {
        if (c == '\n') {
            lineStart = true;
            indent = 0;
            continue;
        }
        // Only the characters before a line's first other character count; a newline resets the
        // count to 0.
        if (lineStart && (c == ' ' || c == '-' || c == '?' || c == '\t')) {
            if (++indent > limit * 4)
                return true;
            continue;
        }
        lineStart = false;
        // A closing bracket lowers the count only while it is positive, so a stray ']' cannot push
        // flow below zero and hide later nesting.
        if (c == '[' || c == '{') {
            if (++flow > limit)
                return true;
        } else if ((c == ']' || c == '}') && flow > 0) {
            --flow;
        }
    }
    return false;
}

// The most nodes a file may have: a machine of 255 rules has a few
// thousand. Counted on the parser's events, before any tree is built.
constexpr qsizetype maximumNodes = 20000;

// A first pass over the parser's events, before the tree is built: the
// nodes are counted, and a stream of several documents or a map with a key
// twice is refused where it happens (yaml-cpp would read the first
// document alone, and give the first of two keys, without a word). The
// table and its states' maps are left to the reader, which names a state
// or a symbol given twice in its own words.
class Survey : public YAML::EventHandler {
public:
    // offset is the file line just above the parsed text. A mark's 0-based line plus 1 plus offset
    // gives the file's line.
    explicit Survey(int offset) : offset_(offset) {}

    void OnDocumentStart(const YAML::Mark &mark) override
    {
        // The refusal is thrown at the second document's start, so its line is where the second
        // document begins.
        if (++documents_ > 1)
            refuse(mark, QStringLiteral("il file contiene piu' di un documento YAML (---): se ne legge uno solo"));
    }
    void OnDocumentEnd() override {}
    // Nulls and aliases count as nodes and take their turn as a key or a value, but with no text
    // they never enter a map's set of keys.
    void OnNull(const YAML::Mark &mark, YAML::anchor_t) override { node(mark, nullptr); }
    void OnAlias(const YAML::Mark &mark, YAML::anchor_t) override { node(mark, nullptr); }
    void OnScalar(const YAML::Mark &mark, const std::string &, YAML::anchor_t, const std::string &value) override
    {
        node(mark, &value);
    }
    void OnSequenceStart(const YAML::Mark &mark, const std::string &, YAML::anchor_t, YAML::EmitterStyle::value) override
    {
        open(mark, false);
    }
    // The parser pairs every end event with its start, so each pop removes the frame that open()
    // pushed.
    void OnSequenceEnd() override { frames_.pop_back(); }
    void OnMapStart(const YAML::Mark &mark, const std::string &, YAML::anchor_t, YAML::EmitterStyle::value) override
    {
        open(mark, true);
    }
    void OnMapEnd() override { frames_.pop_back(); }

private:
    struct Frame {
        bool map = false;
        bool atKey = true;         // a map's next node is a key
        // Set for the table's map and its states' maps; duplicates there are left to Reader::read.
        bool ownWords = false;     // the reader names a key given twice here
        std::string key;           // a map's last key, when it was a scalar
        std::unordered_set<std::string> keys;
    };

    [[noreturn]] void refuse(const YAML::Mark &mark, const QString &reason) const
    {
        // A negative mark line, when yaml-cpp has no position, becomes 0, the file as a whole.
        throw Refusal{mark.line < 0 ? 0 : mark.line + 1 + offset_, reason};
    }

    // A node starts; value is a scalar's text.
    void node(const YAML::Mark &mark, const std::string *value)
    {
        // Every node is counted, those at the top and in sequences too, before the map bookkeeping
        // returns early.
        if (++nodes_ > maximumNodes)
            refuse(mark, tooMany(maximumNodes, QStringLiteral("elementi YAML")));
        if (frames_.empty() || !frames_.back().map)
            return;
        Frame &map = frames_.back();
        // A map's nodes alternate key, value, key. A collection also passes through here from
        // open(), so it takes its turn; a collection used as a key leaves key empty and is not
        // checked for a repeat.
        if (map.atKey) {
            map.key = value ? *value : std::string();
            if (value && !map.ownWords && !map.keys.insert(*value).second)
                refuse(mark, QStringLiteral("la chiave %1 compare due volte nella stessa mappa")
                                 .arg(quoted(storableText(QString::fromStdString(*value)))));
        }
        map.atKey = !map.atKey;
    }

    // These tests read the parent frame before node() flips its atKey, so "not at key" means the
    // opening collection is a value. For {table: {q0: {a: R}}}, the map under table gets ownWords,
    // q0's map gets ownWords as a value of that map, and the instruction map {a: R} does not, so
    // its repeated keys are refused here.
    void open(const YAML::Mark &mark, bool map)
    {
        // The table is the value of the key "table" in the program's map;
        // its states' maps are the values in it.
        const bool inRoot = frames_.size() == 1 && frames_.back().map;
        const bool table = inRoot && !frames_.back().atKey && frames_.back().key == "table";
        const bool state = frames_.size() == 2 && frames_.back().ownWords && !frames_.back().atKey;
        // Counted and toggled in the parent before the new frame is pushed, so the collection is a
        // node of its parent, not of itself.
        node(mark, nullptr);
        Frame frame;
        frame.map = map;
        frame.ownWords = table || state;
        frames_.push_back(std::move(frame));
    }

    int offset_;
    int documents_ = 0;
    qsizetype nodes_ = 0;
    std::vector<Frame> frames_;
};

// Turns a parsed program into a SourceMachine, throwing Refusal on the first problem. read() fills
// synonyms_, which resolve() then consults for each instruction.
class Reader {
public:
    Reader(int lineOffset) : offset_(lineOffset) {}

    int line(const YAML::Node &node) const { return node.Mark().line < 0 ? 0 : node.Mark().line + 1 + offset_; }

    [[noreturn]] void refuse(const YAML::Node &node, const QString &reason) const { throw Refusal{line(node), reason}; }

    // The value of key in map, or an undefined node.
    YAML::Node value(const YAML::Node &map, const QString &key) const
    {
        // A linear scan that returns the first scalar key equal to key; keys that are collections
        // are skipped.
        for (auto it = map.begin(); it != map.end(); ++it) {
            const YAML::Node name = it->first;
            if (name.IsScalar() && text(name) == key)
                return it->second;
        }
        return YAML::Node(YAML::NodeType::Undefined);
    }

    // The one-character symbol of node.
    QString symbol(const YAML::Node &node, const QString &what) const
    {
        // size() counts UTF-16 units, so a character outside the basic plane has size 2 and is
        // refused here, though it makes one input cell.
        if (!node.IsScalar())
            refuse(node, QStringLiteral("%1 deve essere un simbolo").arg(what));
        const QString s = text(node);
        if (s.size() != 1)
            refuse(node, QStringLiteral("%1 %2 deve essere un solo carattere").arg(what, quoted(storableText(s))));
        return s;
    }

    // The states are all collected before any instruction is read, so an instruction can name a
    // state declared further down the table.
    SourceMachine read(const YAML::Node &program, const ImportOptions &options)
    {
        if (!program.IsMap())
            refuse(program, QStringLiteral("il file non descrive una macchina: mancano le chiavi input, blank, start state e table"));
        SourceMachine machine;
        machine.format = Format::Yaml;
        machine.origin = options.origin;

        const YAML::Node blank = value(program, keyBlank);
        if (!blank.IsDefined())
            refuse(program, QStringLiteral("manca la chiave 'blank' (il simbolo bianco)"));
        machine.blank = symbol(blank, QStringLiteral("il bianco"));

        const YAML::Node table = value(program, keyTable);
        if (!table.IsDefined())
            refuse(program, QStringLiteral("manca la chiave 'table' (la tabella degli stati)"));
        if (!table.IsMap())
            refuse(table, QStringLiteral("'table' deve associare a ogni stato le sue istruzioni"));

        const YAML::Node synonyms = value(program, keySynonyms);
        // A "synonyms" key with no value is accepted as no synonyms.
        if (synonyms.IsDefined() && !synonyms.IsNull() && !synonyms.IsMap())
            refuse(synonyms, QStringLiteral("'synonyms' deve associare a ogni nome un'istruzione"));
        // By name, once: looked up for every instruction.
        if (synonyms.IsDefined() && synonyms.IsMap()) {
            for (auto it = synonyms.begin(); it != synonyms.end(); ++it) {
                const YAML::Node name = it->first;
                // If a name appears twice, the first one is kept.
                if (name.IsScalar() && !synonyms_.contains(text(name)))
                    synonyms_.insert(text(name), it->second);
            }
        }

        // The declared states, in the table's order.
        QStringList states;
        QSet<QString> declared;
        for (auto it = table.begin(); it != table.end(); ++it) {
            // The iterator gives its pair by value: the nodes are copied
            // (they share their data) before anything refers to them.
            const YAML::Node name = it->first;
            if (!name.IsScalar())
                refuse(name, QStringLiteral("il nome di uno stato deve essere un testo"));
            const QString state = text(name);
            // Survey leaves the table's keys alone, so a state given twice is caught here, in the
            // reader's own words.
            if (declared.contains(state))
                refuse(name, QStringLiteral("lo stato %1 e' dichiarato due volte").arg(quoted(storableText(state))));
            declared.insert(state);
            states << state;
        }

        const YAML::Node start = value(program, keyStart);
        if (!start.IsDefined())
            refuse(program, QStringLiteral("manca la chiave 'start state' (lo stato iniziale)"));
        // The start state has to be a scalar naming a declared state; a non-scalar is quoted as
        // empty in the message.
        if (!start.IsScalar() || !declared.contains(text(start)))
            refuse(start, QStringLiteral("lo stato iniziale %1 non e' dichiarato nella tabella").arg(quoted(storableText(start.IsScalar() ? text(start) : QString()))));
        machine.start = text(start);

        // The input: one symbol a cell, the head on the first.
        const YAML::Node input = value(program, keyInput);
        QString inputText;
        // An input supplied by the caller replaces the file's, and the file's "input" is then not
        // checked at all.
        if (options.input)
            inputText = *options.input;
        else if (input.IsDefined() && !input.IsNull()) {
            if (!input.IsScalar())
                refuse(input, QStringLiteral("'input' deve essere un testo"));
            inputText = text(input);
        }
        // The blank comes first in symbols, as SourceMachine requires, and is never added again.
        QSet<QString> seenSymbols{machine.blank};
        machine.symbols << machine.blank;
        auto addSymbol = [&](const QString &s) {
            if (!seenSymbols.contains(s)) {
                seenSymbols.insert(s);
                machine.symbols << s;
            }
        };
        // "ab" makes two cells; a surrogate pair makes one. A high surrogate at the very end has
        // no partner and becomes a cell of its own. The refusal comes as soon as cell 10001 is
        // added.
        for (qsizetype i = 0; i < inputText.size();) {
            // A character outside the basic plane is one cell, not two.
            const qsizetype units = inputText[i].isHighSurrogate() && i + 1 < inputText.size() ? 2 : 1;
            machine.tape << inputText.mid(i, units);
            i += units;
            if (machine.tape.size() > maximumInputCells)
                refuse(input, inputTooLong());
        }
        // An empty input leaves one blank cell, so head 0 still indexes a cell.
        if (machine.tape.isEmpty())
            machine.tape << machine.blank;

        // The instructions.
        for (auto it = table.begin(); it != table.end(); ++it) {
            // These keys passed the first loop, so each is known to be a scalar and distinct.
            const QString state = text(YAML::Node(it->first));
            const YAML::Node entries = it->second;
            // A state with no value or an empty map has no instructions and is halting, so no
            // transition leaves it.
            if (entries.IsNull() || (entries.IsMap() && entries.size() == 0)) {
                machine.halting.insert(state);
                continue;
            }
            if (!entries.IsMap())
                refuse(entries, QStringLiteral("lo stato %1 deve associare ai simboli le istruzioni").arg(quoted(storableText(state))));
            QSet<QString> seen;
            // A key written as a list, such as [0, 1]: R, gives one transition for each symbol,
            // all sharing the instruction. seen catches a symbol given twice, in two keys or in
            // one list.
            for (auto entry = entries.begin(); entry != entries.end(); ++entry) {
                const YAML::Node key = entry->first;
                QStringList reads;
                if (key.IsSequence()) {
                    for (const auto &item : key)
                        reads << symbol(item, QStringLiteral("il simbolo letto"));
                } else {
                    reads << symbol(key, QStringLiteral("il simbolo letto"));
                }
                // Synonyms are resolved once for each key, before the key's list is expanded.
                const YAML::Node instruction = resolve(YAML::Node(entry->second));
                for (const QString &read : reads) {
                    if (seen.contains(read))
                        refuse(key, QStringLiteral("lo stato %1 ha due istruzioni per il simbolo %2")
                                                 .arg(quoted(storableText(state)), quoted(storableText(read))));
                    seen.insert(read);
                    Transition t = transition(instruction, state, read, declared);
                    // Symbols are kept in the order first met: the blank, then the reads and
                    // writes in table order, then the input's cells.
                    addSymbol(t.read);
                    addSymbol(t.write);
                    machine.transitions.push_back(t);
                }
            }
        }
        for (const QString &cell : machine.tape)
            addSymbol(cell);
        return machine;
    }

private:
    // A synonym's instruction in place of its name.
    YAML::Node resolve(const YAML::Node &instruction) const
    {
        // "L" and "R" always mean moves, even if a synonym has that name. A synonym's value is not
        // resolved again: if it is a scalar naming another synonym, transition() refuses it unless
        // it is L or R.
        if (instruction.IsScalar()) {
            const QString name = text(instruction);
            if (name != QStringLiteral("L") && name != QStringLiteral("R")) {
                const auto found = synonyms_.constFind(name);
                if (found != synonyms_.cend())
                    return *found;
            }
        }
        return instruction;
    }

    Transition transition(const YAML::Node &instruction, const QString &state, const QString &read,
                          const QSet<QString> &declared) const
    {
        // The defaults: write back the symbol read, move right, and stay in the same state. So a
        // bare "R" only moves the head.
        Transition t{state, read, read, Move::Right, state};
        if (instruction.IsScalar()) {
            const QString move = text(instruction);
            if (move == QStringLiteral("L"))
                t.move = Move::Left;
            else if (move != QStringLiteral("R"))
                refuse(instruction, QStringLiteral("l'istruzione %1 non e' L, R, una mappa con L o R, ne' un sinonimo")
                                        .arg(quoted(storableText(move))));
            return t;
        }
        if (!instruction.IsMap())
            refuse(instruction, QStringLiteral("l'istruzione deve essere L, R, una mappa con L o R, o un sinonimo"));
        // moves counts the L and R keys: both keys, or neither (for example a map with only
        // write), give a count other than 1 and are refused.
        int moves = 0;
        for (auto it = instruction.begin(); it != instruction.end(); ++it) {
            const YAML::Node name = it->first;
            const YAML::Node value = it->second;
            // A key that is not a scalar becomes the empty text and falls through to the
            // unknown-key refusal.
            const QString key = name.IsScalar() ? text(name) : QString();
            if (key == QStringLiteral("write")) {
                t.write = symbol(value, QStringLiteral("il simbolo scritto"));
            } else if (key == QStringLiteral("L") || key == QStringLiteral("R")) {
                ++moves;
                t.move = key == QStringLiteral("L") ? Move::Left : Move::Right;
                // With no value, the next state stays the default, the current state.
                if (value.IsNull())
                    continue;
                if (!value.IsScalar() || !declared.contains(text(value)))
                    refuse(value, QStringLiteral("lo stato %1 non e' dichiarato nella tabella")
                                      .arg(quoted(storableText(value.IsScalar() ? text(value) : QString()))));
                t.next = text(value);
            } else {
                refuse(name, QStringLiteral("un'istruzione ha solo le chiavi write, L e R, non %1").arg(quoted(storableText(key))));
            }
        }
        if (moves != 1)
            refuse(instruction, QStringLiteral("un'istruzione deve avere una sola mossa, L o R (il formato non ha mosse ferme)"));
        return t;
    }

    int offset_;
    QHash<QString, YAML::Node> synonyms_;  // the synonyms by name, the first of a name
};

// Parses bytes; a parse error becomes a refusal at its line.
YAML::Node load(const std::string &bytes, int offset)
{
    // The depth check runs before either parse. Survey's pass goes over every document in the
    // stream and may throw Refusal, which is not a YAML::Exception and passes straight through.
    // Only after that does Load build the tree.
    if (nestedTooDeep(bytes))
        throw Refusal{0, QStringLiteral("il testo e' annidato troppo in profondita'")};
    try {
        std::istringstream stream(bytes);
        YAML::Parser parser(stream);
        Survey survey(offset);
        // HandleNextDocument returns false at the end of the stream; the loop needs no body.
        while (parser.HandleNextDocument(survey)) {
        }
        return YAML::Load(bytes);
    } catch (const YAML::Exception &e) {
        // A syntax error from either pass is reported at its mark, shifted into the whole file's
        // lines.
        throw Refusal{e.mark.line < 0 ? 0 : e.mark.line + 1 + offset, QStringLiteral("il testo non e' YAML valido")};
    }
}

} // namespace

Import readYaml(const QByteArray &bytes, const ImportOptions &options)
{
    // The size limit is checked first, so no larger file is ever scanned or parsed.
    if (bytes.size() > maximumYamlBytes)
        return refusedImport(0, QStringLiteral("il file e' troppo grande (piu' di %1 byte): un programma per "
                                                "turingmachine.io che entra nella tabella e' molto piu' piccolo")
                                    .arg(maximumYamlBytes));
    if (bytes.contains('\0'))
        return refusedImport(0, QStringLiteral("il file non e' un testo"));
    try {
        YAML::Node root = load(bytes.toStdString(), 0);
        int offset = 0;
        const Reader outer(0);
        // outer only looks up keys and refuses, with offset 0, since the saved document's own
        // lines are the file's lines.
        if (root.IsMap()) {
            // The saved document: the program is the text of "source code",
            // whose lines start below its key when it is a block.
            const YAML::Node source = outer.value(root, keySource);
            if (source.IsDefined()) {
                if (!source.IsScalar())
                    outer.refuse(source, QStringLiteral("'source code' deve contenere il programma come testo"));
                offset = source.Mark().line < 0 ? 0 : source.Mark().line;
                const QByteArray rest = bytes.mid(source.Mark().pos).trimmed();
                if (rest.startsWith('|') || rest.startsWith('>'))
                    offset += 1;
                root = load(source.Scalar(), offset);
            }
        }
        Reader reader(offset);
        // Only the program's tree is read; the saved document's other keys are ignored.
        return translate(reader.read(root, options));
    } catch (const Refusal &refusal) {
        return refusedImport(refusal.line, refusal.reason);
    } catch (const YAML::Exception &) {
        return refusedImport(0, QStringLiteral("il testo non e' YAML valido"));
    }
}

namespace {

std::string utf8(const QString &text)
{
    // Qt's toStdString encodes as UTF-8, the encoding yaml-cpp writes.
    return text.toStdString();
}

} // namespace

Export writeYaml(const ExportSource &source)
{
    // A table that cannot be cut into rules is refused at the line of its error.
    TableRules table = cutTable(source.table);
    if (table.error)
        return refusedExport(table.error->line, table.error->reason);
    const TapeStretch stretch = tapeStretch(source);
    Export result;

    // The blank is the symbol that fills the tape; every other symbol is one
    // character, as the other simulator's cells hold.
    QString blank = stretch.fill;
    QSet<QString> used;
    const QSet<QString> halts = haltStates(table);
    for (const TableRule &rule : table.rules) {
        // Every read and written symbol must be one character, except the fill, which is renamed
        // below when it is longer.
        for (const QString &s : {rule.legge, rule.scrive}) {
            if (s.size() != 1 && s != stretch.fill)
                return refusedExport(rule.line, QStringLiteral("il simbolo %1 non e' di un solo carattere, come turingmachine.io vuole").arg(quoted(s)));
            used.insert(s);
        }
        // A staying move is allowed only in a halting state, whose rules are not written out.
        if (rule.move == Move::Other && !halts.contains(rule.S1))
            return refusedExport(rule.line, QStringLiteral("la mossa %1 lascia ferma la testina, e turingmachine.io non ha "
                                                          "questa mossa").arg(quoted(rule.va)));
    }
    for (qsizetype i = 0; i < stretch.cells.size(); ++i) {
        const QString &s = stretch.cells[i];
        if (s.size() != 1 && s != stretch.fill)
            return refusedExport(0, QStringLiteral("la cella %1 del nastro contiene %2, non un solo carattere")
                                       .arg(stretch.firstCell + i).arg(quoted(s)));
        used.insert(s);
        // The exported input starts at the head, so any cell of the stretch to the left of the
        // head is refused. A cell longer than one character is reported first.
        if (i < stretch.head)
            return refusedExport(0, QStringLiteral("la cella %1, a sinistra della testina, non e' bianca: turingmachine.io "
                                                  "comincia con la testina sul primo simbolo scritto").arg(stretch.firstCell + i));
    }
    if (blank.size() != 1) {
        // A fill longer than one character is replaced by a free single character, preferring "_",
        // that no rule or cell uses.
        blank = freeSymbol(QStringLiteral("_"), [&](const QString &s) { return used.contains(s); });
        result.renamings << QStringLiteral("simbolo %1 -> %2 (riempie il nastro: e' il bianco)").arg(quoted(stretch.fill), quoted(blank));
    }
    auto sym = [&](const QString &s) { return s == stretch.fill ? blank : s; };

    // The states that write back and stop have no instructions there: the
    // run ends as it enters them. A stop rule goes one cell right into a
    // "halt" state of the same kind.
    QStringList states{source.state};
    bool stops = false;
    for (const TableRule &rule : table.rules) {
        if (!states.contains(rule.S1))
            states << rule.S1;
        if (rule.stop())
            stops = stops || !halts.contains(rule.S1);
        else if (!states.contains(rule.S2))
            states << rule.S2;
    }
    // The name avoids every state listed, but it is added to the table only when some stop rule
    // needs it.
    const QString stopState = uniqueName(QStringLiteral("halt"), [&](const QString &n) { return states.contains(n); });
    if (stops) {
        states << stopState;
        result.notes << QStringLiteral("le regole stop vanno a destra nello stato %1: la testina finisce una cella piu' a destra")
                            .arg(quoted(stopState));
    }

    YAML::Emitter out;
    // The renamings and notes go into the file as YAML comments, ahead of the map.
    out << YAML::Comment(utf8(QStringLiteral("Macchina di Turing di Zelvo Pro%1, per turingmachine.io.")
                                  .arg(source.origin.isEmpty() ? QString() : QStringLiteral(": ") + source.origin)));
    for (const QString &r : result.renamings)
        out << YAML::Newline << YAML::Comment(utf8(QStringLiteral("rinominato: ") + r));
    for (const QString &n : result.notes)
        out << YAML::Newline << YAML::Comment(utf8(n));
    out << YAML::BeginMap;
    QString input;
    // The input runs from the head to the stretch's end, with the fill mapped to the blank.
    // Trailing blanks are trimmed but one character is kept, and a lone blank becomes "". Example:
    // 1,1,fill,fill with blank "_" gives "11__", which becomes "11".
    for (qsizetype i = stretch.head; i < stretch.cells.size(); ++i)
        input += sym(stretch.cells[i]);
    while (input.endsWith(blank) && input.size() > 1)
        input.chop(1);
    if (input == blank)
        input.clear();
    // Double quotes keep symbols such as ":" or "#" and names with spaces as plain strings.
    out << YAML::Key << "input" << YAML::Value << YAML::DoubleQuoted << utf8(input);
    out << YAML::Key << "blank" << YAML::Value << YAML::DoubleQuoted << utf8(blank);
    out << YAML::Key << "start state" << YAML::Value << YAML::DoubleQuoted << utf8(source.state);
    out << YAML::Key << "table" << YAML::Value << YAML::BeginMap;
    for (const QString &state : states) {
        // A halting state, or a state with no rules of its own, gets a null value, which the
        // reader takes as halting.
        out << YAML::Key << YAML::DoubleQuoted << utf8(state) << YAML::Value;
        bool any = false;
        if (!halts.contains(state)) {
            for (const TableRule &rule : table.rules) {
                if (rule.S1 != state)
                    continue;
                if (!any)
                    out << YAML::BeginMap;
                any = true;
                // Any move but Left is written as R. Other cannot reach this point: it was refused
                // above unless its state is halting, and those rules are skipped.
                const bool left = rule.move == Move::Left;
                const QString next = rule.stop() ? stopState : rule.S2;
                out << YAML::Key << YAML::DoubleQuoted << utf8(sym(rule.legge)) << YAML::Value << YAML::Flow << YAML::BeginMap;
                // write is left out when the symbol stays the same, matching the reader's default
                // of writing back the symbol read.
                if (rule.scrive != rule.legge)
                    out << YAML::Key << "write" << YAML::Value << YAML::DoubleQuoted << utf8(sym(rule.scrive));
                // The next state is always given, even when it is the same state, which the reader
                // would also default to.
                out << YAML::Key << (left ? "L" : "R") << YAML::Value << YAML::DoubleQuoted << utf8(next);
                out << YAML::EndMap;
            }
        }
        if (any)
            out << YAML::EndMap;
        else
            out << YAML::Null;
    }
    out << YAML::EndMap << YAML::EndMap;
    // If the emitter reached an error state, no bytes are returned and the export is refused.
    if (!out.good())
        return refusedExport(0, QStringLiteral("la macchina non si puo' scrivere in YAML"));
    // The emitter's text ends without a newline; one is appended to end the file.
    result.bytes = QByteArray(out.c_str()) + '\n';
    return result;
}

} // namespace zelvo::formats
