// Machines of other simulators: each machine below (written for these
// tests) is run by a small model of its own simulator, working from the
// file as that simulator reads it, and by the program after the import;
// the two runs must end alike, step for step, with the one step more that a
// halt after a move takes here.

#include "app/form1.h"
#include "fakeui.h"
#include "formats/formats.h"
#include "formats/translation.h"
#include "files/safefile.h"
#include "app/handlers/importexport.h"
#include "hostilemachines.h"

#include <yaml-cpp/yaml.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <map>

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

using namespace zelvo;
using namespace zelvo::formats;
using namespace zelvo::test;
using zelvo::test::FakeUi;

namespace {

// ---- How a run of the source simulator ends --------------------------------

struct ModelRun {
    // Set only when the run stops on its own, by a halt state or by a missing rule; a run cut off
    // at the step limit leaves it false, and compare then fails at once.
    bool halted = false;          // the run ended by itself within the limit
    bool haltState = false;       // it ended in a halt (or final, or empty) state, not for want of a rule
    bool movedIntoHalt = false;   // the transition into that state moved the head
    qint64 steps = 0;             // transitions made
    QMap<qint64, QString> tape;   // cells written or given, by position from the input's first cell
    qint64 head = 0;              // the head's position at the end
    QString blank;                // what an unwritten cell holds
    // Any position never written or given reads as the blank. This lets the simulators below index
    // any cell, including those left of the input, without filling the map first.
    QString cell(qint64 at) const { return tape.value(at, blank); }
};

// Morphett's simulator as it reads a program: rules cut on whitespace, the
// comment cut at ";", "*" the wildcard, lookup (state, symbol), (state, *),
// (*, symbol), (*, *), a later rule replacing an earlier, states named
// halt... ending the run after their transition's move.
ModelRun runMorphettModel(const QString &program, const QString &input, const QString &start, qint64 limit)
{
    // One rule's right-hand side. The "*" values in write and next are kept here as written and
    // read as "keep" during the run.
    struct Rule {
        QString write, move, next;
    };
    // The rules are keyed by (state, symbol). Assigning through operator[] means a later line with
    // the same pair replaces the earlier one, as the row "0 b c r 0" then "0 b b R 0 !" relies on.
    std::map<std::pair<QString, QString>, Rule> rules;
    // Both line endings are accepted, so a file saved with CRLF gives the same rules as one with
    // LF.
    for (const QString &line : program.split(QRegularExpression(QStringLiteral("\r\n|\n")))) {
        // If the line has no ";", indexOf returns -1 and left(-1) keeps the whole line. Runs of
        // whitespace then give empty parts, and SkipEmptyParts drops them.
        const QStringList t = line.left(line.indexOf(u';')).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        // Lines with fewer than five parts are skipped here, not refused. A sixth part such as the
        // breakpoint "!" is never read. The move is lower-cased, so "R" and "r" both step right:
        // "0 b b R 0 !" stores (0,b) -> {b, r, 0}.
        if (t.size() >= 5)
            rules[{t[0], t[1]}] = Rule{t[2], t[3].toLower(), t[4]};
    }
    ModelRun run;
    // The blank is fixed at "_" for this simulator, whatever symbols the input holds.
    run.blank = QStringLiteral("_");
    // The first "*" in the input marks the head and takes no cell of its own. For "x *abcab a",
    // star is 2, the cells are "x abcab a" (nine cells), and the head starts on cell 2, the "a".
    const qsizetype star = input.indexOf(u'*');
    const QString cells = star < 0 ? input : input.left(star) + input.mid(star + 1);
    for (qsizetype i = 0; i < cells.size(); ++i)
        run.tape[i] = cells[i] == u' ' ? QStringLiteral("_") : QString(cells[i]);
    run.head = star < 0 ? 0 : star;
    QString state = start;
    QString lastMove;
    while (true) {
        // The halt test comes before any rule lookup, so a start state named halt ends the run at
        // once with zero steps. The test is a case-insensitive prefix, so "halt-fine" halts too.
        if (state.startsWith(QStringLiteral("halt"), Qt::CaseInsensitive)) {
            run.halted = run.haltState = true;
            // A run of zero steps counts as having moved. Otherwise only a last move of "*" counts
            // as a halt without a move. The increment machine ends on "1 0 1 * halt" and so has no
            // extra step; the wildcard machine enters "halt-fine" with "r" and has one.
            run.movedIntoHalt = run.steps == 0 || lastMove != QStringLiteral("*");
            return run;
        }
        const QString symbol = run.cell(run.head);
        const Rule *rule = nullptr;
        // Lookup goes from the most specific key to the least, and the first hit wins. In the
        // wildcard machine, on "c" in state 0 neither (0,c), (0,*) nor (*,c) exists, so (*,*)
        // rewrites "c" as itself and moves right.
        for (const auto &key : {std::pair{state, symbol}, std::pair{state, QStringLiteral("*")},
                                std::pair{QStringLiteral("*"), symbol}, std::pair{QStringLiteral("*"), QStringLiteral("*")}}) {
            if (auto it = rules.find(key); it != rules.end()) {
                rule = &it->second;
                break;
            }
        }
        // No rule for the cell: the run has ended, but not in a halt state. compare expects the
        // program to report an empty state here, not a finish.
        if (!rule) {
            run.halted = true;
            return run;
        }
        // The limit is checked only once a rule has been found. A machine that stops after exactly
        // limit steps is still reported as halted; one that still has a rule to apply returns with
        // halted false.
        if (run.steps == limit)
            return run;
        // Writing "*" leaves the cell as it is. Without this test the literal "*" would land on
        // the tape.
        if (rule->write != QStringLiteral("*"))
            run.tape[run.head] = rule->write;
        // Only "l" and "r" move; "*", or any other part, leaves the head where it is. Traced on
        // the increment with 1011: four steps right, left onto the last 1, two carries to 0, and
        // "1 0 1 * halt" on cell 1, which makes 8 steps and leaves 1100.
        run.head += rule->move == QStringLiteral("l") ? -1 : rule->move == QStringLiteral("r") ? 1 : 0;
        lastMove = rule->move;
        // A next state of "*" keeps the current state. This is how "0 a b R *" stays in 0.
        if (rule->next != QStringLiteral("*"))
            state = rule->next;
        ++run.steps;
    }
}

// yaml-cpp holds scalars as std::string. The text is taken as UTF-8 so that symbols compare with
// the QString tape cells.
QString scalar(const YAML::Node &node)
{
    return QString::fromStdString(node.Scalar());
}

// turingmachine.io as it runs a program: the head on the input's first
// cell, a state without instructions halting, every instruction moving.
ModelRun runYamlModel(const QByteArray &file, qint64 limit)
{
    // The run works on the parsed tree throughout; table, synonyms and blank are all looked up by
    // key in it.
    YAML::Node program = YAML::Load(file.toStdString());
    // A saved simulator document holds the program as a block string under "source code". That
    // string is parsed again, and the inner program replaces the outer one.
    if (program["source code"])
        program = YAML::Load(program["source code"].as<std::string>());
    ModelRun run;
    run.blank = scalar(program["blank"]);
    // A missing input gives an empty tape. Each character then becomes one cell, starting at
    // position 0, with the head on cell 0.
    const QString input = program["input"] ? scalar(program["input"]) : QString();
    for (qsizetype i = 0; i < input.size(); ++i)
        run.tape[i] = input[i];
    QString state = scalar(program["start state"]);
    const YAML::Node table = program["table"];
    const YAML::Node synonyms = program["synonyms"];
    while (true) {
        // The state name is looked up in the table on every step. table is const, so a state the
        // table lacks yields an invalid node rather than a new entry.
        const YAML::Node entries = table[state.toStdString()];
        // A state that maps to nothing halts. This covers "done:" (null), "end: {}" (empty map)
        // and a name missing from the table. Every instruction in this format moves, so such a
        // halt always counts as a move into the halt.
        if (!entries.IsMap() || entries.size() == 0) {
            run.halted = run.haltState = run.movedIntoHalt = true;
            return run;
        }
        const QString symbol = run.cell(run.head);
        YAML::Node instruction;
        bool found = false;
        // Every key is checked, and a later match replaces an earlier one. A sequence key such as
        // [1, 0] matches when any of its items equals the symbol.
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            const YAML::Node key = it->first;
            // Keys compare as text: "1" matches the cell "1", and the key ' ' matches the
            // one-space blank of yamlIncrement.
            bool match = key.IsScalar() && scalar(key) == symbol;
            if (key.IsSequence()) {
                for (const auto &s : key)
                    match = match || scalar(s) == symbol;
            }
            if (match) {
                instruction = it->second;
                found = true;
            }
        }
        // No instruction covers the cell: a stuck end, as for yamlStuck on "b" after two steps.
        if (!found) {
            run.halted = true;
            return run;
        }
        if (run.steps == limit)
            return run;
        // Only a scalar instruction can name a synonym. Its map, such as back: {L: q1}, then
        // stands in its place. A plain "L" or "R" that is not a synonym stays a move.
        if (instruction.IsScalar() && synonyms && synonyms[instruction.Scalar()])
            instruction = synonyms[instruction.Scalar()];
        QString move;
        // A scalar that is not "L" counts here as a move right, keeping the state.
        if (instruction.IsScalar()) {
            move = scalar(instruction);
        } else {
            if (instruction["write"])
                run.tape[run.head] = scalar(instruction["write"]);
            // An instruction map without an "L" key is taken as a move right. Its value is the
            // next state: in {write: 0, L} the "L" key has a null value, so the state stays carry;
            // in {write: 1, L: done} it becomes done.
            move = instruction["L"] ? QStringLiteral("L") : QStringLiteral("R");
            const YAML::Node next = instruction[move.toStdString()];
            if (!next.IsNull())
                state = scalar(next);
        }
        // Traced on yamlIncrement: four steps right over 1011, a left step onto the last digit as
        // carry, two carries writing 0, then "0" gets write 1 and L into done. That is 8 steps and
        // leaves 1100, with the head on cell 0.
        run.head += move == QStringLiteral("L") ? -1 : 1;
        ++run.steps;
    }
}

