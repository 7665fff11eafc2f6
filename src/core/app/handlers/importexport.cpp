#include "app/handlers/importexport.h"

#include "app/actions.h"
#include "app/form1.h"
#include "history/machinehistory.h"

#include <QFileInfo>

namespace zelvo {

using formats::Format;

namespace {

const QString crLf = QStringLiteral("\r\n");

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

    const std::optional<qint64> placed = importHead(import, form.head(), Form1::headBox,
                                                    Tape::lastCell - (Form1::cellBoxes - 1 - Form1::headBox));
    if (!placed) {
        outcome.reason = QStringLiteral("l'ingresso ha %1 celle, troppe per il nastro").arg(import.tape.size());
        form.Text5 = QStringLiteral("Importazione non riuscita: %1").arg(outcome.reason);
        return outcome;
    }
    const qint64 head = *placed;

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
        form.Text5 = QStringLiteral("Importazione non riuscita: %1: %2").arg(importedName(path), outcome.reason);
        return outcome;
    }
    outcome = ready ? placeImport(form, importedName(path), std::move(*ready))
                    : importText(form, format, importedName(path), bytes, options);
    outcome.path = path;
    return outcome;
}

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

ImportOutcome importText(Form1 &form, Format format, const QString &name, const QByteArray &bytes,
                         formats::ImportOptions options)
{
    if (options.origin.isEmpty())
        options.origin = name;
    return placeImport(form, name, formats::readMachine(format, bytes, options));
}

ImportOutcome importMachine(Form1 &form, Format format, const QString &path, formats::ImportOptions options)
{
    QString reason;
    const QByteArray bytes = readMachineFile(path, reason);
    return importRead(form, format, path, bytes, reason, std::move(options));
}

formats::ExportSource exportSource(Form1 &form, ExportFrom from)
{
    form.CommitTapeWindow();
    const bool start = from == ExportFrom::Start;
    return exportSource(form.Text2, start ? QStringLiteral("1") : form.Text6,
                        start ? form.startTape() : form.tape.cells(), start ? form.startHead() : form.head(),
                        form.Text3);
}

ExportOutcome exportMachine(Form1 &form, Format format, const QString &path, ExportFrom from)
{
    ExportOutcome outcome = writeExport(format, exportSource(form, from), path);
    form.Text5 = outcome.report;
    return outcome;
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
    const QByteArray bytes = readMachineFile(path, reason);
    formats::ImportOptions options;
    if (formats::descriptor(format).startChosen && reason.isEmpty()) {
        // Translated once from the format's start; again only from a state
        // the user names.
        options.origin = importedName(path);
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
