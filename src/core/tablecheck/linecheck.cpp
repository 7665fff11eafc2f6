#include "tablecheck/linecheck.h"

#include "files/ansitext.h"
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

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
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
            if (cut.va != u"stop") {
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
        if (cut.va != u"stop")
            cut.S2 = text.sliced(commas[3] + 1);
        return cut;
    }

    void checkBlanks(int line, const Cut &cut)
    {
        QStringList fields;
        const std::pair<const char *, QStringView> named[] = {
            {"S1", cut.S1}, {"legge", cut.legge}, {"scrive", cut.scrive}, {"va", cut.va}, {"S2", cut.S2}};
        for (const auto &[name, field] : named) {
            if (hasOuterBlank(field))
                fields << QString::fromLatin1(name);
        }
        if (!fields.isEmpty()) {
            warning(line, QStringLiteral("Spazio all'inizio o alla fine di %1: fa parte del testo, "
                                         "e «1 » non è «1»").arg(fields.join(QStringLiteral(", "))));
        }
    }
};

} // namespace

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

    std::map<int, Cut> rules;
    for (qsizetype k = 0; k < end; ++k) {
        const int line = int(k + 1);
        const std::optional<Cut> cut = check.checkLine(line, lines[k], !closed && k + 1 == end);
        if (cut) {
            rules.emplace(line, *cut);
            check.checkBlanks(line, *cut);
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
        if (cut.va != u"stop" && !starts.contains(cut.S2.toString())) {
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

} // namespace zelvo
