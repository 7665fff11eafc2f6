#include "tablecheck/linecheck.h"

#include "files/ansitext.h"
#include "machine/move.h"
#include "machine/ruletable.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <map>

namespace zelvo {

namespace {

// A table shorter than this is not parsed.
constexpr qsizetype shortestTable = 9;

// A no-break space looks like a blank and, like one, is part of the text.
constexpr QChar noBreakSpace = QChar(0x00A0);

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == noBreakSpace;
}

bool hasOuterBlank(QStringView field)
{
    return !field.isEmpty() && (isBlank(field.front()) || isBlank(field.back()));
}

// The lines the parse reads: the text plus the line break the scratch file
// adds, cut at CR LF, CR or LF.
QList<QStringView> parsedLines(const QString &text)
{
    QList<QStringView> lines;
    const QStringView all(text);
    qsizetype start = 0;
    for (qsizetype at = 0; at < all.size(); ++at) {
        const QChar c = all[at];
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(all.sliced(start, at - start));
        if (c == u'\r' && at + 1 < all.size() && all[at + 1] == u'\n')
            ++at;
        start = at + 1;
    }
    // The break the scratch file adds ends the last line; a text that ends
    // with a break has an empty last line.
    lines.append(all.sliced(start));
    return lines;
}

// One rule as the parse cuts it; S2 is empty for a stop rule.
struct Cut {
    QStringView S1, legge, scrive, va, S2;
    Move move = Move::Other;  // moveOf(va)
};

QString quotedText(QStringView text)
{
    return QStringLiteral("«") + text.toString() + QStringLiteral("»");
}

class Checker {
public:
    QList<TableMark> marks;

    void error(int line, const QString &reason) { marks.append({line, TableMark::Kind::Error, reason}); }
    void warning(int line, const QString &reason) { marks.append({line, TableMark::Kind::Warning, reason}); }

    // The parse's verdict on one line; the cut when it parses.
    std::optional<Cut> checkLine(int line, QStringView text, bool lastWithoutEnd)
    {
        if (line >= RuleTable::slotCount) {
            error(line, QStringLiteral("Regola numero %1: la tabella ne tiene al massimo %2")
                            .arg(line).arg(RuleTable::slotCount - 1));
            return std::nullopt;
        }
        if (text.isEmpty()) {
            error(line, lastWithoutEnd
                            ? QStringLiteral("Riga vuota in fondo: senza la riga «fine» la tabella finisce qui")
                            : QStringLiteral("Riga vuota prima di «fine»: ogni riga della tabella è una regola"));
            return std::nullopt;
        }
        if (!encodeAnsi(text.toString())) {
            const auto bad = std::find_if(text.begin(), text.end(),
                                          [](QChar c) { return !encodeAnsi(QString(c)); });
            error(line, QStringLiteral("Il carattere %1 non si può salvare nel file della tabella")
                            .arg(quotedText(bad != text.end() ? QStringView(bad, 1) : text)));
            return std::nullopt;
        }
        QList<qsizetype> commas;
        for (qsizetype at = 0; at < text.size() && commas.size() < 4; ++at) {
            if (text[at] == u',')
                commas.append(at);
        }
        if (commas.size() < 3) {
            error(line, QStringLiteral("Mancano delle virgole: una regola è S1,legge,scrive,va,S2 "
                                       "oppure S1,legge,scrive,stop"));
            return std::nullopt;
        }
        Cut cut;
        cut.S1 = text.first(commas[0]);
        cut.legge = text.sliced(commas[0] + 1, commas[1] - commas[0] - 1);
        cut.scrive = text.sliced(commas[1] + 1, commas[2] - commas[1] - 1);
        if (commas.size() == 3) {
            cut.va = text.sliced(commas[2] + 1);
            cut.move = moveOf(cut.va);
            if (cut.move != Move::Stop) {
                const bool nearStop = cut.va.trimmed().compare(u"stop", Qt::CaseInsensitive) == 0;
                error(line, nearStop ? QStringLiteral("Il quarto campo %1 non è «stop»: va scritto in minuscolo "
                                                      "e senza spazi").arg(quotedText(cut.va))
                                     : QStringLiteral("Con tre virgole il quarto campo deve essere «stop»; "
                                                      "per muovere la testina serve anche S2"));
                return std::nullopt;
            }
            return cut;
        }
        cut.va = text.sliced(commas[2] + 1, commas[3] - commas[2] - 1);
        cut.move = moveOf(cut.va);
        if (cut.move != Move::Stop)
            cut.S2 = text.sliced(commas[3] + 1);
        return cut;
    }

    // A move other than "d", "s" or "stop" is a valid one: the head stays.
    // The mark quotes the field as it is, blanks included.
    bool checkMove(int line, const Cut &cut)
    {
        if (cut.move != Move::Other)
            return false;
        QString reason = cut.va.isEmpty()
                             ? QStringLiteral("Il campo va è vuoto: non è «d», «s» né «stop», e la testina "
                                              "resterà dov'è")
                             : QStringLiteral("Il campo va %1 non è «d», «s» né «stop»: la testina resterà dov'è")
                                   .arg(quotedText(cut.va));
        const QString meant = cut.va.trimmed().toString().toLower();
        if (!cut.va.isEmpty() && delta(moveOf(meant)) != 0)
            reason += QStringLiteral(" (si scrive %1, minuscolo e senza spazi)").arg(quotedText(meant));
        if (std::any_of(cut.va.begin(), cut.va.end(), [](QChar c) { return c == noBreakSpace; }))
            reason += QStringLiteral("; contiene uno spazio non separabile (U+00A0), che non si vede");
        warning(line, reason);
        return true;
    }

