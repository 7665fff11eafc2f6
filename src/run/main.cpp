// zelvo-run: runs a saved machine without the window, as pressing RUN over
// and over would run it, and reports where it ended.

#include "app/form1.h"
#include "app/handlers/importexport.h"
#include "files/safefile.h"
#include "base/headlessui.h"
#include "grading.h"
#include "app/caserun.h"
#include "machine/runoutcome.h"
#include "options.h"
#include "outcomes.h"
#include "output.h"
#include "files/systemreason.h"
#include "machine/scratchfolder.h"
#include "pictures.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace zelvo;
using run::Exit;

namespace {

// The system's reasons inside a message are given in Italian, as the rest.
void say(const QString &message)
{
    std::fputs(qPrintable(QStringLiteral("zelvo-run: ") + italianSystemReasons(message) + u'\n'), stderr);
}

int usageError(const QString &message)
{
    say(message);
    say(QStringLiteral("usare --help per l'aiuto"));
    return int(Exit::BadUsage);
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

// Prints a text of the program's own (the help, the version) and ends.
int printAndEnd(const QString &text)
{
    print(text);
    return int(flushOutput() ? Exit::Finito : Exit::CannotWrite);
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

// The machine of a program file as LOAD leaves it, then set to the start
// asked for.
LoadOutcome loadProgram(Form1 &form, const QString &program, const run::Start &start)
{
    form.history.setRecording(false);  // nothing here takes a change back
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

// Why a program could not be loaded, in a line that names the file.
QString loadProblem(const QString &program, const LoadOutcome &read)
{
    using F = LoadOutcome::Failure;
    const QString file = run::quoted(read.file.isEmpty() ? program : read.file);
    switch (read.failure) {
    case F::None:
        return {};
    case F::ProgramNotFound:
    case F::ProgramNotValid:
        return QStringLiteral("impossibile leggere il programma ") + file + QStringLiteral(": ") + read.reason;
    case F::InterruptedSave:
        return QStringLiteral("impossibile leggere il programma ") + run::quoted(program)
               + QStringLiteral(": un salvataggio interrotto della coppia non si puo' completare ne' annullare (")
               + file + QStringLiteral(": ") + read.reason + u')';
    case F::NoTapeName:
        return QStringLiteral("impossibile leggere il nastro del programma ") + run::quoted(program)
               + QStringLiteral(": il nome non finisce in \".pro\"");
    case F::TapeNotFound:
    case F::TapeNotValid:
        return QStringLiteral("impossibile leggere il nastro ") + file + QStringLiteral(": ") + read.reason;
    case F::TapeTooShort:
        return QStringLiteral("impossibile leggere il nastro ") + file
               + QStringLiteral(": e' incompleto (meno di 50 righe)");
    case F::WindowOffTape:
        return {};
    }
    return {};
}

// The largest cases file read: far more than any class's cases.
constexpr qint64 casesLimit = 16 << 20;
// How long the reader of a named pipe given to --junit has to take the file.
constexpr int junitPipeWaitMs = 10000;

// The machine of one program file, ready to run on an input: a pair as
// LOAD leaves it and the input written by EDIT, or with --da another
// simulator's file as Importa… leaves it, imported again for each input,
// since the input is part of what the translation sees.
class Program {
public:
    Program(const run::Options &options, const QString &path, HeadlessUi &ui, const Environment &environment)
        : options_(options), path_(path), ui_(ui), loaded_(ui, environment)
    {
        if (!options.from)
            read_ = loadProgram(loaded_, path, options.start);
    }

    // Why the program cannot run on its own tape (tapeNeeded) or on an
    // input; empty when it can.
    QString unreadable(bool tapeNeeded)
    {
        if (options_.from) {
            QString why;
            return machine(tapeNeeded ? std::nullopt : std::optional<QString>(QString()), why) ? QString() : why;
        }
        if (!read_.programLoaded || (!read_.ok() && tapeNeeded))
            return loadProblem(path_, read_);
        return {};
    }

    // The machine on a case's input, or nothing and why. The loaded
    // machine is erased once and put back after each case (CaseForm); an
    // imported one is imported again for each input.
    Form1 *caseMachine(const QString &input, QString &why)
    {
        if (options_.from) {
            std::optional<Form1> form = machine(input, why);
            imported_ = form ? std::make_unique<Form1>(std::move(*form)) : nullptr;
            return imported_.get();
        }
        if (!cases_)
            cases_ = std::make_unique<grading::CaseForm>(loaded_, options_.blank);
        return &cases_->with(input);
    }

    // The machine on input (none: the program's own tape), or nothing and
    // why.
    std::optional<Form1> machine(const std::optional<QString> &input, QString &why)
    {
        Form1 form = loaded_;
        if (!options_.from) {
            if (input)
                grading::writeInput(form, options_.blank, *input);
            return form;
        }
        form.Form_Load();
        form.HScroll2_Change(options_.start.steps);
        if (options_.start.head) {
            form.setHead(*options_.start.head);
            form.RefreshTapeWindow();
        }
        const formats::FormatDescriptor &format = formats::descriptor(*options_.from);
        formats::ImportOptions importOptions;
        importOptions.input = input;
        if (format.startChosen && options_.start.state)
            importOptions.startState = *options_.start.state;
        // A format written in one line may be given as its text: a name
        // that names no file, and holds no "/" or "." as a file's name
        // would, is the machine itself.
        const bool text = format.textForFile && !QFileInfo::exists(path_) && !path_.contains(u'/')
                          && !path_.contains(u'.');
        const ImportOutcome outcome = text ? importText(form, format.format, QStringLiteral("riga di comando"),
                                                        path_.toUtf8(), importOptions)
                                           : importMachine(form, format.format, path_, importOptions);
        if (!outcome.ok()) {
            why = QStringLiteral("impossibile importare il programma ") + run::quoted(path_) + QStringLiteral(": ")
                  + (outcome.reason.isEmpty() ? outcome.import.error->text() : outcome.reason);
            return std::nullopt;
        }
        // A file whose machine starts nowhere it has rules for stops at
        // once: said once, with the way to choose the start.
        const QStringList choices = format.startChosen && !options_.start.state ? startChoices(outcome.import)
                                                                                 : QStringList();
        if (!choices.isEmpty() && !startTold_) {
            startTold_ = true;
            say(QStringLiteral("il programma ") + run::quoted(path_)
                + QStringLiteral(" non ha regole per lo stato 0, da cui il simulatore di Morphett comincia (stati del "
                                 "file: ")
                + stateList(choices) + QStringLiteral("): scegliere lo stato iniziale con --state, per esempio --state ")
                + choices.first());
        }
        form.Text5.clear();
        blank_ = outcome.import.blank;
        renamings_ = outcome.import.renamings;
        return form;
    }

    // The blank of the result line, and what the last import renamed.
    QString blank() const { return options_.from ? blank_ : options_.blank; }
    std::optional<QStringList> renamings() const { return renamings_; }

private:
    const run::Options &options_;
    QString path_;
    HeadlessUi &ui_;
    Form1 loaded_;
    LoadOutcome read_;
    QString blank_;
    std::optional<QStringList> renamings_;
    bool startTold_ = false;  // the missing start state was told
    std::unique_ptr<grading::CaseForm> cases_;
    std::unique_ptr<Form1> imported_;
};

// --esporta: the machine as loaded, in the format asked for.
Exit writeExport(const run::Options &options, Form1 form)
{
    const formats::Export written = formats::writeMachine(*options.exportFormat, exportSource(form));
    if (!written.ok()) {
        say(QStringLiteral("esportazione in ") + run::quoted(options.exportPath) + QStringLiteral(" non riuscita: ")
            + written.error->text());
        return Exit::CannotSave;
    }
    if (FileProblem problem; !replaceWhole(options.exportPath, written.bytes, &problem)) {
        say(QStringLiteral("esportazione in ") + run::quoted(options.exportPath) + QStringLiteral(" non riuscita: ")
            + problem.reason);
        return Exit::CannotSave;
    }
    for (const QString &line : written.renamings)
        say(QStringLiteral("esportazione: rinominato ") + line);
    for (const QString &line : written.notes)
        say(QStringLiteral("esportazione: ") + line);
    return Exit::Finito;
}

// The cases of --cases, read whole before anything runs: a malformed line
// is a mistake of use. Exit::Finito when they were read. Only a regular
// file is read, and never waited on.
Exit readCases(const QString &path, QList<run::Case> &cases)
{
    FileProblem problem;
    const std::optional<QByteArray> bytes = readRegular(path, casesLimit, Links::Follow, &problem);
    if (!bytes) {
        say(QStringLiteral("impossibile leggere il file dei casi ") + run::quoted(path) + QStringLiteral(": ")
            + problem.reason);
        return Exit::Unreadable;
    }
    const run::CasesFile read = run::parseCases(QString::fromUtf8(*bytes));
    if (read.badLine != 0)
        return Exit(usageError(QStringLiteral("file dei casi ") + run::quoted(path) + QStringLiteral(", riga ")
                               + QString::number(read.badLine) + QStringLiteral(": ") + read.why));
    if (read.cases.isEmpty())
        return Exit(usageError(QStringLiteral("nessun caso nel file dei casi ") + run::quoted(path)));
    cases = read.cases;
    return Exit::Finito;
}

// Whether path names one of this process's own open files (/dev/stdout,
// /dev/fd/1, /proc/self/fd/1): written in place, never replaced.
bool isOwnStream(const QString &path)
{
    const QByteArray name = pathBytes(path);
    char target[4096];
    const ssize_t n = ::readlink(name.constData(), target, sizeof target - 1);
    const QByteArray resolved = n > 0 ? QByteArray(target, n) : name;
    for (const QByteArray &prefix : {QByteArray("/dev/fd/"), QByteArray("/proc/self/fd/"), QByteArray("/dev/std")}) {
        if (name.startsWith(prefix) || resolved.startsWith(prefix))
            return true;
    }
    return false;
}

// Writes the JUnit file of the grades: a regular file (or a new one) is
// replaced as one step, as before; a terminal, a device such as /dev/null,
// or the run's own standard output is written into as it is; a named pipe
// is written into without waiting for a reader that is not there; a
// symbolic link (but the run's own streams), a folder, a socket or a block
// device is refused and left alone.
Exit writeJUnit(const QString &path, const QList<run::MachineGrade> &grades)
{
    const QByteArray xml = run::junitXml(grades);
    const auto failed = [&](const QString &why) {
        say(QStringLiteral("impossibile scrivere il file JUnit ") + run::quoted(path) + QStringLiteral(": ") + why);
        return Exit::CannotSave;
    };
    const bool own = isOwnStream(path);
    struct stat status {};
    if (!own && ::lstat(pathBytes(path).constData(), &status) == 0 && S_ISLNK(status.st_mode))
        return failed(notRegularReason(status.st_mode));
    const bool there = ::stat(pathBytes(path).constData(), &status) == 0;
    if (there && S_ISFIFO(status.st_mode) && !own) {
        // Grading is over: whoever reads the pipe has a few seconds to take
        // the file.
        if (FileProblem problem; !writeIntoPipe(path, xml, junitPipeWaitMs, &problem))
            return failed(problem.reason);
        return Exit::Finito;
    }
    const bool inPlace = there && (S_ISCHR(status.st_mode) || S_ISFIFO(status.st_mode)
                                   || (S_ISREG(status.st_mode) && own));
    if (inPlace) {
        const int fd = ::open(pathBytes(path).constData(),
                              O_WRONLY | O_NOCTTY | O_CLOEXEC | (S_ISREG(status.st_mode) ? O_APPEND : 0));
        if (fd < 0)
            return failed(systemReason(errno));
        const bool ok = writeAll(fd, xml);
        const int error = errno;
        if (::close(fd) != 0 && ok)
            return failed(systemReason(errno));
        return ok ? Exit::Finito : failed(systemReason(error));
    }
    if (FileProblem problem; !replaceWhole(path, xml, &problem))
        return failed(problem.reason);
    return Exit::Finito;
}

// Grades each program against the cases: a line per case, a summary per
// machine, a table of machines and scores when there are several, and the
// JUnit file when asked for.
Exit grade(const run::Options &options, const QList<run::Case> &cases, const Environment &environment,
           const RunOptions &runOptions)
{
    Exit status = Exit::Finito;
    QList<run::MachineGrade> grades;
    for (const QString &program : options.programs) {
        run::MachineGrade grade;
        grade.program = program;
        grade.cases = int(cases.size());
        print(QStringLiteral("macchina ") + run::quoted(program));

        HeadlessUi ui;
        Program loaded(options, program, ui, environment);
        grade.unreadable = loaded.unreadable(false);
        if (!grade.unreadable.isEmpty()) {
            say(grade.unreadable);
            for (const run::Case &c : cases)
                grade.results.append(grading::notRun(c));
            status = run::worse(status, Exit::Unreadable);
        } else {
            for (const run::Case &c : cases) {
                QString why;
                Form1 *form = loaded.caseMachine(c.input, why);
                if (!form) {
                    // The input makes a machine that cannot be translated.
                    say(QStringLiteral("riga ") + QString::number(c.line) + QStringLiteral(": ") + why);
                    grade.results.append(grading::notRun(c));
                    status = run::worse(status, Exit::CaseWrong);
                    continue;
                }
                const grading::CaseRun ran =
                    grading::runCase(*form, c, options.presses(), runOptions, loaded.blank());
                const run::CaseResult &judged = ran.judged;
                print(run::caseLine(judged));
                const RunOutcome &result = ran.result;
                if (result.end == RunEnd::TapeTooLong)
                    say(QStringLiteral("macchina ") + run::quoted(program) + QStringLiteral(", riga ")
                        + QString::number(c.line) + QStringLiteral(": ")
                        + run::explainEnd(*form, result, options.maxSteps));
                grade.results.append(judged);
                if (!judged.passed)
                    status = run::worse(status, Exit::CaseWrong);
            }
        }
        print(run::summaryLine(grade));
        if (!flushOutput())
            return Exit::CannotWrite;
        grades.append(grade);
    }
    if (grades.size() > 1) {
        for (const QString &row : run::scoreTable(grades))
            print(row);
        if (!flushOutput())
            return Exit::CannotWrite;
    }
    if (options.junitPath)
        status = run::worse(status, writeJUnit(*options.junitPath, grades));
    return status;
}

// Runs the one program: once on its saved tape, or once for each --input,
// a result line for each run, then saves the final machine if asked to.
Exit runProgram(const run::Options &options, const Environment &environment, Progress &progress,
                const RunOptions &runOptions)
{
    const QString &program = options.programs.first();
    HeadlessUi ui;
    Program loaded(options, program, ui, environment);
    if (const QString why = loaded.unreadable(options.inputs.isEmpty()); !why.isEmpty()) {
        say(why);
        return Exit::Unreadable;
    }

    // The pictures, of the machine as the first run starts.
    if (options.storiaPath || options.diagrammaPath) {
        QString why;
        std::optional<Form1> first =
            loaded.machine(options.inputs.isEmpty() ? std::nullopt : std::optional<QString>(options.inputs.first()), why);
        if (!first) {
            say(why);
            return Exit::Unreadable;
        }
        Form1 &form = *first;
        for (const QString &error : {options.diagrammaPath ? run::drawDiagram(form, *options.diagrammaPath) : QString(),
                                     options.storiaPath ? run::drawRunPicture(form, options.passi, options.cella, *options.storiaPath)
                                                        : QString()}) {
            if (!error.isEmpty()) {
                say(error);
                return Exit::CannotSave;
            }
        }
    }

    QList<std::optional<QString>> runs;
    for (const QString &input : options.inputs)
        runs.append(input);
    if (runs.isEmpty())
        runs.append(std::nullopt);

    Exit status = Exit::Finito;
    bool exported = false;
    for (const std::optional<QString> &input : runs) {
        QString why;
        std::optional<Form1> machine = loaded.machine(input, why);
        if (!machine) {
            say(QStringLiteral("ingresso ") + run::quoted(input.value_or(QString())) + QStringLiteral(": ") + why);
            status = run::worse(status, Exit::Unreadable);
            continue;
        }
        Form1 &form = *machine;
        if (options.exportFormat && !exported) {
            exported = true;
            const Exit written = writeExport(options, form);
            if (written != Exit::Finito)
                return written;
        }
        const RunOutcome result = form.runPresses(options.presses(), runOptions);
        progress.clear();
        run::Report report = run::makeReport(form, result, loaded.blank());
        report.input = input;
        report.renamings = loaded.renamings();
        // --max-steps 0 with --save or --esporta converts the machine: no
        // step was asked for, and none is missing.
        const bool conversion = options.maxSteps == 0 && (options.savePath || options.exportFormat)
                                && result.end == RunEnd::Stopped;
        if (conversion)
            report.status = Exit::Finito;
        print(options.json ? run::jsonLine(report) : run::textLine(report));
        if (!flushOutput())
            return Exit::CannotWrite;
        const QString message = conversion ? QString() : run::explainEnd(form, result, options.maxSteps);
        if (!message.isEmpty())
            say(input ? QStringLiteral("ingresso ") + run::quoted(*input) + QStringLiteral(": ") + message
                      : message);
        status = run::worse(status, conversion ? Exit::Finito : run::outcomeStatus(report.outcome));
        if (result.end == RunEnd::TapeTooLong && options.savePath) {
            say(QStringLiteral("salvataggio in ") + run::quoted(*options.savePath)
                + QStringLiteral(" non riuscito: il nastro e' troppo lungo per un file che LOAD legga"));
            return Exit::CannotSave;
        }

        if (options.savePath) {
            const SaveOutcome saved = form.saveMachine(*options.savePath);
            if (!saved.ok()) {
                say(QStringLiteral("salvataggio in ") + run::quoted(*options.savePath)
                    + QStringLiteral(" non riuscito: ") + saved.file + QStringLiteral(": ") + saved.reason);
                return Exit::CannotSave;
            }
        }
    }
    return status;
}

} // namespace

int main(int argc, char *argv[])
{
    // Drawing needs fonts, and fonts a Gui application: made only when a
    // picture is asked for, on the offscreen platform, since no window opens.
    QStringList rawArguments;
    for (int i = 0; i < argc; ++i)
        rawArguments.append(QString::fromLocal8Bit(argv[i]));
    std::unique_ptr<QCoreApplication> app;
    if (run::wantsPictures(rawArguments)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // The offscreen platform's notes on where it would keep its
        // run-time files mean nothing to a command; other messages pass.
        static const QtMessageHandler previous = qInstallMessageHandler(nullptr);
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &message) {
            if (!message.startsWith(QLatin1String("QStandardPaths: ")))
                previous(type, context, message);
        });
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("zelvo-run"));

    // The arguments as their bytes: a file name that is no UTF-8 still
    // names its file.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(pathFromBytes(QByteArray(argv[i])));
    const run::Request request = run::readOptions(arguments);
    switch (request.kind) {
    case run::Request::Kind::BadUsage:
        return usageError(request.mistake);
    case run::Request::Kind::Help:
        return printAndEnd(run::helpText().chopped(1));
    case run::Request::Kind::Version:
        return printAndEnd(QStringLiteral("zelvo-run " ZELVO_VERSION));
    case run::Request::Kind::Run:
        break;
    }
    const run::Options &options = request.options;
    for (const QString &warning : request.warnings)
        say(warning);

    QList<run::Case> cases;
    if (options.casesPath) {
        const Exit read = readCases(*options.casesPath, cases);
        if (read != Exit::Finito)
            return int(read);
    }

    // The scratch file "stati" of each parse goes into a folder of this run
    // alone, so that runs started side by side in one folder never read each
    // other's tables. Without it nothing runs: the current folder is no
    // place for it.
    ScratchFolder scratch;
    if (!scratch.isValid()) {
        say(QStringLiteral("impossibile creare la cartella di lavoro ") + run::quoted(scratch.wanted())
            + QStringLiteral(": ") + scratch.error() + QStringLiteral(" (nessuna macchina eseguita)"));
        return int(Exit::CannotSave);
    }
    Environment environment = Environment::system();
    environment.scratchFolder = scratch.path();

    RunOptions runOptions;
    runOptions.findLoops = !options.stepByStep;
    runOptions.sweeps = !options.stepByStep;
    Progress progress(options.maxSteps);
    runOptions.progress = [&progress](qint64 done) { progress(done); };
    if (options.trace) {
        runOptions.trace = [json = options.json](const RunStep &step) {
            print(json ? run::jsonLine(step) : run::textLine(step));
        };
    }

    if (options.casesPath)
        return int(grade(options, cases, environment, runOptions));
    return int(runProgram(options, environment, progress, runOptions));
}
