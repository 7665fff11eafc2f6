// zelvo-run: runs a saved machine without the window, as pressing RUN over
// and over would run it, and reports where it ended.

#include "app/form1.h"
#include "app/numbers.h"
#include "headlessui.h"
#include "machine/runoutcome.h"
#include "output.h"
#include "scratchfolder.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>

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
    "output non scrivibile. Con piu' --input vale il piu' alto.\n";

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
    parser.addOptions({stepsOption, maxStepsOption, headOption, stateOption, inputOption, blankOption,
                       saveOption, traceOption, jsonOption, helpOption, versionOption});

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
    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty())
        return usageError(QStringLiteral("manca il file del programma (PROGRAMMA.pro)"));
    if (positional.size() > 1)
        return usageError(QStringLiteral("un solo file di programma per volta: ") + positional.join(u' '));
    const QString program = positional.first();

    auto single = [&](const QCommandLineOption &option) -> std::optional<QString> {
        const QStringList values = parser.values(option);
        if (values.isEmpty())
            return std::nullopt;
        return values.last();
    };

    qint16 steps = 10;
    if (const auto text = single(stepsOption)) {
        const auto value = wholeNumber(*text, 1, 10);
        if (!value)
            return usageError(QStringLiteral("--steps vuole un numero da 1 a 10, non ") + run::quoted(*text));
        steps = qint16(*value);
    }
    qint64 maxSteps = 100'000'000;
    if (const auto text = single(maxStepsOption)) {
        const auto value = wholeNumber(*text, 0, maxStepsLimit);
        if (!value)
            return usageError(QStringLiteral("--max-steps vuole un numero intero da 0 a ")
                              + QString::number(maxStepsLimit) + QStringLiteral(", non ") + run::quoted(*text));
        maxSteps = *value;
    }
    std::optional<qint64> head;
    if (const auto text = single(headOption)) {
        head = wholeNumber(*text, Form1::headBox, Tape::lastCell - Form1::headBox);
        if (!head)
            return usageError(QStringLiteral("--head vuole una cella da 16 a 9984 (la finestra di 33 "
                                             "celle deve stare sul nastro), non ")
                              + run::quoted(*text));
    }
    const std::optional<QString> state = single(stateOption);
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

    // The scratch file "stati" of each parse goes into a folder of this run
    // alone, so that runs started side by side in one folder never read each
    // other's tables. Without it nothing runs: the current folder is no
    // place for it.
    run::ScratchFolder scratch;
    if (!scratch.isValid()) {
        say(QStringLiteral("impossibile creare la cartella di lavoro ") + run::quoted(scratch.wanted())
            + QStringLiteral(": ") + scratch.error() + QStringLiteral(" (nessuna macchina eseguita)"));
        return CannotSave;
    }
    Environment environment = Environment::system();
    environment.scratchFolder = scratch.path();

    // ---- The machine, loaded as LOAD loads it ----------------------------
    run::HeadlessUi ui;
    Form1 loaded(ui, environment);
    loaded.Form_Load();
    loaded.HScroll2_Change(steps);
    const LoadOutcome read = loaded.loadMachine(program);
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
    loaded.Text5.clear();
    if (state)
        loaded.Text6 = *state;
    if (head) {
        loaded.setHead(*head);
        loaded.RefreshTapeWindow();
    }

    // The presses that run maxSteps steps, the last one whole.
    const qint64 presses = maxSteps <= 0 ? 0 : (maxSteps - 1) / steps + 1;
    RunOptions options;
    Progress progress(maxSteps);
    options.progress = [&progress](qint64 done) { progress(done); };
    if (trace) {
        options.trace = [json](const RunStep &step) {
            print(json ? run::jsonLine(step) : run::textLine(step));
        };
    }

    // ---- One run per input, or one on the saved tape ------------------------
    QList<std::optional<QString>> cases;
    for (const QString &input : inputs)
        cases.append(input);
    if (cases.isEmpty())
        cases.append(std::nullopt);

    int status = Finito;
    for (const std::optional<QString> &input : cases) {
        Form1 form = loaded;
        if (input) {
            // ERASE with the blank, then EDIT with the input.
            form.Text8 = blank;
            form.Command8_Click();
            ui.inputAnswer = *input;
            form.Command7_Click();
        }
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