// JFLAP as it runs a single-tape machine: from the initial state, halting
// as it enters a final state or when no transition reads the cell; an
// empty read or write is the blank, "~" reads anything and keeps it.
ModelRun runJffModel(const QByteArray &file, const QString &input, qint64 limit)
{
    // The single-tape transition, with every field as the XML text. An empty <read/> or <write/>
    // gives an empty string.
    struct Edge {
        QString from, to, read, write, move;
    };
    QList<Edge> edges;
    QSet<QString> finals;
    QString state;
    QXmlStreamReader xml(file);
    Edge edge;
    QString id;
    // A single streaming pass. <initial/> and <final/> attach to the id of the most recent
    // <state>, which holds because they appear inside that element.
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const auto name = xml.name();
        // Only <state> carries the id. Other elements, <block> among them, leave the id as it was.
        if (name == QStringLiteral("state"))
            id = xml.attributes().value(QStringLiteral("id")).toString();
        else if (name == QStringLiteral("initial"))
            state = id;
        else if (name == QStringLiteral("final"))
            finals.insert(id);
        else if (name == QStringLiteral("transition"))
            edge = Edge();
        else if (name == QStringLiteral("from"))
            edge.from = xml.readElementText();
        else if (name == QStringLiteral("to"))
            edge.to = xml.readElementText();
        else if (name == QStringLiteral("read"))
            edge.read = xml.readElementText();
        else if (name == QStringLiteral("write"))
            edge.write = xml.readElementText();
        else if (name == QStringLiteral("move")) {
            // <move> closes a transition here, so the edge is stored when its move is read. The
            // files below always list <move> last.
            edge.move = xml.readElementText();
            edges << edge;
        }
    }
    // The blank stays the empty default QString. An empty <read/> therefore matches an unwritten
    // cell, and an empty <write/> erases.
    ModelRun run;
    for (qsizetype i = 0; i < input.size(); ++i)
        run.tape[i] = input[i];
    QString lastMove;
    while (true) {
        // Reaching a final state ends the run before any lookup. An initial state that is also
        // final halts after zero steps.
        if (finals.contains(state)) {
            run.halted = run.haltState = true;
            run.movedIntoHalt = run.steps == 0 || lastMove != QStringLiteral("S");
            return run;
        }
        const QString symbol = run.cell(run.head);
        const Edge *found = nullptr;
        // A transition matches on its exact read or on "~". A later match replaces an earlier one.
        for (const Edge &e : edges) {
            if (e.from == state && (e.read == symbol || e.read == QStringLiteral("~")))
                found = &e;
        }
        // For jffAdd with an empty input, state 0 has no transition reading the blank. The run
        // sticks after zero steps, and haltState stays false.
        if (!found) {
            run.halted = true;
            return run;
        }
        if (run.steps == limit)
            return run;
        // "~" as the write keeps the cell. An empty write stores the empty string, which compare
        // treats as the blank.
        if (found->write != QStringLiteral("~"))
            run.tape[run.head] = found->write;
        // Moves other than "L" and "R", such as "S", leave the head in place. Traced on 11+111: 2
        // steps over 11, "+" becomes 1, 3 steps over 111, a left step at the blank, then the last
        // 1 is erased with S into q3. That is 8 steps with no move into the halt, leaving 11111.
        run.head += found->move == QStringLiteral("L") ? -1 : found->move == QStringLiteral("R") ? 1 : 0;
        lastMove = found->move;
        state = found->to;
        ++run.steps;
    }
}

// ---- The machines ----------------------------------------------------------------

// Adds one to a binary number; the head starts on its first digit. Rules
// for the same state with the wildcard and without, the start state "0".
const QString morphettIncrement = QStringLiteral(
    "; Somma uno a un numero binario.\n"
    "; $INITIAL_TAPE: 1011\n"
    "\n"
    "0 * * r 0      ; verso destra fino al bianco\n"
    "0 _ _ l 1\n"
    "1 0 1 * halt   ; ferma senza muoversi\n"
    "1 1 0 l 1\n"
    "1 _ 1 * halt\n");

// Turns every a into b up to the first blank, skipping other symbols; a
// wildcard state, a kept state, upper-case moves, a breakpoint, a rule
// replaced by a later one, the head marked inside the input, spaces as
// blanks, and a halt after a move.
const QString morphettWildcards = QStringLiteral(
    "; $INITIAL_TAPE: x *abcab a\n"
    "0 a b R *\n"
    "0 b c r 0    ; replaced below\n"
    "0 b b R 0 !\n"
    "* _ _ r halt-fine\n"
    "* * * r *\n");

// Runs out of rules: no rule for state 2 and the symbol 1.
const QString morphettStuck = QStringLiteral(
    "0 1 1 r 0\n"
    "0 0 0 l 2\n"
    "2 0 0 r 0\n");

// Names the table cannot hold: a comma symbol, a state with "fine" in it,
// a state named 1 that is not the start, and a start state given by the
// user.
const QString morphettNames = QStringLiteral(
    "; $INITIAL_TAPE: ,,x\n"
    "start , . r define\n"
    "define , . r 1\n"
    "1 x , l halt\n");

// Binary increment for turingmachine.io: list keys, a blank of one space,
// a move alone, and a state without instructions entered after a move.
const QByteArray yamlIncrement = QByteArrayLiteral(
    "input: '1011'\n"
    "blank: ' '\n"
    "start state: right\n"
    "table:\n"
    "  right:\n"
    "    [1, 0]: R\n"
    "    ' ': {L: carry}\n"
    "  carry:\n"
    "    1: {write: 0, L}\n"
    "    [0, ' ']: {write: 1, L: done}\n"
    "  done:\n");

// The simulator's saved document: the program inside "source code", with a
// synonym and an instruction that keeps the state.
const QByteArray yamlDocument = QByteArrayLiteral(
    "name: copia le x\n"
    "source code: |\n"
    "  # sostituisce ogni x con y, poi torna all'inizio\n"
    "  input: xxax\n"
    "  blank: _\n"
    "  start state: q0\n"
    "  synonyms:\n"
    "    back: {L: q1}\n"
    "  table:\n"
    "    q0:\n"
    "      x: {write: y, R}\n"
    "      a: R\n"
    "      _: back\n"
    "    q1:\n"
    "      [x, y, a]: L\n"
    "      _: {R: end}\n"
    "    end: {}\n"
    "positionTable: {}\n");

// Stops for want of an instruction: q0 has none for b.
const QByteArray yamlStuck = QByteArrayLiteral(
    "input: aab\n"
    "blank: '0'\n"
    "start state: q0\n"
    "table:\n"
    "  q0:\n"
    "    a: {write: c, R: q0}\n");

// Unary addition for JFLAP: 11+111 becomes 11111. "~" reads anything, an
// empty read is the blank, the last transition does not move and enters a
// final state.
const QByteArray jffAdd = QByteArrayLiteral(
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
    "<structure>\n"
    "  <type>turing</type>\n"
    "  <automaton>\n"
    "    <state id=\"0\" name=\"q0\"><x>50.0</x><y>50.0</y><initial/></state>\n"
    "    <state id=\"1\" name=\"q1\"><x>150.0</x><y>50.0</y></state>\n"
    "    <state id=\"2\" name=\"q2\"><x>250.0</x><y>50.0</y></state>\n"
    "    <state id=\"3\" name=\"q3\"><x>350.0</x><y>50.0</y><final/></state>\n"
    "    <transition><from>0</from><to>0</to><read>1</read><write>1</write><move>R</move></transition>\n"
    "    <transition><from>0</from><to>1</to><read>+</read><write>1</write><move>R</move></transition>\n"
    "    <transition><from>1</from><to>1</to><read>1</read><write>~</write><move>R</move></transition>\n"
    "    <transition><from>1</from><to>2</to><read/><write/><move>L</move></transition>\n"
    "    <transition><from>2</from><to>3</to><read>~</read><write/><move>S</move></transition>\n"
    "  </automaton>\n"
    "</structure>\n");

// A machine without final states that stops for want of a transition, and
// enters nothing but moves: JFLAP's older layout without <automaton>.
const QByteArray jffStuck = QByteArrayLiteral(
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<structure><type>turing</type>\n"
    "<state id=\"0\" name=\"a\"><initial/></state>\n"
    "<state id=\"1\" name=\"b\"/>\n"
    "<transition><from>0</from><to>1</to><read>0</read><write>1</write><move>R</move></transition>\n"
    "<transition><from>1</from><to>0</to><read>0</read><write>~</write><move>R</move></transition>\n"
    "</structure>\n");

// jffAdd as JFLAP 6 saves it: every state a <block> whose inner machine,
// the element its <tag> names, is empty.
const QByteArray jffAddBlocks = QByteArrayLiteral(
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?><!--Created with JFLAP 6.4.-->\n"
    "<structure>\n"
    "  <type>turing</type>\n"
    "  <automaton>\n"
    "    <block id=\"0\" name=\"q0\"><tag>Machine0</tag><x>50.0</x><y>50.0</y><initial/></block>\n"
    "    <block id=\"1\" name=\"q1\"><tag>Machine1</tag><x>150.0</x><y>50.0</y></block>\n"
    "    <block id=\"2\" name=\"q2\"><tag>Machine2</tag><x>250.0</x><y>50.0</y></block>\n"
    "    <block id=\"3\" name=\"q3\"><tag>Machine3</tag><x>350.0</x><y>50.0</y><final/></block>\n"
    "    <transition><from>0</from><to>0</to><read>1</read><write>1</write><move>R</move></transition>\n"
    "    <transition><from>0</from><to>1</to><read>+</read><write>1</write><move>R</move></transition>\n"
    "    <transition><from>1</from><to>1</to><read>1</read><write>~</write><move>R</move></transition>\n"
    "    <transition><from>1</from><to>2</to><read/><write/><move>L</move></transition>\n"
    "    <transition><from>2</from><to>3</to><read>~</read><write/><move>S</move></transition>\n"
    "    <Machine0/>\n"
    "    <Machine1/>\n"
    "    <Machine2></Machine2>\n"
    "    <Machine3/>\n"
    "  </automaton>\n"
    "</structure>\n");

// ---- The program's run -------------------------------------------------------------

struct Window {
    // ui is declared before form, so it is built first and the form can take it by reference.
    FakeUi ui;
    Form1 form{ui};
    // Form_Load runs before any test uses the window, so each Window starts from the program's
    // loaded state.
    Window() { form.Form_Load(); }
};

// Returns the file's path, or an empty string when the file cannot be opened or is written short.
// A caller passing that empty path on to an import gets a refusal, not a stale file.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    // Every name is placed inside the given temporary directory, so each test's files go away with
    // it.
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

