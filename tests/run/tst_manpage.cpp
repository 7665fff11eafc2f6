// zelvo-run's manual page is its one full reference, and --help its short
// form: both must name the same options, so that an option added to one
// and forgotten in the other shows here.

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

using Options = QSet<QString>;

// The options --help lists: each line of its option list starts with the
// option's names ("  -h, --help", "  --da, --from FORMATO", "  --steps N").
Options helpOptions(const QString &help)
{
    Options options;
    static const QRegularExpression line(QStringLiteral("^  ((?:-[a-z]|--[a-z][a-z-]*)(?:, (?:-[a-z]|--[a-z][a-z-]*))*)"),
                                         QRegularExpression::MultilineOption);
    for (const auto &match : line.globalMatch(help)) {
        for (const QString &name : match.captured(1).split(QStringLiteral(", ")))
            options.insert(name);
    }
    return options;
}

// The options the manual page's OPZIONI section lists: the tag line that
// follows each .TP there (".BI \-\-steps \" N\"", ".BR \-h \", \" \-\-help").
Options manPageOptions(const QString &page)
{
    Options options;
    const QStringList lines = page.split(u'\n');
    bool inOptions = false;
    static const QRegularExpression name(QStringLiteral("(?:^|[ \"])(-[a-z]|--[a-z][a-z-]*)\\b"));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].startsWith(QStringLiteral(".SH ")))
            inOptions = lines[i] == QStringLiteral(".SH OPZIONI");
        if (!inOptions || lines[i] != QStringLiteral(".TP") || i + 1 >= lines.size())
            continue;
        QString tag = lines[i + 1];
        tag.replace(QStringLiteral("\\-"), QStringLiteral("-"));
        for (const auto &match : name.globalMatch(tag))
            options.insert(match.captured(1));
    }
    return options;
}

QString sorted(const Options &options)
{
    QStringList list(options.begin(), options.end());
    list.sort();
    return list.join(u' ');
}

} // namespace

class TestManPage : public QObject {
    Q_OBJECT

private slots:
    void helpAndManPageNameTheSameOptions()
    {
        QProcess process;
        process.start(QStringLiteral(ZELVO_RUN_PATH), {QStringLiteral("--help")});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 0);
        const Options help = helpOptions(QString::fromUtf8(process.readAllStandardOutput()));

        const QString source = qEnvironmentVariable("ZELVO_SOURCE_DIR");
        QVERIFY2(!source.isEmpty(), "ZELVO_SOURCE_DIR names the source folder");
        QFile file(source + QStringLiteral("/data/man/zelvo-run.1"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const Options page = manPageOptions(QString::fromUtf8(file.readAll()));

        // Both readings found the options every version has, so an empty or
        // misread list cannot pass as equal.
        for (const char *option : {"-h", "--help", "--version", "--steps", "--cases"}) {
            QVERIFY2(help.contains(QLatin1String(option)), option);
            QVERIFY2(page.contains(QLatin1String(option)), option);
        }
        QVERIFY2(help - page == Options{}, qPrintable(QStringLiteral("in --help, not in the manual page: ")
                                                       + sorted(help - page)));
        QVERIFY2(page - help == Options{}, qPrintable(QStringLiteral("in the manual page, not in --help: ")
                                                       + sorted(page - help)));
    }
};

QTEST_GUILESS_MAIN(TestManPage)
#include "tst_manpage.moc"
