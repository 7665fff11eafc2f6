#include "output.h"

#include "app/form1.h"
#include "base/numbers.h"
#include "machine/sametext.h"
#include "outcomes.h"
#include "files/safefile.h"

namespace zelvo::run {

namespace {

QString hex(char16_t code, int width)
{
    return QStringLiteral("%1").arg(uint(code), width, 16, QLatin1Char('0'));
}

// The control characters: C0 (U+0000..U+001F), DEL and C1 (U+0080..U+009F).
bool isControl(char32_t code)
{
    return code < 0x20 || (code >= 0x7f && code <= 0x9f);
}

// Characters are taken whole: a character outside the Basic Multilingual
// Plane is one character, as in a cell.
bool plain(const QString &value)
{
    // A byte of a file name that is no UTF-8 is shown as the byte.
    for (const QChar c : value) {
        if (escapedByte(c.unicode()))
            return false;
    }
    for (const char32_t code : QStringView(value).toUcs4()) {
        if (!QChar::isPrint(code) || QChar::isSpace(code) || code == U'"' || code == U'\\')
            return false;
    }
    return true;
}

QString jsonNumber(const std::optional<int> &value)
{
    return value ? QString::number(*value) : QStringLiteral("null");
}

// value between double quotes, with backslash escapes for the quote, the
// backslash, tab, CR and LF; other control characters (C0, DEL and C1) as
// \xHH in the text lines or \uHHHH in JSON. A byte of a file name that is
// no UTF-8 is \xHH in the text lines too, the byte itself.
QString escaped(const QString &value, bool json)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : value) {
        switch (c.unicode()) {
        case u'"': out += QStringLiteral("\\\""); break;
        case u'\\': out += QStringLiteral("\\\\"); break;
        case u'\t': out += QStringLiteral("\\t"); break;
        case u'\r': out += QStringLiteral("\\r"); break;
        case u'\n': out += QStringLiteral("\\n"); break;
        default:
            if (const std::optional<unsigned char> byte = escapedByte(c.unicode()); byte && !json)
                out += QStringLiteral("\\x") + hex(*byte, 2);
            else if (isControl(c.unicode()))
                out += json ? QStringLiteral("\\u") + hex(c.unicode(), 4) : QStringLiteral("\\x") + hex(c.unicode(), 2);
            else
                out += c;
        }
    }
    return out + u'"';
}

} // namespace

QString quoted(const QString &value)
{
    if (!value.isEmpty() && plain(value))
        return value;
    return escaped(value, false);
}

QString jsonString(const QString &value)
{
    return escaped(value, true);
}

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

    auto isBlank = [&](int cell) {
        const QString &text = form.tape[cell];
        return text.isEmpty() || sameText(text, blank);  // ERASE's cells share the blank's characters
    };
    int first = Tape::firstCell;
    while (first <= Tape::lastCell && isBlank(first))
        ++first;
    if (first <= Tape::lastCell) {
        int last = Tape::lastCell;
        while (isBlank(last))
            --last;
        report.first = first;
        report.last = last;
        for (int cell = first; cell <= last; ++cell)
            report.cells.append(form.tape[cell]);
    }
    return report;
}

TapeText tapeText(const QStringList &cells)
{
    TapeText text;
    for (const QString &cell : cells) {
        text.length += cell.size();
        if (text.text.size() < tapeTextLimit) {
            const QString part = cell.left(tapeTextLimit - text.text.size());
            text.text += part;
            text.cells.append(part);
        }
    }
    return text;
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
           << QStringLiteral("\"codice\":") + QString::number(int(outcomeStatus(report.outcome)))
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
