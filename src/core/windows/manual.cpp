#include "windows/manual.h"

#include "files/ansitext.h"

#include <QFile>
#include <QRegularExpression>

namespace zelvo {

namespace {

QByteArray readResource(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The rule table of an example program as the guide prints it: the lines of
// the file up to and including the first one that contains fine, as LOAD
// reads them; the comments after it are left to the file.
QString ruleTable(const QString &path)
{
    QStringList table;
    for (const QString &line : splitLines(decodeAnsi(readResource(path)))) {
        table.append(line);
        if (line.contains(QStringLiteral("fine")))
            break;
    }
    return table.join(u'\n');
}

} // namespace

QString contactAddress()
{
    return QStringLiteral(ZELVO_CONTACT);
}

// The guide is written in manual.txt (UTF-8, LF line ends). A line
// {{examples/NAME.pro}} stands for the rule table of that example program,
// built into the library beside the guide; %CONTACT% stands for the contact
// address.
QString manualText()
{
    static const QString text = [] {
        QString t = QString::fromUtf8(readResource(QStringLiteral(":/zelvo/manual.txt")));
        static const QRegularExpression example(QStringLiteral("\\{\\{(examples/[^}]+\\.pro)\\}\\}"));
        QString spliced;
        qsizetype from = 0;
        for (const QRegularExpressionMatch &match : example.globalMatch(t)) {
            spliced += QStringView(t).mid(from, match.capturedStart() - from);
            spliced += ruleTable(QStringLiteral(":/zelvo/") + match.captured(1));
            from = match.capturedEnd();
        }
        spliced += QStringView(t).mid(from);
        spliced.replace(QStringLiteral("%CONTACT%"), contactAddress());
        spliced.replace(u'\n', QStringLiteral("\r\n"));
        return spliced;
    }();
    return text;
}

} // namespace zelvo