// The rule lines of a table, without "fine" and the comments.
QStringList ruleLines(const QString &table)
{
    // Lines are cut on CRLF only, the table's own line ending.
    QStringList rules;
    for (const QString &line : table.split(QStringLiteral("\r\n"))) {
        // The test matches "fine" anywhere in a line, so the first such line and everything after
        // it are left out.
        if (line.contains(QStringLiteral("fine")))
            break;
        rules << line;
    }
    return rules;
}

} // namespace

// The shared directory dir_ holds the files that tests write under fixed names such as "machine"
// and "first". A later test overwrites an earlier test's file of the same name.
class TestFormats : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    // Imports the file, runs it to its end here and compares with the model.
    void compare(Format format, const QByteArray &file, const ImportOptions &options, const ModelRun &model)
    {
        // A model cut off at its limit has no end to compare with, so such a row fails before
        // anything is imported.
        QVERIFY2(model.halted, "the model must halt within its limit");
        Window window;
        const QString path = writeFile(dir_, QStringLiteral("machine"), file);
        // The import goes through the same entry point as the window's import, which fills the
        // form's table, tape and head.
        const ImportOutcome outcome = importMachine(window.form, format, path, options);
        QVERIFY2(outcome.ok(), qPrintable(outcome.import.error ? outcome.import.error->text() : outcome.reason));
        // origin is the program's tape position that corresponds to the model's cell 0. Example:
        // with the head at 700 and an import head of 0, model cell 3 is program cell 703.
        const qint64 origin = window.form.head() - outcome.import.head;
        // The program is allowed five presses beyond the model's count, so an extra step or a
        // runaway shows up in the step comparison rather than as a cut-off run.
        const RunOutcome run = window.form.runPresses(model.steps + 5);

        // Only a halt that the source reaches by moving costs one step more here. The increment
        // (halt with "*") expects 8 steps; yamlIncrement expects 9.
        const bool extra = model.haltState && model.movedIntoHalt;
        // A model halt state must finish the program; a model stuck for want of a rule must end in
        // the empty state.
        QCOMPARE(run.end, model.haltState ? RunEnd::Finished : RunEnd::EmptyState);
        QCOMPARE(run.steps, model.steps + (extra ? 1 : 0));
        QCOMPARE(window.form.head(), origin + model.head);
        const QString blank = outcome.import.blank;
        // The cells compared run from three before the lowest touched or head cell to three after
        // the highest. This catches writes just outside the input as well as inside it.
        qint64 low = model.head, high = model.head;
        if (!model.tape.isEmpty()) {
            low = std::min(low, model.tape.firstKey());
            high = std::max(high, model.tape.lastKey());
        }
        for (qint64 at = low - 3; at <= high + 3; ++at) {
            QString expected = model.cell(at);
            // A cell the model never wrote, or wrote as its own blank, must hold the import's
            // blank, since the two simulators may spell the blank differently.
            if (expected.isEmpty() || expected == model.blank)
                expected = blank;
            // A symbol renamed by the import is compared under its new name; a symbol not renamed
            // maps to itself.
            expected = outcome.import.renamedSymbols.value(expected, expected);
            QCOMPARE(window.form.tape[origin + at], expected);
        }
        // The information line has to agree with how the run ended.
        QCOMPARE(window.form.Text5, run.end == RunEnd::Finished ? QStringLiteral("FINITO") : QStringLiteral("STATO VUOTO"));
    }

