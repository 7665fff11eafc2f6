// zelvo-run: runs a saved machine without the window, as pressing RUN over
// and over would run it, and reports where it ended.

#include "app/form1.h"
#include "app/numbers.h"
#include "headlessui.h"
#include "grading.h"
#include "machine/runoutcome.h"
#include "output.h"
#include "machine/scratchfolder.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <unistd.h>

using namespace zelvo;

namespace {

// Exit statuses.
enum Status : int {
    Finito = 0,
    StatoVuoto = 1,
    RunFailed = 2,
    StepLimit = 3,
    BadUsage = 64,     // EX_USAGE
    Unreadable = 66,   // EX_NOINPUT
    CannotSave = 73,   // EX_CANTCREAT: --save, or the run's own folder
    CannotWrite = 74,  // EX_IOERR: standard output
};

const char *const helpText =
    "Uso: zelvo-run [opzioni] PROGRAMMA.pro\n"
    "     zelvo-run --cases CASI.txt [opzioni] PROGRAMMA.pro [PROGRAMMA2.pro ...]\n"
    "\n"
    "Esegue la macchina di Turing salvata in PROGRAMMA.pro (con il nastro\n"
    "PROGRAMMA.nas) come farebbe il simulatore premendo RUN finche' la\n"
    "macchina non si ferma, e stampa dove e' arrivata.\n"
    "\n"
    "Opzioni:\n"
    "  --steps N        passi per ogni pressione di RUN, da 1 a 10 (10)\n"
    "  --max-steps N    si ferma dopo la pressione in cui N passi sono stati\n"
    "                   eseguiti, da 0 a 1000000000000000 (100000000)\n"
    "  --head N         cella della testina all'inizio, da 16 a 9984 (5000)\n"
    "  --state S        stato iniziale (1)\n"
    "  --input TESTO    al posto del nastro salvato: un nastro di soli \"0\"\n"
    "                   (o del carattere di --blank) con TESTO scritto dalla\n"
    "                   testina in poi, un carattere per cella, come fa EDIT;\n"
    "                   ripetibile: una riga di risultato per ogni TESTO\n"
    "  --blank C        il carattere bianco del nastro (0); anche vuoto\n"
    "  --save OUT.pro   salva la macchina finale come SAVE (OUT.pro e OUT.nas)\n"
    "  --trace          una riga per ogni passo eseguito\n"
    "  --json           righe JSON al posto del testo\n"
    "  --cases CASI.txt corregge le macchine con i casi del file: un caso per\n"
    "                   riga, tre campi separati da un tabulatore: l'ingresso\n"
    "                   (come --input), l'esito atteso (FINITO, STATO VUOTO o *)\n"
    "                   e il nastro atteso come lo stampa la riga di risultato\n"
    "                   (* per qualsiasi); righe vuote e righe che iniziano\n"
    "                   con # saltate. --max-steps vale per ogni caso\n"
    "  --junit OUT.xml  con --cases, anche i risultati in JUnit XML\n"
    "  -h, --help       questo aiuto\n"
    "  --version        la versione\n"
    "\n"
    "Risultato: esito, informazione (la riga delle informazioni), stato,\n"
    "testina, passi eseguiti, contatore (come lo mostrerebbe il simulatore) e\n"
    "il nastro dalla prima all'ultima cella non bianca.\n"
    "\n"
    "Stato di uscita: 0 FINITO, 1 STATO VUOTO, 2 errore dell'esecuzione,\n"
    "3 limite di passi raggiunto, 64 uso errato, 66 file non leggibile,\n"
    "73 salvataggio non riuscito o cartella di lavoro non creata, 74 standard\n"
    "output non scrivibile. Con piu' --input vale il piu' alto. Con --cases:\n"
    "0 tutti i casi corretti, 1 almeno un caso errato (o i codici qui sopra).\n";

void say(const QString &message)
{
    std::fputs(qPrintable(QStringLiteral("zelvo-run: ") + message + u'\n'), stderr);
}

int usageError(const QString &message)
{
    say(message);
    say(QStringLiteral("usare --help per l'aiuto"));
    return BadUsage;
}

// The system's reason for the first write to standard output that failed
// (a full disk, a closed file); nothing is written after it.
std::optional<QString> outputError;

void noteOutputError()
{
    if (!outputError)
        outputError = QString::fromLocal8Bit(std::strerror(errno));
}

void print(const QString &line)
{
    if (outputError)
        return;
    const QByteArray bytes = line.toUtf8() + '\n';
    if (std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout) != std::size_t(bytes.size()))
        noteOutputError();
}

