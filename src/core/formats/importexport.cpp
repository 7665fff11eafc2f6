#include "formats/importexport.h"

#include "app/actions.h"
#include "app/form1.h"
#include "formats/translation.h"
#include "history/machinehistory.h"

#include <QFileInfo>
#include <algorithm>

#include "files/safefile.h"

namespace zelvo {

using formats::Format;

namespace {

const QString crLf = QStringLiteral("\r\n");

// The bytes of the file at path, or the reason it cannot be read. Only a
// regular file is read, and the open never waits: a named pipe or a device
// under the chosen name is refused at once, by what it is. The name goes to
// the system as its bytes, so a name that is no UTF-8 opens too.
QByteArray readFile(const QString &path, QString &reason)
{
    FileProblem problem;
    const std::optional<QByteArray> bytes = readRegular(path, formats::maximumFileBytes, Links::Follow, &problem);
    if (!bytes) {
        reason = problem.reason;
        return {};
    }
    return *bytes;
}

QString fileName(const QString &path)
{
    return QFileInfo(path).fileName();
}

} // namespace

namespace {

// A translated machine into the boxes, as LOAD makes a pair arrive, name
// in the name box; nothing changes when it was refused.
ImportOutcome placeImport(Form1 &form, const QString &name, formats::Import translated)
{
    ImportOutcome outcome;
    outcome.path = name;
    outcome.import = std::move(translated);
    const formats::Import &import = outcome.import;
    if (!import.ok()) {
        form.Text5 = QStringLiteral("Importazione non riuscita: %1").arg(import.error->text());
        return outcome;
    }

    // The input with its head cell under the head, or under cell 5000 when
    // it does not fit there.
    const qint64 before = import.head;
    const qint64 after = import.tape.size() - 1 - import.head;
    auto fits = [&](qint64 head) {
        return head - before >= 1 && head + after <= Tape::lastCell && head >= Form1::headBox
            && head <= Tape::lastCell - (Form1::cellBoxes - 1 - Form1::headBox);
    };
    qint64 head = form.head();
    if (!fits(head))
        head = 5000;
    if (!fits(head)) {
        outcome.reason = QStringLiteral("l'ingresso ha %1 celle, troppe per il nastro").arg(import.tape.size());
        form.Text5 = QStringLiteral("Importazione non riuscita: %1").arg(outcome.reason);
        return outcome;
    }

    const MachineChange change(form);
    form.Text3 = name;
    form.Text6 = QStringLiteral("1");
    form.Text2 = import.table + crLf;
    form.stepLog.restart();
    form.tape.fill(import.blank);
    for (qsizetype i = 0; i < import.tape.size(); ++i)
        form.tape.set(head - import.head + i, import.tape[i]);
    if (head != form.head())
        form.setHead(head);
    form.RefreshTapeWindow();
    form.Text5 = import.summary;
    return outcome;
}

} // namespace

ImportOutcome importText(Form1 &form, Format format, const QString &name, const QByteArray &bytes,
                         formats::ImportOptions options)
{
    if (options.origin.isEmpty())
        options.origin = name;
    return placeImport(form, name, formats::readMachine(format, bytes, options));
}

namespace {

// The import of a file already read (reason: why it could not be, or
// empty), so that Importa... reads the file once; ready, when given, is
// the file already translated with these options.
ImportOutcome importRead(Form1 &form, Format format, const QString &path, const QByteArray &bytes,
                         const QString &reason, formats::ImportOptions options,
                         std::optional<formats::Import> ready = std::nullopt)
{
    ImportOutcome outcome;
    outcome.path = path;
    outcome.reason = reason;
    if (!outcome.reason.isEmpty()) {
        form.Text5 = QStringLiteral("Importazione non riuscita: %1: %2").arg(fileName(path), outcome.reason);
        return outcome;
    }
    outcome = ready ? placeImport(form, fileName(path), std::move(*ready))
                    : importText(form, format, fileName(path), bytes, options);
    outcome.path = path;
    return outcome;
}

} // namespace

ImportOutcome importMachine(Form1 &form, Format format, const QString &path, formats::ImportOptions options)
{
    QString reason;
    const QByteArray bytes = readFile(path, reason);
    return importRead(form, format, path, bytes, reason, std::move(options));
}

formats::ExportSource exportSource(Form1 &form, ExportFrom from)
{
    form.CommitTapeWindow();
    formats::ExportSource source;
    source.table = form.Text2;
    const bool start = from == ExportFrom::Start;
    source.state = start ? QStringLiteral("1") : form.Text6;
    const std::vector<QString> &cells = start ? form.startTape() : form.tape.cells();
    source.tape.assign(cells.begin() + 1, cells.end());
    source.firstCell = 1;
    source.head = (start ? form.startHead() : form.head()) - 1;
    source.origin = form.Text3;
    return source;
}

ExportOutcome exportMachine(Form1 &form, Format format, const QString &path, ExportFrom from)
{
    ExportOutcome outcome;
    outcome.path = path;
    outcome.exported = formats::writeMachine(format, exportSource(form, from));
    if (!outcome.exported.ok()) {
        form.Text5 = QStringLiteral("Esportazione non riuscita: %1").arg(outcome.exported.error->text());
        return outcome;
    }
    if (FileProblem problem; !replaceWhole(path, outcome.exported.bytes, &problem)) {
        outcome.reason = problem.reason;
        form.Text5 = QStringLiteral("Esportazione non riuscita: %1: %2").arg(fileName(path), outcome.reason);
        return outcome;
    }
    QString report = QStringLiteral("Esportata in %1 (%2)").arg(fileName(path), formats::formatTitle(format));
    if (!outcome.exported.renamings.isEmpty())
        report += QStringLiteral("; rinominati: ") + outcome.exported.renamings.join(QStringLiteral(", "));
    if (!outcome.exported.notes.isEmpty())
        report += QStringLiteral("; ") + outcome.exported.notes.join(QStringLiteral("; "));
    form.Text5 = report;
    return outcome;
}

namespace {

QStringList filters(const std::vector<const formats::FormatDescriptor *> &formats)
{
    QStringList list;
    for (const formats::FormatDescriptor *d : formats)
        list << d->filter;
    return list;
}

// The format of a chosen file: its name's ending when one of formats has
// it, otherwise the one whose filter was selected in the dialog.
Format chosenFormat(const QString &path, int filter, const std::vector<const formats::FormatDescriptor *> &formats)
{
    if (const std::optional<Format> bySuffix = formats::formatOfSuffix(path, formats))
        return *bySuffix;
    return formats.at(std::size_t(std::clamp<int>(filter, 0, int(formats.size()) - 1)))->format;
}

} // namespace

QStringList importFilters()
{
    return filters(formats::readableFormats());
}

QStringList exportFilters()
{
    return filters(formats::writableFormats());
}

Format formatOfPath(const QString &path)
{
    return formats::formatOfSuffix(path, formats::readableFormats()).value_or(Format::Morphett);
}

QStringList startChoices(const formats::Import &import)
{
    if (!import.ok() || import.ruleStates.isEmpty() || import.ruleStates.contains(QStringLiteral("0"))
        || import.ruleStates.contains(QStringLiteral("*")))
        return {};
    return import.ruleStates;
}

QString stateList(const QStringList &states)
{
    return states.mid(0, 12).join(QStringLiteral(", ")) + (states.size() > 12 ? QStringLiteral(", ...") : QString());
}

void Form1::Importa_Click()
{
    if (!allowed(*this, Action::Import))
        return;
    importClick(*this);
}

void Form1::Esporta_Click()
{
    if (!allowed(*this, Action::Export))
        return;
    exportClick(*this);
}

namespace {

// Morphett's simulator starts in state 0 unless told otherwise. When the
// file has no rules for 0 (nor for every state, "*"), the imported machine
// would stop at once: the user is asked where it starts, the file's first
// state offered. No answer (Annulla) leaves the window as it was. A file
// that cannot be read or translated is not asked about: the import says why.
// import: the file translated from the format's own start.
std::optional<QString> askStart(Form1 &form, const formats::Import &import)
{
    const QStringList choices = startChoices(import);
    if (choices.isEmpty())
        return QString();
    const QString prompt = QStringLiteral("Il file non ha regole per lo stato 0, da cui il simulatore di Morphett "
                                          "comincia.\r\nDa quale stato comincia la macchina?\r\n(stati del file: %1)")
                               .arg(stateList(choices));
    const QString answer = form.ui().inputBox(prompt, QStringLiteral("Stato iniziale"), choices.first(),
                                              form.Left + 600, form.Top + 1200);
    if (answer.trimmed().isEmpty())
        return std::nullopt;
    return answer.trimmed();
}

} // namespace

void importClick(Form1 &form)
{
    if (!allowed(form, Action::Import))
        return;
    int filter = 0;
    const QString path = form.ui().chooseFile(false, importFilters(), &filter);
    if (path.isEmpty())
        return;
    const Format format = chosenFormat(path, filter, formats::readableFormats());
    QString reason;
    const QByteArray bytes = readFile(path, reason);
    formats::ImportOptions options;
    if (formats::descriptor(format).startChosen && reason.isEmpty()) {
        // Translated once from the format's start; again only from a state
        // the user names.
        options.origin = fileName(path);
        formats::Import fromStart = formats::readMachine(format, bytes, options);
        const std::optional<QString> start = askStart(form, fromStart);
        if (!start)
            return;
        if (start->isEmpty()) {
            importRead(form, format, path, bytes, reason, options, std::move(fromStart));
            return;
        }
        options.startState = *start;
    }
    importRead(form, format, path, bytes, reason, options);
}

void exportClick(Form1 &form)
{
    if (!allowed(form, Action::Export))
        return;
    // After a run the machine stands where the run left it, often in the
    // empty state of a stop: written so, it would stop at once when read
    // back. The start is the default.
    ExportFrom from = ExportFrom::Start;
    const std::vector<QString> &start = form.startTape();
    if (form.Text6 != QStringLiteral("1") || form.startHead() != form.head() || &start != &form.tape.cells()) {
        const int answer = form.ui().question(
            QStringLiteral("Quale macchina esportare?\r\nDall'inizio: stato 1 e il nastro com'era all'ultimo "
                           "punto da cui Ricomincia riparte.\r\nCom'è ora: lo stato e il nastro di adesso."),
            QStringLiteral("Esporta"), {QStringLiteral("Dall'&inizio"), QStringLiteral("Com'è &ora")});
        if (answer < 0)
            return;
        from = answer == 0 ? ExportFrom::Start : ExportFrom::Now;
    }
    int filter = 0;
    QString path = form.ui().chooseFile(true, exportFilters(), &filter);
    if (path.isEmpty())
        return;
    const Format format = chosenFormat(path, filter, formats::writableFormats());
    if (QFileInfo(path).suffix().isEmpty())
        path += u'.' + formats::descriptor(format).suffixes.first();
    exportMachine(form, format, path, from);
}

} // namespace zelvo