private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }

    void morphett_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("input");   // empty: the file's own
        QTest::addColumn<QString>("start");   // empty: "0"
        // The model does not read the file's comments, so each row spells out the input the source
        // simulator would load, head mark included.
        QTest::addColumn<QString>("modelInput");
        QTest::newRow("increment, halt without a move") << morphettIncrement << QString() << QString() << QStringLiteral("1011");
        // The input 111 carries past the first digit. The model writes a 1 at cell -1, so the
        // program must have a cell to the left of the input's first cell.
        QTest::newRow("increment, carry to a new digit") << morphettIncrement << QStringLiteral("111") << QString() << QStringLiteral("111");
        QTest::newRow("wildcards, halt after a move") << morphettWildcards << QString() << QString() << QStringLiteral("x *abcab a");
        // A lone space is one blank cell. The rule (*,_) sends the machine right into "halt-fine"
        // after one step.
        QTest::newRow("wildcards, empty input") << morphettWildcards << QStringLiteral(" ") << QString() << QStringLiteral(" ");
        // Traced: 1 and 1 step right in state 0, 0 steps left into state 2, and state 2 has
        // nothing for 1 at cell 1. That is 3 steps, ending stuck.
        QTest::newRow("no rule for the cell") << morphettStuck << QStringLiteral("1101") << QString() << QStringLiteral("1101");
        // The model is given "start" as its start state, the same value passed to the import as
        // options.startState.
        QTest::newRow("renamed names, start given") << morphettNames << QString() << QStringLiteral("start") << QStringLiteral(",,x");
    }
    void morphett()
    {
        QFETCH(QString, program);
        QFETCH(QString, input);
        QFETCH(QString, start);
        QFETCH(QString, modelInput);
        ImportOptions options;
        // An empty row value leaves options.input unset, so the import falls back on the file's
        // own $INITIAL_TAPE line.
        if (!input.isEmpty())
            options.input = input;
        options.startState = start;
        // Every model run has a limit of 1000 steps, well above the handful these machines take.
        const ModelRun model = runMorphettModel(program, modelInput, start.isEmpty() ? QStringLiteral("0") : start, 1000);
        compare(Format::Morphett, program.toUtf8(), options, model);
    }

    void yaml_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("increment, blank of one space") << yamlIncrement;
        QTest::newRow("saved document with a synonym") << yamlDocument;
        QTest::newRow("no instruction for the cell") << yamlStuck;
    }
    void yaml()
    {
        QFETCH(QByteArray, file);
        // No options are passed: turingmachine.io files carry their own input and start state.
        compare(Format::Yaml, file, {}, runYamlModel(file, 1000));
    }

    void jff_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("input");
        QTest::newRow("unary addition, final state") << jffAdd << QStringLiteral("11+111");
        QTest::newRow("unary addition, empty input") << jffAdd << QString();
        QTest::newRow("no final state, no transition") << jffStuck << QStringLiteral("0000");
    }
    void jff()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, input);
        ImportOptions options;
        // The input is always set, even when it is empty. A JFLAP file holds no input, so an empty
        // string means an empty tape.
        options.input = input;
        compare(Format::Jff, file, options, runJffModel(file, input, 1000));
    }

    // The translation of one machine, line by line: the wildcards expanded
    // in lookup order, the start state 1, the halt, the comments below
    // "fine".
    void morphettTable()
    {
        // The options are, in order: no input, no start state and the file name; the name then
        // shows in the note below "fine".
        const Import import = readMorphett(morphettIncrement, ImportOptions{std::nullopt, QString(), QStringLiteral("inc.txt")});
        QVERIFY(import.ok());
        // "0 * * r 0" is expanded over the machine's symbols 0, 1 and _. The explicit (0,_) rule
        // wins over the wildcard for _, giving "1,_,_,s,1'". Moves r and l become d and s, "*"
        // writes back the read symbol, and a halt without a move becomes a stop rule.
        QCOMPARE(ruleLines(import.table), QStringList({
            "1,0,0,d,1", "1,1,1,d,1", "1,_,_,s,1'",
            "1',0,1,stop", "1',1,0,s,1'", "1',_,1,stop"}));
        QCOMPARE(import.tape, QStringList({"1", "0", "1", "1"}));
        QCOMPARE(import.head, 0);
        // Morphett's start state 0 takes the name 1. The file's own state 1 must therefore yield
        // and becomes 1'.
        QCOMPARE(import.renamings, QStringList({"stato '0' -> '1' (stato iniziale)",
                                                "stato '1' -> '1'' (il nome 1 spetta allo stato iniziale)"}));
        // Everything after the first "fine" line is the note text. value(1) gives an empty string
        // if no such line exists, so the comparisons below would fail instead of crashing.
        const QStringList below = import.table.split(QStringLiteral("\r\nfine\r\n")).value(1).split(QStringLiteral("\r\n"));
        QCOMPARE(below.value(0), QStringLiteral("Importata da inc.txt (testo del simulatore di Morphett)."));
        QVERIFY(below.contains(QStringLiteral("Rinominato: stato '0' -> '1' (stato iniziale).")));
    }

    // Morphett's simulator finds its input mark anywhere in a comment, with
    // or without the colon; the first mark of the file counts.
    void morphettInputInComment_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("tape");
        QTest::addColumn<qsizetype>("head");
        const QString rules = QStringLiteral("0 1 1 r 0\n");
        QTest::newRow("text before the mark") << rules + QStringLiteral("; This loads a tape. $INITIAL_TAPE: 110 01\n")
                                              << QStringList{"1", "1", "0", "_", "0", "1"} << qsizetype(0);
        QTest::newRow("no space, no blank") << QStringLiteral(";$INITIAL_TAPE:1001\n") + rules
                                            << QStringList{"1", "0", "0", "1"} << qsizetype(0);
        QTest::newRow("no colon") << QStringLiteral("; $INITIAL_TAPE 10*1\n") + rules
                                  << QStringList{"1", "0", "1"} << qsizetype(2);
        QTest::newRow("in the comment of a rule") << QStringLiteral("0 1 1 r 0 ; start here $INITIAL_TAPE: 11\n")
                                                  << QStringList{"1", "1"} << qsizetype(0);
        QTest::newRow("the first mark counts") << rules + QStringLiteral("; $INITIAL_TAPE: 1\n; $INITIAL_TAPE: 0\n")
                                               << QStringList{"1"} << qsizetype(0);
        QTest::newRow("a mark outside comments is a rule's part")
            << QStringLiteral("0 1 1 r $INITIAL_TAPE\n") << QStringList{"_"} << qsizetype(0);
    }
    void morphettInputInComment()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, tape);
        QFETCH(qsizetype, head);
        // No options are passed, so the tape and head come only from the mark in the file.
        const Import import = readMorphett(program, {});
        QVERIFY2(import.ok(), qPrintable(import.error ? import.error->text() : QString()));
        QCOMPARE(import.tape, tape);
        QCOMPARE(import.head, head);
    }

    // Importa... and zelvo-run use the input of the file's comment when no
    // other input is given.
    void morphettInputReachesTheTape()
    {
        Window window;
        const QString path = writeFile(dir_, QStringLiteral("hack.txt"),
                                       QByteArrayLiteral("; A hack to load the tape: $INITIAL_TAPE: 1011\n"
                                                         "0 1 1 r 0\n0 0 0 r 0\n0 _ _ * halt\n"));
        // No input is passed, so the tape must come from the comment's mark.
        QVERIFY(importMachine(window.form, Format::Morphett, path).ok());
        const RunOutcome run = window.form.runPresses(100);
        QCOMPARE(run.end, RunEnd::Finished);
        // Four steps right over 1011, then "0 _ _ * halt" on the blank. That halt does not move,
        // so no step is added: 5 in all.
        QCOMPARE(run.steps, 5);
    }

    // A JFLAP 6 file, whose states are blocks with empty inner machines,
    // reads as the same machine written with states.
    void jffBlocksAsStates()
    {
        // Both readings get the same input, start and name, so any difference in table or tape
        // comes from the layout alone.
        const ImportOptions options{QStringLiteral("11+1"), QString(), QStringLiteral("add.jff")};
        const Import states = readJff(jffAdd, options);
        const Import blocks = readJff(jffAddBlocks, options);
        QVERIFY2(blocks.ok(), qPrintable(blocks.error ? blocks.error->text() : QString()));
        QVERIFY(states.ok());
        // The note below "fine" names add.jff in both, so even the full table texts must be equal.
        QCOMPARE(blocks.table, states.table);
        QCOMPARE(blocks.tape, states.tape);
    }

    // The halt after a move: a state that writes back and stops.
    void haltAfterMove()
    {
        // A halt entered with a move. The translation cannot stop in the same step as the move, so
        // the halt becomes a state of its own.
        const Import import = readMorphett(QStringLiteral("0 a b r halt\n"), {});
        QVERIFY(import.ok());
        // The halt state gets one stop rule for each symbol the machine knows (_, a and b), and
        // each writes back what it reads.
        QCOMPARE(ruleLines(import.table), QStringList({"1,a,b,d,halt", "halt,_,_,stop", "halt,a,a,stop", "halt,b,b,stop"}));
        QCOMPARE(import.notes.size(), 1);
        // The summary has to warn that such a run takes one step more here.
        QVERIFY(import.summary.contains(QStringLiteral("un passo in piu'")));
    }

    // The import arrives as LOAD makes a pair arrive, and Annulla takes it
    // back whole.
    void importIntoWindow()
    {
        Window window;
        window.form.Text2 = QStringLiteral("1,0,1,d,1\r\nfine\r\n");
        // The head is moved away from its default, so the check below shows that the input is
        // placed at the current head.
        window.form.setHead(700);
        window.form.RefreshTapeWindow();
        const QString tableBefore = window.form.Text2;
        const QString path = writeFile(dir_, QStringLiteral("incremento.txt"), morphettIncrement.toUtf8());
        const ImportOutcome outcome = importMachine(window.form, Format::Morphett, path);
        QVERIFY(outcome.ok());
        // The file name replaces the machine name shown in Text3, and Text6 holds the start state,
        // 1.
        QCOMPARE(window.form.Text3, QStringLiteral("incremento.txt"));
        QCOMPARE(window.form.Text6, QStringLiteral("1"));
        QCOMPARE(window.form.head(), 700);
        // With the head at 700, the window shows the input's first cell at box 16 and its last,
        // the fourth, at box 19. The blank "_" follows it.
        QCOMPARE(window.form.Text1[16], QStringLiteral("1"));
        QCOMPARE(window.form.Text1[19], QStringLiteral("1"));
        QCOMPARE(window.form.Text1[20], QStringLiteral("_"));
        // Cell 1 is far from the input, yet it holds the import's blank "_": the whole tape is
        // refilled, not only the input's cells.
        QCOMPARE(window.form.tape[1], QStringLiteral("_"));
        QVERIFY(window.form.Text2.startsWith(QStringLiteral("1,0,0,d,1\r\n")));
        QVERIFY(window.form.Text2.endsWith(QStringLiteral("\r\n")));
        QCOMPARE(window.form.Text5, outcome.import.summary);

        // One Annulla restores the table, the tape and the name together, so the import is a
        // single undo step.
        window.form.Annulla_Click();
        QCOMPARE(window.form.Text2, tableBefore);
        QCOMPARE(window.form.tape[701], QStringLiteral("0"));
        QCOMPARE(window.form.Text3, QStringLiteral("DEFAULT"));
    }

    // Importa... of a Morphett file without rules for state 0 asks where the
    // machine starts; Annulla in that box imports nothing.
    void morphettStartState_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QString>("firstRule");  // empty: nothing imported
        // No rule has state 0, and "a" is the only state named in the file. That makes it the
        // default answer the dialog offers.
        const QByteArray noZero("a 0 1 r a\na _ _ * halt\n; $INITIAL_TAPE: 00\n");
        QTest::newRow("no rules for 0: the answer is the start") << noZero << "a" << true << "1,0,1,d,1";
        // An empty answer stands for Annulla in the fake dialog, and then nothing at all may
        // change.
        QTest::newRow("no rules for 0: Annulla imports nothing") << noZero << "" << true << "";
        QTest::newRow("rules for 0: not asked") << QByteArray("0 0 1 r 0\n") << "x" << false << "1,0,1,d,1";
        // A wildcard state has rules for every state, 0 included, so there is nothing to ask.
        QTest::newRow("rules for every state: not asked") << QByteArray("* 0 1 r *\n") << "x" << false << "1,0,1,d,1";
    }
    void morphettStartState()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, answer);
        QFETCH(bool, asked);
        QFETCH(QString, firstRule);
        Window window;
        // The fake UI answers the open dialog with this path and the input box with the row's
        // answer, in queue order.
        window.ui.openAnswers << writeFile(dir_, QStringLiteral("inizio.txt"), file);
        window.ui.inputAnswers << answer;
        window.form.Importa_Click();
        QCOMPARE(window.ui.inputs.size(), asked ? 1 : 0);
        if (asked) {
            QCOMPARE(window.ui.inputs[0].title, QStringLiteral("Stato iniziale"));
            QCOMPARE(window.ui.inputs[0].defaultText, QStringLiteral("a"));
            QVERIFY(window.ui.inputs[0].prompt.contains(QStringLiteral("(stati del file: a)")));
        }
        if (firstRule.isEmpty()) {
            QCOMPARE(window.form.Text2, QString());
            QCOMPARE(window.form.Text3, QStringLiteral("DEFAULT"));
            // No undo entry either: a cancelled import leaves no trace in the history.
            QVERIFY(!window.form.history.canUndo());
        } else {
            QVERIFY2(window.form.Text2.startsWith(firstRule + QStringLiteral("\r\n")), qPrintable(window.form.Text2));
            QCOMPARE(window.form.Text3, QStringLiteral("inizio.txt"));
        }
    }

    // A refused file changes nothing but the information line.
    void refusedImportChangesNothing()
    {
        Window window;
        const QString path = writeFile(dir_, QStringLiteral("rotto.txt"), QByteArrayLiteral("0 1 1 r\n"));
        const ImportOutcome outcome = importMachine(window.form, Format::Morphett, path);
        QVERIFY(!outcome.ok());
        QCOMPARE(window.form.Text5, QStringLiteral("Importazione non riuscita: riga 1: una regola ha cinque parti (stato, "
                                                    "simbolo letto, simbolo scritto, mossa, nuovo stato) e un '!' facoltativo; "
                                                    "qui ce ne sono 4"));
        QCOMPARE(window.form.Text2, QString());
        QCOMPARE(window.form.Text3, QStringLiteral("DEFAULT"));
        // Cell 5000 keeps the default "0", showing that the tape was not touched.
        QCOMPARE(window.form.tape[5000], QStringLiteral("0"));
        QVERIFY(!window.form.history.canUndo());
    }

    // Where an import's input goes: its head cell under the head when the
    // input fits on the tape around it and the window stays on the tape,
    // else under cell 5000, else nowhere.
    void importHeadPlacesTheInput_data()
    {
        QTest::addColumn<int>("cells");
        QTest::addColumn<int>("inputHead");
        QTest::addColumn<qint64>("head");
        QTest::addColumn<qint64>("placed");  // -1: nowhere
        // The columns are the input's length, the input's own head index within it, and the form's
        // head. The result is the tape cell where the input's head cell lands, or -1.
        QTest::newRow("fits at the head") << 3 << 0 << qint64(100) << qint64(100);
        QTest::newRow("input head inside the input") << 5 << 2 << qint64(100) << qint64(100);
        // Heads 16 and 9984 are the lowest and highest the window allows, while 15 and 9985 push
        // the window off the tape. Those rows fall back to cell 5000.
        QTest::newRow("lowest head the window allows") << 3 << 0 << qint64(16) << qint64(16);
        QTest::newRow("window off the left end") << 3 << 0 << qint64(15) << qint64(5000);
        QTest::newRow("highest head the window allows") << 1 << 0 << qint64(9984) << qint64(9984);
        QTest::newRow("window off the right end") << 1 << 0 << qint64(9985) << qint64(5000);
        // A head index of 20 at head 20 puts the input's first cell at 0, which is off the tape.
        // At 5000 it spans 4980 to 5009, which fits.
        QTest::newRow("cells before the head run off cell 1") << 30 << 20 << qint64(20) << qint64(5000);
        QTest::newRow("cells after the head run off the end") << 30 << 0 << qint64(9980) << qint64(5000);
        // 10000 cells with head index 4999 at 5000 start at 5000 - 4999 = 1 and end at 10000,
        // which is exactly the tape.
        QTest::newRow("fills cells 1 to 10000 from 5000") << 10000 << 4999 << qint64(100) << qint64(5000);
        // A head index of 5000 at 5000 would start at cell 0, and 5000 is also the fallback, so
        // there is no place for the input.
        QTest::newRow("one cell before too many") << 10000 << 5000 << qint64(100) << qint64(-1);
        QTest::newRow("longer than the tape") << 10001 << 0 << qint64(5000) << qint64(-1);
    }
    void importHeadPlacesTheInput()
    {
        QFETCH(int, cells);
        QFETCH(int, inputHead);
        QFETCH(qint64, head);
        QFETCH(qint64, placed);
        Import import;
        for (int i = 0; i < cells; ++i)
            import.tape << QStringLiteral("1");
        import.head = inputHead;
        // The last argument is the highest head for which the window's last box still falls on the
        // tape's last cell.
        const std::optional<qint64> at = importHead(import, head, Form1::headBox,
                                                    Tape::lastCell - (Form1::cellBoxes - 1 - Form1::headBox));
        QCOMPARE(at.value_or(-1), placed);
    }

    // Only a regular file is imported, and the open never waits: what
    // stands under the chosen name is refused at once by what it is, and
    // changes nothing but the information line. A name that is no UTF-8
    // (a file from a Windows zip) is opened by its bytes.
    // Esporta... replaces a file as one step; a name that is no file is left
    // as it is, and the reason names what it is.
    void exportWritesOnlyRegularFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");  // empty: the export goes through
        QTest::newRow("named pipe") << "fifo" << "e' una pipe con nome (FIFO), non un file normale";
        QTest::newRow("folder") << "folder" << "e' una cartella, non un file";
        // In a folder others can write to, a link would choose the file
        // written for them.
        QTest::newRow("link to another file") << "link" << "e' un collegamento simbolico, non un file normale";
        QTest::newRow("link that leads nowhere") << "dangling" << "e' un collegamento simbolico, non un file normale";
        QTest::newRow("old file replaced") << "file" << "";
    }
    void exportWritesOnlyRegularFiles()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("macchina.txt"));
        // Each kind puts a different thing under the target name before the export: a FIFO, a
        // folder, a symbolic link to altro.txt, or an old regular file.
        if (kind == "fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else if (kind == "folder")
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("macchina.txt")));
        else if (kind == "link" || kind == "dangling")
            QCOMPARE(::symlink(QFile::encodeName(dir.filePath(QStringLiteral("altro.txt"))).constData(),
                               QFile::encodeName(path).constData()), 0);
        else
            writeFile(dir, QStringLiteral("macchina.txt"), "vecchio");
        // Only "link" gets a target; "dangling" leaves the link pointing at a name that does not
        // exist.
        if (kind == "link")
            writeFile(dir, QStringLiteral("altro.txt"), "di un altro");
        Window window;
        // The export needs a machine in the form, so the increment is imported first from in.txt
        // in the same directory.
        QVERIFY(importMachine(window.form, Format::Morphett, writeFile(dir, QStringLiteral("in.txt"), morphettIncrement.toUtf8())).ok());
        const ExportOutcome outcome = exportMachine(window.form, Format::Morphett, path);
        QCOMPARE(outcome.reason, reason);
        if (reason.isEmpty()) {
            QVERIFY(outcome.ok());
            QFile written(path);
            QVERIFY(written.open(QIODevice::ReadOnly));
            // Success means the file on disk holds exactly the bytes the writer reported.
            QCOMPARE(written.readAll(), outcome.exported.bytes);
            return;
        }
        QVERIFY(!outcome.ok());
        QCOMPARE(window.form.Text5, QStringLiteral("Esportazione non riuscita: macchina.txt: ") + reason);
        // After a refusal the name still is what it was: a folder stays a folder, and a link stays
        // a link. Through a live link, isFile reports the target.
        QCOMPARE(QFileInfo(path).isFile(), kind == "link");
        QCOMPARE(QFileInfo(path).isDir(), kind == "folder");
        QCOMPARE(QFileInfo(path).isSymLink(), kind == "link" || kind == "dangling");
        // The link's target is neither replaced nor made.
        QFile target(dir.filePath(QStringLiteral("altro.txt")));
        QCOMPARE(target.exists(), kind == "link");
        if (kind == "link") {
            QVERIFY(target.open(QIODevice::ReadOnly));
            QCOMPARE(target.readAll(), QByteArray("di un altro"));
        }
        // Only in.txt, macchina.txt and, for "link", altro.txt may remain. A temporary file left
        // over by the writer would raise the count.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size(),
                 kind == "link" ? 3 : 2);
    }

    void importOpensOnlyRegularFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");  // empty: the import goes through
        QTest::newRow("named pipe") << "fifo" << "e' una pipe con nome (FIFO), non un file normale";
        QTest::newRow("device") << "device" << "e' un dispositivo, non un file normale";
        QTest::newRow("folder") << "folder" << "e' una cartella, non un file";
        QTest::newRow("missing") << "missing" << "il file non esiste";
        QTest::newRow("over 4 MiB") << "big" << "il file e' troppo grande (piu' di 4194304 byte)";
        QTest::newRow("name that is no UTF-8") << "latin1" << "";
    }
    void importOpensOnlyRegularFiles()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QString path = dir.filePath(QStringLiteral("macchina.txt"));
        if (kind == "fifo") {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (kind == "device") {
            // A character device that already exists, so the test needs no privileges to make one.
            path = QStringLiteral("/dev/null");
        } else if (kind == "folder") {
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("macchina.txt")));
        } else if (kind == "big") {
            // One byte over 4 MiB; the refusal message gives the limit as 4194304 bytes.
            writeFile(dir, QStringLiteral("macchina.txt"), QByteArray(4 * 1024 * 1024 + 1, ' '));
        } else if (kind == "latin1") {
            // The byte 0xe0 alone is not valid UTF-8, so the name is made through fopen with raw
            // bytes, not through QFile with a QString.
            const QByteArray name = QFile::encodeName(dir.path()) + "/C\xe0rlo.txt";
            QFile file;
            QVERIFY(file.open(::fopen(name.constData(), "wb"), QIODevice::WriteOnly, QFileDevice::AutoCloseHandle));
            QCOMPARE(file.write(morphettIncrement.toUtf8()), morphettIncrement.toUtf8().size());
            file.close();
            // pathFromBytes turns those raw bytes into the path the import takes.
            path = pathFromBytes(name);
        }
        // QTemporaryDir cannot remove a name that is no UTF-8.
        const auto unlinkLatin1 = qScopeGuard([&] {
            if (kind == "latin1")
                ::unlink(pathBytes(path).constData());
        });
        Window window;
        const ImportOutcome outcome = importMachine(window.form, Format::Morphett, path);
        if (reason.isEmpty()) {
            QVERIFY2(outcome.ok(), qPrintable(outcome.reason));
            // The lone byte 0xe0 shows in the name as the code unit 0xDC00 + 0xE0 = 0xDCE0, so the
            // name keeps the byte and the file can be opened again by it.
            QCOMPARE(window.form.Text3, QStringLiteral("C") + QChar(char16_t(0xdce0)) + QStringLiteral("rlo.txt"));
            QVERIFY(window.form.Text2.startsWith(QStringLiteral("1,0,0,d,1\r\n")));
            return;
        }
        QCOMPARE(outcome.reason, reason);
        // The message gives only the file's name and the reason, never the full path.
        QCOMPARE(window.form.Text5, QStringLiteral("Importazione non riuscita: %1: %2").arg(QFileInfo(path).fileName(), reason));
        QCOMPARE(window.form.Text2, QString());
        QCOMPARE(window.form.Text3, QStringLiteral("DEFAULT"));
        // A refused open leaves no undo step, just as a refused parse does.
        QVERIFY(!window.form.history.canUndo());
    }

    // Import, export, import: the same rules and the same tape.
    void roundTrip_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("input");
        const int m = int(Format::Morphett), y = int(Format::Yaml), j = int(Format::Jff);
        QTest::newRow("morphett increment") << m << m << morphettIncrement.toUtf8() << QString();
        QTest::newRow("morphett wildcards") << m << m << morphettWildcards.toUtf8() << QString();
        QTest::newRow("morphett renamed names") << m << m << morphettNames.toUtf8() << QString();
        // States whose rules only write back and stop, that no rule enters:
        // their rules are written as lines, not dropped as a halt state's.
        QTest::newRow("morphett start state only halts") << m << m << QByteArray("x * * r 0\n0 _ * * halt\n") << QString();
        QTest::newRow("morphett halting state never entered") << m << m << QByteArray("0 * * r 0\n1 _ * * halt\n") << QString();
        // State 1 stops on 1 but has no rule for 0. A state like that is not a halt state, so its
        // one rule has to survive the round trip.
        QTest::newRow("morphett state that stops on one symbol only")
            << m << m << QByteArray("0 0 0 r 1\n0 1 1 r 1\n1 1 1 * halt\n; $INITIAL_TAPE: 01\n") << QString();
        // A state that stops on every symbol the machine knows keeps its
        // name when that name does not begin with "halt".
        QTest::newRow("morphett state that stops on every symbol") << m << m << QByteArray("0 * * r 1\n1 _ * * halt\n") << QString();
        QTest::newRow("yaml increment") << y << y << yamlIncrement << QString();
        QTest::newRow("yaml document") << y << y << yamlDocument << QString();
        QTest::newRow("yaml stuck") << y << y << yamlStuck << QString();
        // JFLAP can only be read, so its machine is checked by going out as YAML and back.
        QTest::newRow("jff stuck to yaml") << j << y << jffStuck << QStringLiteral("00");
        const int b = int(Format::BusyBeaver);
        QTest::newRow("bb two states") << b << b << QByteArray("1RB1LB_1LA1RZ\n") << QString();
        // "---" marks a transition that is not defined; each state has three characters per
        // symbol, here for the symbols 0, 1 and 2.
        QTest::newRow("bb three symbols, an undefined transition") << b << b << QByteArray("1RB2LB---_2LA2RB1LZ") << QString();
        QTest::newRow("bb to yaml") << b << y << QByteArray("1RB1LB_1LA1RZ") << QString();
    }
    void roundTrip()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QByteArray, file);
        QFETCH(QString, input);
        ImportOptions options;
        if (!input.isEmpty())
            options.input = input;
        Window window;
        // The first import fills window, and its tape and head are the reference for the
        // comparison below.
        const ImportOutcome first = importMachine(window.form, Format(from), writeFile(dir_, QStringLiteral("first"), file), options);
        QVERIFY(first.ok());
        const QString exported = dir_.filePath(QStringLiteral("exported"));
        const ExportOutcome out = exportMachine(window.form, Format(to), exported);
        QVERIFY2(out.ok(), qPrintable(out.exported.error ? out.exported.error->text() : out.reason));
        // A YAML machine halts by entering a state without instructions,
        // never by a stop rule that would have to move.
        if (from == int(Format::Yaml) && to == int(Format::Yaml))
            QCOMPARE(out.exported.notes, QStringList());
        Window again;
        const ImportOutcome second = importMachine(again.form, Format(to), exported);
        QVERIFY2(second.ok(), qPrintable(second.import.error ? second.import.error->text() : second.reason));
        // Only the rule lines are compared; the note text below "fine" names the file and may
        // differ between imports.
        QCOMPARE(ruleLines(second.import.table), ruleLines(first.import.table));
        // The head and the 41 cells around it must match, so the input's placement survives the
        // export too.
        QCOMPARE(again.form.head(), window.form.head());
        for (qint64 cell = window.form.head() - 20; cell <= window.form.head() + 20; ++cell)
            QCOMPARE(again.form.tape[cell], window.form.tape[cell]);
    }

    // The writers on a machine of the program's own: a stop rule goes to a
    // halt state, moves are translated, the tape's filling symbol is the
    // blank, and the file reads back as the same machine.
    void writers()
    {
        ExportSource source;
        // A stop rule in state 2 and a second rule for (1,0) after the first, with a free-text
        // comment below "fine".
        source.table = QStringLiteral("1,0,1,d,2\r\n2,0,0,s,1\r\n2,1,1,stop\r\n1,0,x,d,9\r\nfine\r\ncommento");
        source.state = QStringLiteral("1");
        // The tape is filled with "0", so "0" counts as the blank when written out. Cell 5 holds
        // the only other symbol, one cell right of the head.
        source.tape = std::vector<QString>(20, QStringLiteral("0"));
        source.tape[5] = QStringLiteral("1");
        source.head = 4;
        const Export morphett = writeMorphett(source);
        QVERIFY(morphett.ok());
        const QStringList lines = QString::fromUtf8(morphett.bytes).split(u'\n');
        // The mark starts at the head, cell 4, written as "*" and then "_" for the blank "0". Cell
        // 5 follows as "1".
        QVERIFY(lines.contains(QStringLiteral("; $INITIAL_TAPE: *_1")));
        // The start state 1 is written as Morphett's 0, so "1,0,1,d,2" becomes "0 _ 1 r 2".
        QVERIFY(lines.contains(QStringLiteral("0 _ 1 r 2")));
        QVERIFY(lines.contains(QStringLiteral("2 _ _ l 0")));
        QVERIFY(lines.contains(QStringLiteral("2 1 1 * halt")));
        QVERIFY(!lines.contains(QStringLiteral("0 _ x r 9")));  // only the first rule for a state and symbol runs

        const Export yaml = writeYaml(source);
        QVERIFY(yaml.ok());
        const YAML::Node program = YAML::Load(yaml.bytes.toStdString());
        // YAML keeps the tape's own filling symbol as the blank, not "_".
        QCOMPARE(scalar(program["blank"]), QStringLiteral("0"));
        QCOMPARE(scalar(program["input"]), QStringLiteral("01"));
        // YAML cannot stop without moving, so the stop rule on 1 becomes a right move into a state
        // named halt. The single note says so.
        QCOMPARE(scalar(program["table"]["2"]["1"]["R"]), QStringLiteral("halt"));
        // halt is present but has no instructions, which is how that format halts.
        QVERIFY(program["table"]["halt"].IsNull());
        QCOMPARE(yaml.notes.size(), 1);
    }

    void refusals_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("message");
        const int m = int(Format::Morphett), y = int(Format::Yaml), j = int(Format::Jff);
        QTest::newRow("morphett: four parts")
            << m << QByteArrayLiteral("; x\n0 1 1 r\n")
            << "riga 2: una regola ha cinque parti (stato, simbolo letto, simbolo scritto, mossa, nuovo stato) e un '!' facoltativo; qui ce ne sono 4";
        QTest::newRow("morphett: sixth part not a breakpoint")
            << m << QByteArrayLiteral("0 1 1 r 0 x\n") << "riga 1: la sesta parte puo' essere solo '!', non 'x'";
        QTest::newRow("morphett: symbol of two characters")
            << m << QByteArrayLiteral("0 10 1 r 0\n") << "riga 1: il simbolo letto '10' deve essere un solo carattere";
        QTest::newRow("morphett: unknown move")
            << m << QByteArrayLiteral("\n\n0 1 1 x 0\n") << "riga 3: la mossa 'x' non e' l, r o *";
        QTest::newRow("morphett: too many rules after expansion")
            << m << QByteArrayLiteral("; $INITIAL_TAPE: 0123456789abcdefghijklmnopqrstuvwxyz\n"
                                      "0 * * r 1\n1 * * r 2\n2 * * r 3\n3 * * r 4\n4 * * r 5\n5 * * r 6\n6 * * r 7\n")
            << "la macchina tradotta ha 259 regole, e la tabella ne contiene al massimo 255";
        QTest::newRow("yaml: not yaml")
            << y << QByteArrayLiteral("blank: ' '\ntable: {a: [\n") << "riga 3: il testo non e' YAML valido";
        QTest::newRow("yaml: no blank")
            << y << QByteArrayLiteral("start state: a\ntable: {a: {}}\n") << "riga 1: manca la chiave 'blank' (il simbolo bianco)";
        QTest::newRow("yaml: blank of two characters")
            << y << QByteArrayLiteral("blank: '00'\nstart state: a\ntable: {a: }\n") << "riga 1: il bianco '00' deve essere un solo carattere";
        QTest::newRow("yaml: undeclared state")
            << y << QByteArrayLiteral("blank: '0'\nstart state: A\ntable:\n  A:\n    0: {write: 1, R: Z}\n")
            << "riga 5: lo stato 'Z' non e' dichiarato nella tabella";
        QTest::newRow("yaml: undeclared start state")
            << y << QByteArrayLiteral("blank: '0'\nstart state: B\ntable:\n  A:\n") << "riga 2: lo stato iniziale 'B' non e' dichiarato nella tabella";
        QTest::newRow("yaml: two moves")
            << y << QByteArrayLiteral("blank: '0'\nstart state: A\ntable:\n  A:\n    0: {L: A, R: A}\n")
            << "riga 5: un'istruzione deve avere una sola mossa, L o R (il formato non ha mosse ferme)";
        QTest::newRow("yaml: a symbol twice")
            << y << QByteArrayLiteral("blank: '0'\nstart state: A\ntable:\n  A:\n    0: R\n    [1, 0]: L\n")
            << "riga 6: lo stato 'A' ha due istruzioni per il simbolo '0'";
        QTest::newRow("yaml: unknown instruction")
            << y << QByteArrayLiteral("blank: '0'\nstart state: A\ntable:\n  A:\n    0: S\n")
            << "riga 5: l'istruzione 'S' non e' L, R, una mappa con L o R, ne' un sinonimo";
        QTest::newRow("yaml: error inside a saved document")
            << y << QByteArrayLiteral("name: x\nsource code: |\n  blank: '0'\n  start state: A\n  table:\n    A:\n      0: {write: 1, R: Z}\n")
            << "riga 7: lo stato 'Z' non e' dichiarato nella tabella";
        QTest::newRow("jff: not xml")
            << j << QByteArrayLiteral("<structure>\n<type>turing</tipo>\n</structure>\n")
            << "riga 2: il testo non e' XML valido (Opening and ending tag mismatch.)";
        QTest::newRow("jff: finite automaton")
            << j << QByteArrayLiteral("<structure><type>fa</type></structure>")
            << "il file non contiene una macchina di Turing di JFLAP (il tipo e' 'fa')";
        QTest::newRow("jff: two tapes")
            << j << QByteArrayLiteral("<structure>\n<type>turing</type>\n<tapes>2</tapes>\n</structure>")
            << "riga 3: la macchina ha '2' nastri: si traduce solo una macchina a un nastro";
        QTest::newRow("jff: a block holding a machine")
            << j << QByteArrayLiteral("<structure><type>turing</type><automaton>\n<block id=\"0\" name=\"b\"><tag>Machine0</tag><initial/></block>\n"
                                      "<Machine0><structure><type>turing</type><automaton>\n<state id=\"0\"><initial/></state>\n"
                                      "</automaton></structure></Machine0>\n</automaton></structure>")
            << "riga 2: il blocco 'b' contiene una macchina (<Machine0>): si traduce solo una macchina fatta di stati";
        QTest::newRow("jff: a block holding a machine, the machine first")
            << j << QByteArrayLiteral("<structure><type>turing</type><automaton>\n<M><block id=\"9\"/></M>\n"
                                      "<block id=\"0\" name=\"b\"><tag>M</tag><initial/></block>\n</automaton></structure>")
            << "riga 3: il blocco 'b' contiene una macchina (<M>): si traduce solo una macchina fatta di stati";
        QTest::newRow("jff: a block inside a state")
            << j << QByteArrayLiteral("<structure><type>turing</type><automaton>\n<state id=\"0\"><block id=\"1\"/></state>\n</automaton></structure>")
            << "riga 2: la macchina usa blocchi (<block>): si traduce solo una macchina fatta di stati";
        QTest::newRow("jff: nondeterministic")
            << j << QByteArrayLiteral("<structure><type>turing</type><automaton>\n<state id=\"0\"><initial/></state>\n"
                                      "<transition><from>0</from><to>0</to><read>a</read><write>b</write><move>R</move></transition>\n"
                                      "<transition><from>0</from><to>0</to><read>~</read><write>c</write><move>R</move></transition>\n"
                                      "</automaton></structure>")
            << "riga 4: lo stato 'q0' ha due transizioni per lo stesso simbolo (righe 3 e 4): la macchina non e' deterministica";
        QTest::newRow("jff: no initial state")
            << j << QByteArrayLiteral("<structure><type>turing</type><automaton><state id=\"0\"/></automaton></structure>")
            << "la macchina non ha uno stato iniziale";
        QTest::newRow("jff: unknown move")
            << j << QByteArrayLiteral("<structure><type>turing</type>\n<automaton><state id=\"0\"><initial/></state>\n"
                                      "<transition><from>0</from><to>0</to><read>a</read><write>b</write><move>X</move></transition>\n"
                                      "</automaton></structure>")
            << "riga 3: la mossa 'X' non e' L, R o S";
        const int b = int(Format::BusyBeaver);
        QTest::newRow("bb: nothing") << b << QByteArrayLiteral("\n  \n") << "non c'e' nessuna macchina: la notazione e' come 1RB1LB_1LA1RZ";
        QTest::newRow("bb: two lines") << b << QByteArrayLiteral("1RB1LB_1LA1RZ\n\n1RB1LB_1LA1RZ\n")
                                       << "riga 3: la notazione busy beaver e' una sola riga";
        QTest::newRow("bb: states of different widths") << b << QByteArrayLiteral("1RB1LB_1LA")
                                                        << "riga 1: lo stato B e' '1LA': ogni stato ha tre caratteri per simbolo, quanti gli altri stati";
        QTest::newRow("bb: a symbol not among the machine's")
            << b << QByteArrayLiteral("1RB2LB_1LA1RZ")
            << "riga 1: la transizione '2LB' dello stato A per il simbolo 1 scrive '2': i simboli sono le cifre da 0 a 1";
        QTest::newRow("bb: a move that stays") << b << QByteArrayLiteral("1RB1SB_1LA1RZ")
                                               << "riga 1: la transizione '1SB' dello stato A per il simbolo 1 ha la mossa 'S': le mosse sono L e R";
        QTest::newRow("bb: a state the machine has not")
            << b << QByteArrayLiteral("1RB1LB_1LA1RH")
            << "riga 1: la transizione '1RH' dello stato B per il simbolo 1 va nello stato 'H', che non c'e': la macchina ha gli stati da A a B, e Z o - la fermano";
        QTest::newRow("bb: 27 states")
            << b << QByteArray("1RA_").repeated(26) + "1RA"
            << "riga 1: la macchina ha 27 stati: la notazione ne nomina al massimo 26 (da A a Z)";
        // 26 states of 10 symbols are 260 transitions: more than the table holds.
        QTest::newRow("bb: more rules than the table holds")
            << b << (QByteArray("1RA").repeated(10) + '_').repeated(25) + QByteArray("1RA").repeated(10)
            << "la macchina tradotta ha 260 regole, e la tabella ne contiene al massimo 255";
    }
    void refusals()
    {
        QFETCH(int, format);
        QFETCH(QByteArray, file);
        QFETCH(QString, message);
        // All four readers go through one entry point with no options, so refusals come from the
        // bytes alone.
        const Import import = readMachine(Format(format), file, {});
        QVERIFY(!import.ok());
        QCOMPARE(import.error->text(), message);
        // A refused file yields no table at all, not a partial one.
        QVERIFY(import.table.isEmpty());
    }

    // Files made to cost their reader all they can: each ends in its
    // refusal or its machine, having taken no more than a file of its size
    // should (bench/bench_hostile.cpp measures them at the readers' size
    // limit). error: the refusal, or empty; detail: for a machine, a
    // renaming or a note it must report.
    void hostileFiles_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("detail");
        const int m = int(Format::Morphett), y = int(Format::Yaml), j = int(Format::Jff);
        // Deeper than the stack: reading the text by descending into each
        // element overflowed it.
        const qsizetype deep = 300000;
        QTest::newRow("jff: elements nested in <type>")
            << j << jffDeepElements("type", deep) << "riga 2: <type> deve contenere solo testo, non l'elemento <x>" << "";
        QTest::newRow("jff: elements nested in <tapes>")
            << j << jffDeepElements("tapes", deep) << "riga 2: <tapes> deve contenere solo testo, non l'elemento <x>" << "";
        QTest::newRow("jff: elements nested in <from>")
            << j << jffDeepElements("from", deep) << "riga 3: <from> deve contenere solo testo, non l'elemento <x>" << "";
        QTest::newRow("jff: elements nested in <read>")
            << j << jffDeepElements("read", deep) << "riga 3: <read> deve contenere solo testo, non l'elemento <x>" << "";
        // Renaming by a count per name: each state one try.
        QTest::newRow("jff: 1000 states of one name")
            << j << jffStatesOfOneName(1000, false) << "" << "stato 'q' -> 'q'999' (due stati hanno lo stesso nome)";
        QTest::newRow("jff: states of one name in a chain")
            << j << jffStatesOfOneName(200, true) << "" << "stato 'q' -> 'q'199' (due stati hanno lo stesso nome)";
        QTest::newRow("jff: 8000 states of one name")
            << j << jffStatesOfOneName(8000, false)
            << "riga 1022: il file ha piu' di 1020 stati, e la tabella contiene al massimo 255 regole" << "";
        // The synonyms are looked up by name, and the nodes counted before
        // the tree is built.
        QTest::newRow("yaml: 4000 synonyms, each instruction naming one")
            << y << yamlSynonyms(4000) << "la macchina tradotta ha 4000 regole, e la tabella ne contiene al massimo 255" << "";
        QTest::newRow("yaml: 10000 synonyms")
            << y << yamlSynonyms(10000)
            << "riga 10000: il file ha piu' di 20000 elementi YAML, e la tabella contiene al massimo 255 regole" << "";
        QTest::newRow("yaml: two documents")
            << y << QByteArrayLiteral("blank: '0'\nstart state: a\ntable: {a: }\n---\nblank: '1'\n")
            << "riga 4: il file contiene piu' di un documento YAML (---): se ne legge uno solo" << "";
        QTest::newRow("yaml: table twice")
            << y << QByteArrayLiteral("blank: '0'\nstart state: a\ntable: {a: {0: R}}\ntable: {a: }\n")
            << "riga 4: la chiave 'table' compare due volte nella stessa mappa" << "";
        QTest::newRow("yaml: a synonym twice")
            << y << QByteArrayLiteral("blank: '0'\nstart state: a\nsynonyms:\n  go: R\n  go: L\ntable: {a: {0: go}}\n")
            << "riga 5: la chiave 'go' compare due volte nella stessa mappa" << "";
        QTest::newRow("yaml: a key twice in a saved document's program")
            << y << QByteArrayLiteral("name: x\nsource code: |\n  blank: '0'\n  blank: '1'\n  start state: a\n  table: {a: }\n")
            << "riga 4: la chiave 'blank' compare due volte nella stessa mappa" << "";
        // An input longer than the tape is refused before it is cut into
        // cells of their own.
        QTest::newRow("yaml: an input of 300000 cells")
            << y << yamlLongInput(300000) << "riga 1: l'ingresso ha piu' di 10000 celle, e il nastro ne ha 10000" << "";
        QTest::newRow("yaml: an input as long as the tape, of 10000 symbols")
            << y << yamlLongInput(10000) << "non resta un carattere libero per il simbolo '?'" << "";
        QTest::newRow("yaml: over 1 MiB")
            << y << yamlLongInput(400000)
            << "il file e' troppo grande (piu' di 1048576 byte): un programma per turingmachine.io che entra nella "
               "tabella e' molto piu' piccolo" << "";
        QTest::newRow("morphett: an input of a million cells")
            << m << morphettLongInput(1000000) << "l'ingresso ha piu' di 10000 celle, e il nastro ne ha 10000" << "";
        // The states are a set, and the rules counted as they are read.
        QTest::newRow("morphett: 100000 distinct states")
            << m << morphettDistinctStates(100000)
            << "riga 1021: il file ha piu' di 1020 regole, e la tabella contiene al massimo 255 regole" << "";
        QTest::newRow("morphett: one rule 100000 times")
            << m << morphettOneRuleRepeated(100000) << "" << "Importata (testo del simulatore di Morphett): 3 regole";
    }
    void hostileFiles()
    {
        QFETCH(int, format);
        QFETCH(QByteArray, file);
        QFETCH(QString, error);
        QFETCH(QString, detail);
        // Every row fits under the readers' size limit, so each refusal below comes from the
        // content and not from the size check.
        QVERIFY(file.size() <= maximumFileBytes);
        const Import import = readMachine(Format(format), file, {});
        if (!error.isEmpty()) {
            QVERIFY(!import.ok());
            QCOMPARE(import.error->text(), error);
            return;
        }
        QVERIFY2(import.ok(), qPrintable(import.ok() ? QString() : import.error->text()));
        // detail must match either one of the renamings or the start of the summary. On failure,
        // the last renaming and the first 200 characters of the summary are printed.
        QVERIFY2(import.renamings.contains(detail) || import.summary.startsWith(detail),
                 qPrintable(import.renamings.value(import.renamings.size() - 1) + u'\n' + import.summary.left(200)));
        // The names made are all distinct.
        const QList<QString> made = import.renamedStates.values();
        // Collecting the new names into a set finds any two states renamed to the same name.
        QCOMPARE(QSet<QString>(made.begin(), made.end()).size(), made.size());
    }

    void exportRefusals_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("message");
        const int m = int(Format::Morphett), y = int(Format::Yaml);
        QTest::newRow("morphett: symbol of three characters")
            << m << "1,0,0,d,1\r\n1,abc,1,s,1\r\nfine" << "riga 2: il simbolo 'abc' non e' di un solo carattere, come il formato di Morphett vuole";
        QTest::newRow("yaml: a move that stays")
            << y << "1,0,0,d,1\r\n1,1,1,x,2\r\nfine" << "riga 2: la mossa 'x' lascia ferma la testina, e turingmachine.io non ha questa mossa";
        // The table line "1,0,0" has two commas, and the export refuses it with the table's own
        // rule.
        QTest::newRow("morphett: a line the table refuses")
            << m << "1,0,0,d,1\r\n1,0,0\r\nfine" << "riga 2: la regola ha meno di tre virgole";
        QTest::newRow("yaml: no new state")
            << y << "1,0,0,d\r\nfine" << "riga 1: manca il nuovo stato, e la mossa non e' stop";
        // JFLAP is import-only, so the writer refuses whatever table it is given.
        QTest::newRow("jff: only read")
            << int(Format::Jff) << "1,0,0,d,1" << "il formato JFLAP si puo' solo importare";
        const int b = int(Format::BusyBeaver);
        QTest::newRow("bb: a symbol that is no digit")
            << b << "1,0,1,d,1\r\n1,1,x,s,1\r\nfine" << "riga 2: il simbolo 'x' non e' una cifra: la notazione busy beaver ha i simboli 0, 1, 2, ...";
        QTest::newRow("bb: a move that stays")
            << b << "1,0,1,d,1\r\n1,1,1,-,1\r\nfine" << "riga 2: la mossa '-' lascia ferma la testina: nella notazione busy beaver ogni transizione muove";
        QString many;
        // Each state n goes to n + 1, so 27 rules name the states 1 to 28.
        for (int state = 1; state <= 27; ++state)
            many += QStringLiteral("%1,0,1,d,%2\r\n").arg(state).arg(state + 1);
        QTest::newRow("bb: 28 states") << b << many + QStringLiteral("fine")
                                       << "la macchina ha 28 stati: la notazione ne nomina al massimo 26 (da A a Z)";
    }
    void exportRefusals()
    {
        QFETCH(int, format);
        QFETCH(QString, table);
        QFETCH(QString, message);
        ExportSource source;
        source.table = table;
        source.state = QStringLiteral("1");
        // The tape is ten cells of "0" and the head is left at its default, so only the table can
        // cause these refusals.
        source.tape = std::vector<QString>(10, QStringLiteral("0"));
        const Export exported = writeMachine(Format(format), source);
        QVERIFY(!exported.ok());
        QCOMPARE(exported.error->text(), message);
    }

    // The busy-beaver champions, written from their published tables: the
    // steps to the halt and the symbols other than 0 left on the tape are
    // the published ones, with the one step more of the halt after a move.
    void busyBeavers_data()
    {
        QTest::addColumn<QByteArray>("machine");
        QTest::addColumn<qint64>("steps");
        QTest::addColumn<int>("nonzero");
        // In the notation each state is written as three characters per symbol: the written
        // symbol, L or R, and the next state. Z stops the machine.
        QTest::newRow("BB(2): 6 steps, 4 ones") << QByteArray("1RB1LB_1LA1RZ") << qint64(6) << 4;
        QTest::newRow("BB(3): 21 steps, 5 ones") << QByteArray("1RB1RZ_1LB0RC_1LC1LA") << qint64(21) << 5;
        QTest::newRow("BB(3) ones: 14 steps, 6 ones") << QByteArray("1RB1RZ_0RC1RB_1LC1LA") << qint64(14) << 6;
        QTest::newRow("BB(4): 107 steps, 13 ones") << QByteArray("1RB1LB_1LA0LC_1RZ1LD_1RD0RA") << qint64(107) << 13;
        QTest::newRow("BB(2,3): 38 steps, 9 symbols") << QByteArray("1RB2LB1RZ_2LA2RB1LB") << qint64(38) << 9;
        QTest::newRow("BB(2,4): 3932964 steps, 2050 symbols")
            << QByteArray("1RB2LA1RA1RA_1LB1LA3RB1RZ") << qint64(3932964) << 2050;
    }
    void busyBeavers()
    {
        QFETCH(QByteArray, machine);
        QFETCH(qint64, steps);
        QFETCH(int, nonzero);
        Window window;
        const ImportOutcome outcome = importMachine(window.form, Format::BusyBeaver, writeFile(dir_, QStringLiteral("bb.bb"), machine));
        QVERIFY2(outcome.ok(), qPrintable(outcome.import.error ? outcome.import.error->text() : outcome.reason));
        // The notation's blank is always 0, and the whole tape is filled with it; cell 1, far from
        // the head, shows that.
        QCOMPARE(outcome.import.blank, QStringLiteral("0"));
        QCOMPARE(window.form.tape[1], QStringLiteral("0"));
        // Ten spare presses beyond the published count, so a run that overshoots is seen in the
        // step count rather than cut off.
        const RunOutcome run = window.form.runPresses(steps + 10);
        QCOMPARE(run.end, RunEnd::Finished);
        // Every transition in the notation moves, so entering Z is always a halt after a move,
        // which costs one more step here.
        QCOMPARE(run.steps, steps + 1);
        int count = 0;
        // The non-zero count covers the whole tape from cell 1 to the last cell, so symbols
        // written far from the start are counted.
        for (qint64 cell = 1; cell <= Tape::lastCell; ++cell)
            count += window.form.tape[cell] != QStringLiteral("0") ? 1 : 0;
        QCOMPARE(count, nonzero);
    }

    // The translation of the notation, rule by rule: the states 1, 2, ...,
    // "---" no rule, the halt a state that writes back and stops.
    void busyBeaverTable()
    {
        // B's transition for 1 is "1L-": the next state "-" is taken as the halt, which the
        // translation names Z.
        const Import import = readBusyBeaver("1RB---_0LA1L-\n", ImportOptions{std::nullopt, QString(), QStringLiteral("x.bb")});
        QVERIFY(import.ok());
        // "---" for A on 1 gives no rule. Z's rules write back each symbol of the machine, 0 and
        // 1, and stop.
        QCOMPARE(ruleLines(import.table), QStringList({"1,0,1,d,2", "2,0,0,s,1", "2,1,1,s,Z", "Z,0,0,stop", "Z,1,1,stop"}));
        // A busy-beaver machine starts on a blank tape, so the input is a single 0.
        QCOMPARE(import.tape, QStringList{"0"});
        QVERIFY(import.table.contains(QStringLiteral("Importata da x.bb (notazione busy beaver).")));
    }

    // The written notation: the start state is A, the halt state Z, a stop
    // rule moves right into Z, and that is said.
    void busyBeaverWriter_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("notes");
        const QString stopMoves = QStringLiteral("una regola stop diventa una mossa a destra che ferma la macchina: la testina finisce una cella piu' a destra che qui");
        // h only writes back and stops, so it becomes Z. a and b keep their order as A and B, and
        // a symbol with no rule in a state would be written "---".
        QTest::newRow("halt state entered") << "a,0,1,d,b\r\na,1,1,s,b\r\nb,0,1,s,a\r\nb,1,1,d,h\r\nh,0,0,stop\r\nh,1,1,stop\r\nfine"
                                            << "a" << QByteArray("1RB1LB_1LA1RZ\n") << QStringList();
        // The start state must be A, so b is written first: b reads 0, writes 1, moves left into
        // a, now B, giving "1LB". Both have nothing for 1.
        QTest::newRow("start state given") << "a,0,1,d,b\r\nb,0,1,s,a\r\nfine" << "b" << QByteArray("1LB---_1RA---\n") << QStringList();
        QTest::newRow("stop rule") << "1,0,1,d,1\r\n1,1,0,stop\r\nfine" << "1" << QByteArray("1RA0RZ\n") << QStringList{stopMoves};
        // Symbols 0 to 2 each take three characters; 1 has no rule in state 1 and so gives "---".
        QTest::newRow("three symbols") << "1,0,2,s,1\r\n1,2,1,d,1\r\nfine" << "1" << QByteArray("2LA---1RA\n") << QStringList();
    }
    void busyBeaverWriter()
    {
        QFETCH(QString, table);
        QFETCH(QString, start);
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, notes);
        ExportSource source;
        source.table = table;
        source.state = start;
        // The tape is forty "0" cells with the head in the middle, so nothing on it stops the
        // export.
        source.tape = std::vector<QString>(40, QStringLiteral("0"));
        source.head = 20;
        const Export exported = writeBusyBeaver(source);
        QVERIFY2(exported.ok(), qPrintable(exported.error ? exported.error->text() : QString()));
        QCOMPARE(exported.bytes, bytes);
        QCOMPARE(exported.notes, notes);
    }

    // The notation starts on a blank tape of 0: any other tape is refused.
    void busyBeaverNeedsABlankTape()
    {
        ExportSource source;
        source.table = QStringLiteral("1,0,1,d,1");
        source.state = QStringLiteral("1");
        source.tape = std::vector<QString>(10, QStringLiteral("0"));
        // A 1 right of the head is refused too. The message counts cells from 1, so index 6 is
        // "cella 7".
        source.tape[6] = QStringLiteral("1");
        source.head = 5;
        Export exported = writeBusyBeaver(source);
        QVERIFY(!exported.ok());
        QCOMPARE(exported.error->text(), QStringLiteral("la cella 7 del nastro contiene '1': la notazione busy beaver parte da un nastro tutto 0"));
        // A tape of "_" is uniform, but its blank is not 0, and that case has a message of its
        // own.
        source.tape = std::vector<QString>(10, QStringLiteral("_"));
        exported = writeBusyBeaver(source);
        QVERIFY(!exported.ok());
        QCOMPARE(exported.error->text(), QStringLiteral("il nastro e' pieno di '_': nella notazione busy beaver il bianco e' 0"));
    }

    // The table of formats: every name a format is known by leads back to
    // it, and the dialogs list the formats that can be read, or written.
    void formatTableLeadsBack()
    {
        for (const FormatDescriptor &d : formatTable()) {
            QCOMPARE(formatFromKey(d.key), std::optional<Format>(d.format));
            for (const QString &suffix : d.suffixes)
                QCOMPARE(formatOfSuffix(QStringLiteral("a/b.") + suffix.toUpper(), readableFormats()), std::optional<Format>(d.format));
            QCOMPARE(importFilters().contains(d.filter), true);
            QCOMPARE(exportFilters().contains(d.filter), d.writable());
            // This binds only unwritable formats: those must refuse even an empty source. For a
            // writable format both sides are false whatever writeMachine returns.
            QCOMPARE(writeMachine(d.format, {}).error.has_value() && !d.writable(), !d.writable());
        }
        // Among writable formats, the JFLAP suffix maps to nothing.
        QCOMPARE(formatOfSuffix(QStringLiteral("m.jff"), writableFormats()), std::nullopt);
        QCOMPARE(formatOfPath(QStringLiteral("m.bb")), Format::BusyBeaver);
    }

    // turingmachine.io starts with the head on the input's first symbol:
    // a tape written left of the head cannot go there.
    void yamlNeedsTheHeadFirst()
    {
        ExportSource source;
        source.table = QStringLiteral("1,0,0,d,1");
        source.state = QStringLiteral("1");
        source.tape = std::vector<QString>(10, QStringLiteral("0"));
        // A 1 at index 2, left of the head at index 5. The message counts cells from 1, so it
        // names cell 3.
        source.tape[2] = QStringLiteral("1");
        source.head = 5;
        const Export exported = writeYaml(source);
        QVERIFY(!exported.ok());
        QCOMPARE(exported.error->text(), QStringLiteral("la cella 3, a sinistra della testina, non e' bianca: turingmachine.io "
                                                        "comincia con la testina sul primo simbolo scritto"));
        // The Morphett file marks the head with "*" inside the input, so the same tape exports
        // without trouble.
        QVERIFY(writeMorphett(source).ok());
    }
};

// The tests run without a GUI application object, since FakeUi stands in for every dialog.
QTEST_GUILESS_MAIN(TestFormats)
#include "tst_formats.moc"
