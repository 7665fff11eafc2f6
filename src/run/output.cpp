#include "output.h"

#include "app/form1.h"
#include "base/numbers.h"
#include "outcomes.h"

namespace zelvo::run {

namespace {

QString jsonNumber(const std::optional<int> &value)
{
    return value ? QString::number(*value) : QStringLiteral("null");
}

} // namespace

Report makeReport(const Form1 &form, const RunOutcome &result, const QString &blank)
{
    Report report;
    report.outcome = result.end;
    report.info = form.Text5;
    report.state = form.Text6;
    report.head = QString::number(form.head());
    report.steps = result.steps;
    if (result.end == RunEnd::Loop) {
        report.loopStep = result.loopStep;
        report.loopPeriod = result.loopPeriod;
    }
    report.counter = plainNumber(parseNumber(form.Text7));

    grading::UsedTape used = grading::usedTape(form.tape, blank);
    report.first = used.first;
    report.last = used.last;
    report.cells = std::move(used.cells);
    return report;
}

QString textLine(const Report &report)
{
    QStringList fields;
    if (report.input)
        fields << QStringLiteral("ingresso=") + quoted(*report.input);
    fields << QStringLiteral("esito=") + quoted(outcomeWord(report.outcome))
           << QStringLiteral("info=") + quoted(report.info)
           << QStringLiteral("stato=") + quoted(report.state)
           << QStringLiteral("testina=") + report.head
           << QStringLiteral("passi=") + QString::number(report.steps)
           << QStringLiteral("contatore=") + report.counter;
    if (report.first) {
        fields << QStringLiteral("inizio=") + QString::number(*report.first)
               << QStringLiteral("fine=") + QString::number(*report.last);
    } else {
        fields << QStringLiteral("inizio=-") << QStringLiteral("fine=-");
    }
    const TapeText tape = tapeText(report.cells);
    fields << QStringLiteral("nastro=") + quoted(tape.text);
    if (tape.cut())
        fields << QStringLiteral("nastro_tagliato=") + QString::number(tape.length);
    if (report.renamings)
        fields << QStringLiteral("rinominati=") + quoted(report.renamings->join(QStringLiteral("; ")));
    if (report.outcome == RunEnd::Loop)
        fields << QStringLiteral("ciclo_passo=") + QString::number(report.loopStep)
               << QStringLiteral("ciclo_ripete=") + QString::number(report.loopStep - report.loopPeriod)
               << QStringLiteral("ciclo_periodo=") + QString::number(report.loopPeriod);
    return fields.join(u' ');
}

QString jsonLine(const Report &report)
{
    QStringList fields;
    if (report.input)
        fields << QStringLiteral("\"ingresso\":") + jsonString(*report.input);
    const TapeText tape = tapeText(report.cells);
    QStringList cells;
    for (const QString &cell : tape.cells)
        cells << jsonString(cell);
    fields << QStringLiteral("\"esito\":") + jsonString(outcomeWord(report.outcome))
           << QStringLiteral("\"codice\":") + QString::number(int(report.status.value_or(outcomeStatus(report.outcome))))
           << QStringLiteral("\"informazione\":") + jsonString(report.info)
           << QStringLiteral("\"stato\":") + jsonString(report.state)
           << QStringLiteral("\"testina\":") + report.head
           << QStringLiteral("\"passi\":") + QString::number(report.steps)
           << QStringLiteral("\"contatore\":") + report.counter
           << QStringLiteral("\"inizio\":") + jsonNumber(report.first)
           << QStringLiteral("\"fine\":") + jsonNumber(report.last)
           << QStringLiteral("\"nastro\":") + jsonString(tape.text)
           << QStringLiteral("\"celle\":[") + cells.join(u',') + u']';
    if (tape.cut())
        fields << QStringLiteral("\"nastro_tagliato\":") + QString::number(tape.length);
    if (report.renamings) {
        QStringList renamings;
        for (const QString &renaming : *report.renamings)
            renamings << jsonString(renaming);
        fields << QStringLiteral("\"rinominati\":[") + renamings.join(u',') + u']';
    }
    if (report.outcome == RunEnd::Loop)
        fields << QStringLiteral("\"ciclo_passo\":") + QString::number(report.loopStep)
               << QStringLiteral("\"ciclo_ripete\":") + QString::number(report.loopStep - report.loopPeriod)
               << QStringLiteral("\"ciclo_periodo\":") + QString::number(report.loopPeriod);
    return u'{' + fields.join(u',') + u'}';
}

// Built by concatenation: a rule's texts may hold "%1" and the like.
QString textLine(const RunStep &step)
{
    return QStringLiteral("passo=") + QString::number(step.number)
           + QStringLiteral(" testina=") + QString::number(step.head)
           + QStringLiteral(" S1=") + quoted(step.state)
           + QStringLiteral(" legge=") + quoted(step.read)
           + QStringLiteral(" riga=") + QString::number(step.slot)
           + QStringLiteral(" scrive=") + quoted(step.written)
           + QStringLiteral(" va=") + quoted(step.move)
           + QStringLiteral(" S2=") + quoted(step.next);
}

QString jsonLine(const RunStep &step)
{
    return QStringLiteral("{\"passo\":") + QString::number(step.number)
           + QStringLiteral(",\"testina\":") + QString::number(step.head)
           + QStringLiteral(",\"S1\":") + jsonString(step.state)
           + QStringLiteral(",\"legge\":") + jsonString(step.read)
           + QStringLiteral(",\"riga\":") + QString::number(step.slot)
           + QStringLiteral(",\"scrive\":") + jsonString(step.written)
           + QStringLiteral(",\"va\":") + jsonString(step.move)
           + QStringLiteral(",\"S2\":") + jsonString(step.next) + u'}';
}

} // namespace zelvo::run