    void checkBlanks(int line, const Cut &cut, bool moveMarked)
    {
        QStringList fields;
        QStringList quoted;
        bool noBreak = false;
        const std::pair<const char *, QStringView> named[] = {
            {"S1", cut.S1}, {"legge", cut.legge}, {"scrive", cut.scrive}, {"va", cut.va}, {"S2", cut.S2}};
        for (const auto &[name, field] : named) {
            if (!hasOuterBlank(field) || (moveMarked && qstrcmp(name, "va") == 0))
                continue;
            fields << QString::fromLatin1(name);
            QStringView inner = field;
            while (!inner.isEmpty() && isBlank(inner.front()))
                inner = inner.sliced(1);
            while (!inner.isEmpty() && isBlank(inner.back()))
                inner.chop(1);
            quoted << QStringLiteral("%1 non è %2").arg(quotedText(field), quotedText(inner));
            noBreak = noBreak || field.front() == noBreakSpace || field.back() == noBreakSpace;
        }
        if (fields.isEmpty())
            return;
        QString reason = QStringLiteral("Spazio all'inizio o alla fine di %1: fa parte del testo, e %2")
                             .arg(fields.join(QStringLiteral(", ")), quoted.join(QStringLiteral(", ")));
        if (noBreak)
            reason += QStringLiteral(". È uno spazio non separabile (U+00A0): non si vede e VERIF non lo mostra");
        warning(line, reason);
    }
};

} // namespace

int unreadFrom(const QString &text)
{
    if (text.size() < shortestTable)
        return 0;
    const QList<QStringView> lines = parsedLines(text);
    for (qsizetype k = 0; k < lines.size(); ++k) {
        if (lines[k].contains(u"fine"))
            return lines[k] != u"fine" && k + 1 < lines.size() ? int(k + 2) : 0;
    }
    return 0;
}

QList<TableMark> checkTable(const QString &text)
{
    Checker check;
    if (text.size() < shortestTable)
        return check.marks;

    const QList<QStringView> lines = parsedLines(text);
    qsizetype end = 0;
    while (end < lines.size() && !lines[end].contains(u"fine"))
        ++end;
    const bool closed = end < lines.size();

    // A line holding "fine" ends the table wherever the word stands in it:
    // a rule with a state named fine1 is not read, nor anything below it.
    if (closed && lines[end] != u"fine") {
        const bool rule = lines[end].count(u',') >= 3;
        check.warning(int(end + 1),
                      (rule ? QStringLiteral("Questa regola non è letta: contiene «fine», e la tabella finisce a "
                                             "questa riga. Le righe sotto non sono lette")
                            : QStringLiteral("La tabella finisce qui perché la riga contiene «fine»: questa riga e "
                                             "quelle sotto non sono lette")));
    }

    std::map<int, Cut> rules;
    for (qsizetype k = 0; k < end; ++k) {
        const int line = int(k + 1);
        const std::optional<Cut> cut = check.checkLine(line, lines[k], !closed && k + 1 == end);
        if (cut) {
            rules.emplace(line, *cut);
            const bool moveMarked = cut->move != Move::Stop && check.checkMove(line, *cut);
            check.checkBlanks(line, *cut, moveMarked);
        }
    }

    // Which rule each state and symbol finds first, and the states rules
    // start from.
    QHash<QPair<QString, QString>, int> first;
    QSet<QString> starts;
    for (const auto &[line, cut] : rules)
        starts.insert(cut.S1.toString());
    for (auto it = rules.rbegin(); it != rules.rend(); ++it)
        first.insert({it->second.S1.toString(), it->second.legge.toString()}, it->first);
    for (const auto &[line, cut] : rules) {
        const int used = first.value({cut.S1.toString(), cut.legge.toString()});
        if (used != line) {
            check.warning(line, QStringLiteral("Mai usata: la riga %1 ha già S1 %2 e legge %3")
                                    .arg(used).arg(quotedText(cut.S1), quotedText(cut.legge)));
        }
        if (cut.move != Move::Stop && !starts.contains(cut.S2.toString())) {
            check.warning(line, QStringLiteral("Nessuna regola parte dallo stato %1: la macchina si fermerà lì "
                                               "con «STATO VUOTO»").arg(quotedText(cut.S2)));
        }
    }

    // The parse also writes the line holding "fine" through the code page.
    if (closed && !encodeAnsi(lines[end].toString())) {
        check.error(int(end + 1), QStringLiteral("Un carattere di questa riga non si può salvare nel file "
                                                 "della tabella"));
    }
    if (!closed && end > 0) {
        check.warning(int(end), QStringLiteral("Manca la riga «fine»: la tabella finisce con il testo, e una "
                                               "riga vuota in fondo è un errore"));
    }

    std::stable_sort(check.marks.begin(), check.marks.end(), [](const TableMark &a, const TableMark &b) {
        return a.line != b.line ? a.line < b.line : (a.kind == TableMark::Kind::Error && b.kind != a.kind);
    });
    return check.marks;
}

TableMark firstFault(const QString &text)
{
    const QList<TableMark> marks = checkTable(text);
    const auto fault = std::find_if(marks.begin(), marks.end(),
                                    [](const TableMark &mark) { return mark.kind == TableMark::Kind::Error; });
    return fault != marks.end() ? *fault : TableMark{};
}

} // namespace zelvo