// Pushes what was printed out to standard output; false, with a message,
// when it could not be written.
bool flushOutput()
{
    if (!outputError && (std::fflush(stdout) != 0 || std::ferror(stdout)))
        noteOutputError();
    if (outputError)
        say(QStringLiteral("impossibile scrivere sullo standard output: ") + *outputError);
    return !outputError;
}

// The option parser's own complaints, in Italian.
QString parserError(const QCommandLineParser &parser)
{
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty())
        return QStringLiteral("opzione sconosciuta: ") + unknown.first();
    static const QRegularExpression quotedName(QStringLiteral("'([^']*)'"));
    const QString text = parser.errorText();
    const QString name = quotedName.match(text).captured(1);
    if (text.startsWith(QLatin1String("Missing value")))
        return QStringLiteral("manca il valore dopo ") + name;
    if (text.startsWith(QLatin1String("Unexpected value")))
        return QStringLiteral("l'opzione ") + name + QStringLiteral(" non vuole un valore");
    return QStringLiteral("riga di comando non valida: ") + text;
}

// The largest --max-steps: the step counter is a double in the window's
// model, exact up to 2^53, and a press adds up to 10 to it. At a hundred
// million steps a second, 10^15 steps take some four months.
constexpr qint64 maxStepsLimit = 1'000'000'000'000'000;

// One character as EDIT takes it into a cell (a character outside the Basic
// Multilingual Plane is two UTF-16 units), or none.
bool oneCharacterOrNone(const QString &text)
{
    return text.size() <= 1 || (text.size() == 2 && text[0].isHighSurrogate() && text[1].isLowSurrogate());
}

std::optional<qint64> wholeNumber(const QString &text, qint64 low, qint64 high)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok, 10);
    if (!ok || value < low || value > high)
        return std::nullopt;
    return value;
}

// Shows how far a long run has come, about once a second, on a terminal.
class Progress {
public:
    explicit Progress(qint64 limit) : enabled_(isatty(STDERR_FILENO) != 0), limit_(limit) { clock_.start(); }
    ~Progress() { clear(); }

    void operator()(qint64 steps)
    {
        if (!enabled_)
            return;
        const qint64 now = clock_.elapsed();
        if (now - shownAt_ < 1000)
            return;
        shownAt_ = now;
        std::fprintf(stderr, "\rzelvo-run: %lld passi eseguiti (limite %lld)...", static_cast<long long>(steps),
                     static_cast<long long>(limit_));
        std::fflush(stderr);
        shown_ = true;
    }
    void clear()
    {
        if (shown_)
            std::fputs("\r\033[K", stderr);
        shown_ = false;
    }

private:
    bool enabled_;
    qint64 limit_;
    bool shown_ = false;
    QElapsedTimer clock_;
    qint64 shownAt_ = 0;
};

// What the run says on standard error about its end, besides the result line.
QString outcomeMessage(const Form1 &form, const RunOutcome &result, qint64 maxSteps)
{
    const QString head = QString::number(form.head());
    const QString step = QString::number(result.steps + 1);
    QString why;
    switch (result.end) {
    case RunEnd::Finished:
        return {};
    case RunEnd::EmptyState: {
        const QString read = Tape::isValid(form.head()) ? run::quoted(form.tape[form.head()]) : QStringLiteral("-");
        return QStringLiteral("STATO VUOTO: nessuna regola per lo stato ") + run::quoted(form.Text6)
               + QStringLiteral(" e il simbolo ") + read + QStringLiteral(" (passo ") + step
               + QStringLiteral(", cella ") + head + u')';
    }
    case RunEnd::EmptyTable:
        return QStringLiteral("Tabella vuota: la tabella degli stati ha meno di 9 caratteri");
    case RunEnd::Stopped:
        return QStringLiteral("limite di ") + QString::number(maxSteps)
               + QStringLiteral(" passi raggiunto: la macchina non si e' fermata");
    case RunEnd::BadTable:
        why = QStringLiteral("la tabella non si legge: una riga prima di \"fine\" con meno di tre "
                             "virgole, o con tre virgole e la quarta voce diversa da \"stop\", "
                             "piu' di 255 regole, o il file \"stati\" non si scrive");
        break;
    case RunEnd::FailedLeft:
    case RunEnd::FailedRight:
        if (result.headOffTape)
            why = QStringLiteral("passo ") + step + QStringLiteral(": la testina e' alla cella ") + head
                  + QStringLiteral(", fuori dal nastro 0..10000");
        else
            why = QStringLiteral("passo ") + QString::number(result.steps)
                  + QStringLiteral(": la testina e' andata alla cella ") + head
                  + QStringLiteral(" e la finestra di 33 celle esce dal nastro 0..10000");
        break;
    }
    return QStringLiteral("ERRORE: ") + errorPrompt + QStringLiteral(" (") + why + u')';
}

// Where every run starts, besides the program's own files.
struct Start {
    qint16 steps = 10;             // --steps
    std::optional<qint64> head;    // --head
    std::optional<QString> state;  // --state
};

// The machine of a program file as LOAD leaves it, then set to the start
// asked for.
LoadOutcome loadProgram(Form1 &form, const QString &program, const Start &start)
{
    form.Form_Load();
    form.HScroll2_Change(start.steps);
    const LoadOutcome read = form.loadMachine(program);
    form.Text5.clear();
    if (start.state)
        form.Text6 = *start.state;
    if (start.head) {
        form.setHead(*start.head);
        form.RefreshTapeWindow();
    }
    return read;
}

// The input tape: ERASE with the blank, then EDIT with the input.
void writeInput(Form1 &form, run::HeadlessUi &ui, const QString &blank, const QString &input)
{
    form.Text8 = blank;
    form.Command8_Click();
    ui.inputAnswer = input;
    form.Command7_Click();
}

// Grades each program against the cases: a line per case, a summary per
// machine, a table of machines and scores when there are several, and the
// JUnit file when asked for.
int grade(const QStringList &programs, const QList<run::Case> &cases, const std::optional<QString> &junitPath,
          const Start &start, const QString &blank, const Environment &environment, qint64 presses,
          const RunOptions &options)
{
    int status = Finito;
    QList<run::MachineGrade> grades;
    for (const QString &program : programs) {
        run::MachineGrade grade;
        grade.program = program;
        grade.cases = int(cases.size());
        print(QStringLiteral("macchina ") + run::quoted(program));

        run::HeadlessUi ui;
        Form1 loaded(ui, environment);
        const LoadOutcome read = loadProgram(loaded, program, start);
        if (!read.programLoaded) {
            grade.unreadable = QStringLiteral("impossibile leggere il programma ") + run::quoted(program)
                               + QStringLiteral(": manca o non e' un file di testo");
            say(grade.unreadable);
            for (const run::Case &c : cases)
                grade.results.append({c, QString(), QString(), false});
            status = std::max<int>(status, Unreadable);
        } else {
            for (const run::Case &c : cases) {
                Form1 form = loaded;
                writeInput(form, ui, blank, c.input);
                const RunOutcome result = form.runPresses(presses, options);
                const run::CaseResult judged = run::judge(c, run::makeReport(form, result, blank));
                print(run::caseLine(judged));
                grade.results.append(judged);
                if (!judged.passed)
                    status = std::max<int>(status, 1);
            }
        }
        print(run::summaryLine(grade));
        if (!flushOutput())
            return CannotWrite;
        grades.append(grade);
    }
    if (grades.size() > 1) {
        for (const QString &row : run::scoreTable(grades))
            print(row);
        if (!flushOutput())
            return CannotWrite;
    }

    if (junitPath) {
        QSaveFile file(*junitPath);
        const QByteArray xml = run::junitXml(grades);
        if (!file.open(QIODevice::WriteOnly) || file.write(xml) != xml.size() || !file.commit()) {
            say(QStringLiteral("impossibile scrivere il file JUnit ") + run::quoted(*junitPath)
                + QStringLiteral(": ") + file.errorString());
            status = std::max<int>(status, CannotSave);
        }
    }
    return status;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zelvo-run"));

    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption stepsOption(QStringLiteral("steps"), QString(), QStringLiteral("N"));
    const QCommandLineOption maxStepsOption(QStringLiteral("max-steps"), QString(), QStringLiteral("N"));
    const QCommandLineOption headOption(QStringLiteral("head"), QString(), QStringLiteral("N"));
    const QCommandLineOption stateOption(QStringLiteral("state"), QString(), QStringLiteral("S"));
    const QCommandLineOption inputOption(QStringLiteral("input"), QString(), QStringLiteral("TESTO"));
    const QCommandLineOption blankOption(QStringLiteral("blank"), QString(), QStringLiteral("C"));
    const QCommandLineOption saveOption(QStringLiteral("save"), QString(), QStringLiteral("OUT.pro"));
    const QCommandLineOption traceOption(QStringLiteral("trace"));
    const QCommandLineOption jsonOption(QStringLiteral("json"));
    const QCommandLineOption helpOption(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption versionOption(QStringLiteral("version"));
    const QCommandLineOption casesOption(QStringLiteral("cases"), QString(), QStringLiteral("CASI.txt"));
    const QCommandLineOption junitOption(QStringLiteral("junit"), QString(), QStringLiteral("OUT.xml"));
    parser.addOptions({stepsOption, maxStepsOption, headOption, stateOption, inputOption, blankOption,
                       saveOption, traceOption, jsonOption, helpOption, versionOption, casesOption, junitOption});

    if (!parser.parse(QCoreApplication::arguments()))
        return usageError(parserError(parser));
    if (parser.isSet(helpOption)) {
        print(QString::fromLatin1(helpText).chopped(1));
        return flushOutput() ? Finito : CannotWrite;
    }
    if (parser.isSet(versionOption)) {
        print(QStringLiteral("zelvo-run " ZELVO_VERSION));
        return flushOutput() ? Finito : CannotWrite;
    }

    // ---- Options ---------------------------------------------------------
    auto single = [&](const QCommandLineOption &option) -> std::optional<QString> {
        const QStringList values = parser.values(option);
        if (values.isEmpty())
            return std::nullopt;
        return values.last();
    };

    const std::optional<QString> casesPath = single(casesOption);
    const std::optional<QString> junitPath = single(junitOption);
    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty())
        return usageError(QStringLiteral("manca il file del programma (PROGRAMMA.pro)"));
    if (positional.size() > 1 && !casesPath)
        return usageError(QStringLiteral("un solo file di programma per volta (piu' di uno solo con --cases): ")
                          + positional.join(u' '));
    const QString program = positional.first();
    if (junitPath && !casesPath)
        return usageError(QStringLiteral("--junit scrive i risultati di --cases: non si usa senza"));
    if (junitPath && junitPath->isEmpty())
        return usageError(QStringLiteral("--junit vuole il nome del file"));
    if (casesPath) {
        for (const QCommandLineOption *option : {&inputOption, &saveOption, &traceOption, &jsonOption}) {
            if (parser.isSet(*option))
                return usageError(QStringLiteral("--") + option->names().first()
                                  + QStringLiteral(" non si usa con --cases"));
        }
    }

    Start start;
    if (const auto text = single(stepsOption)) {
        const auto value = wholeNumber(*text, 1, 10);
        if (!value)
            return usageError(QStringLiteral("--steps vuole un numero da 1 a 10, non ") + run::quoted(*text));
        start.steps = qint16(*value);
    }
    qint64 maxSteps = 100'000'000;
    if (const auto text = single(maxStepsOption)) {
        const auto value = wholeNumber(*text, 0, maxStepsLimit);
        if (!value)
            return usageError(QStringLiteral("--max-steps vuole un numero intero da 0 a ")
                              + QString::number(maxStepsLimit) + QStringLiteral(", non ") + run::quoted(*text));
        maxSteps = *value;
    }
    if (const auto text = single(headOption)) {
        start.head = wholeNumber(*text, Form1::headBox, Tape::lastCell - Form1::headBox);
        if (!start.head)
            return usageError(QStringLiteral("--head vuole una cella da 16 a 9984 (la finestra di 33 "
                                             "celle deve stare sul nastro), non ")
                              + run::quoted(*text));
    }
    start.state = single(stateOption);
    const QString blank = single(blankOption).value_or(QStringLiteral("0"));
    if (!oneCharacterOrNone(blank))
        return usageError(QStringLiteral("--blank vuole un solo carattere (o nessuno), non ") + run::quoted(blank));
    const QStringList inputs = parser.values(inputOption);
    const std::optional<QString> savePath = single(saveOption);
    if (savePath && inputs.size() > 1)
        return usageError(QStringLiteral("--save salva una sola macchina: non si usa con piu' di un --input"));
    if (savePath && savePath->isEmpty())
        return usageError(QStringLiteral("--save vuole il nome del file"));
    const bool json = parser.isSet(jsonOption);
    const bool trace = parser.isSet(traceOption);

    // The cases, read whole before anything runs: a malformed line is a
    // mistake of use.
    QList<run::Case> cases;
    if (casesPath) {
        QFile file(*casesPath);
        if (!file.open(QIODevice::ReadOnly)) {
            say(QStringLiteral("impossibile leggere il file dei casi ") + run::quoted(*casesPath)
                + QStringLiteral(": ") + file.errorString());
            return Unreadable;
        }
        const run::CasesFile read = run::parseCases(QString::fromUtf8(file.readAll()));
        if (read.badLine != 0)
            return usageError(QStringLiteral("file dei casi ") + run::quoted(*casesPath) + QStringLiteral(", riga ")
                              + QString::number(read.badLine) + QStringLiteral(": ") + read.why);
        if (read.cases.isEmpty())
            return usageError(QStringLiteral("nessun caso nel file dei casi ") + run::quoted(*casesPath));
        cases = read.cases;
    }

    // The scratch file "stati" of each parse goes into a folder of this run
    // alone, so that runs started side by side in one folder never read each
    // other's tables. Without it nothing runs: the current folder is no
    // place for it.
    ScratchFolder scratch;
    if (!scratch.isValid()) {
        say(QStringLiteral("impossibile creare la cartella di lavoro ") + run::quoted(scratch.wanted())
            + QStringLiteral(": ") + scratch.error() + QStringLiteral(" (nessuna macchina eseguita)"));
        return CannotSave;
    }
    Environment environment = Environment::system();
    environment.scratchFolder = scratch.path();

    // The presses that run maxSteps steps, the last one whole.
    const qint64 presses = maxSteps <= 0 ? 0 : (maxSteps - 1) / start.steps + 1;
    RunOptions options;
    Progress progress(maxSteps);
    options.progress = [&progress](qint64 done) { progress(done); };
    if (trace) {
        options.trace = [json](const RunStep &step) {
            print(json ? run::jsonLine(step) : run::textLine(step));
        };
    }

    if (casesPath)
        return grade(positional, cases, junitPath, start, blank, environment, presses, options);

    // ---- The machine, loaded as LOAD loads it ----------------------------
    run::HeadlessUi ui;
    Form1 loaded(ui, environment);
    const LoadOutcome read = loadProgram(loaded, program, start);
    if (!read.programLoaded) {
        say(QStringLiteral("impossibile leggere il programma ") + run::quoted(program)
            + QStringLiteral(": manca o non e' un file di testo"));
        return Unreadable;
    }
    if (!read.ok() && inputs.isEmpty()) {
        say(QStringLiteral("impossibile leggere il nastro del programma ") + run::quoted(program)
            + QStringLiteral(": il file .nas accanto manca o e' incompleto, o il nome non finisce in \".pro\""));
        return Unreadable;
    }

    // ---- One run per input, or one on the saved tape ------------------------
    QList<std::optional<QString>> runs;
    for (const QString &input : inputs)
        runs.append(input);
    if (runs.isEmpty())
        runs.append(std::nullopt);

    int status = Finito;
    for (const std::optional<QString> &input : runs) {
        Form1 form = loaded;
        if (input)
            writeInput(form, ui, blank, *input);
        const RunOutcome result = form.runPresses(presses, options);
        progress.clear();
        run::Report report = run::makeReport(form, result, blank);
        report.input = input;
        print(json ? run::jsonLine(report) : run::textLine(report));
        if (!flushOutput())
            return CannotWrite;
        const QString message = outcomeMessage(form, result, maxSteps);
        if (!message.isEmpty())
            say(input ? QStringLiteral("ingresso ") + run::quoted(*input) + QStringLiteral(": ") + message
                      : message);
        status = std::max(status, report.status);

        if (savePath) {
            const SaveOutcome saved = form.saveMachine(*savePath);
            if (!saved.ok()) {
                say(QStringLiteral("salvataggio in ") + run::quoted(*savePath)
                    + QStringLiteral(" non riuscito: ") + saved.file + QStringLiteral(": ") + saved.reason);
                return CannotSave;
            }
        }
    }
    return status;
}
