// zelvo-run's command line: the options read with QCommandLineParser and
// checked before anything runs.
#include "options.h"

#include "app/form1.h"
#include "files/filenames.h"
#include "output.h"
#include "runimage.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QRegularExpression>

namespace zelvo::run {

namespace {

// text as lines of the help's option list: indented by 19 columns, broken
// between words before the 76th.
QString helpParagraph(const QString &text)
{
    // Lays out text for the help's option list: each line gets 19 spaces of indent plus as many
    // whole words as fit, and returns those lines each ending in a newline.
    const QString indent(19, u' ');
    QString result;
    QString line;
    for (const QString &word : text.split(u' ', Qt::SkipEmptyParts)) {
        // A new line is begun only when the current one already holds a word and the next word
        // would pass column 75. For example, with 50 characters in the line and a 6-letter word:
        // 19 + 50 + 1 + 6 = 76, so the line is emitted and the word starts the next. A single word
        // longer than the room is still put on a line by itself and left whole.
        if (!line.isEmpty() && indent.size() + line.size() + 1 + word.size() > 75) {
            result += indent + line + u'\n';
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    // Flushes the last, partly filled line. Text with no words gives an empty result.
    if (!line.isEmpty())
        result += indent + line + u'\n';
    return result;
}

// "morphett (il testo del simulatore di Morphett), ... o bb (...)".
QString formatsWithHelp(const std::vector<const formats::FormatDescriptor *> &list, bool limits)
{
    // When limits is true each format is described by what it cannot hold ("non tiene ...");
    // otherwise by its help text.
    QStringList parts;
    for (const formats::FormatDescriptor *d : list) {
        const QString about = limits ? QStringLiteral("non tiene ") + d->cannotHold : d->help;
        parts << d->key + QStringLiteral(" (") + about + u')';
    }
    // Joins the parts as an Italian list. With none the result is empty, and with one it is that
    // part alone. With three it reads "a, b o c": the last part is set off by " o ", the others by
    // commas.
    return parts.size() < 2 ? parts.join(QString())
                            : parts.mid(0, parts.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" o ") + parts.last();
}

} // namespace

QString helpText()
{
    // The fixed part of the help, ending just before the --da entry. That entry's own paragraph is
    // built from the format table.
    QString text = QStringLiteral(
        "Uso: zelvo-run [opzioni] PROGRAMMA.pro\n"
        "     zelvo-run --cases CASI.txt [opzioni] -- PROGRAMMA.pro [PROGRAMMA2.pro ...]\n"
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
        "  --passo-passo    esegue i passi uno per uno, senza cercare i cicli:\n"
        "                   una macchina che non si ferma arriva a --max-steps\n"
        "                   (per confronto; i risultati di una macchina che si\n"
        "                   ferma sono gli stessi)\n"
        "  --step-by-step   come --passo-passo\n"
        "  --cases CASI.txt corregge le macchine con i casi del file: un caso per\n"
        "                   riga, tre campi separati da un tabulatore: l'ingresso\n"
        "                   (come --input), l'esito atteso (FINITO, STATO VUOTO,\n"
        "                   CICLO o *)\n"
        "                   e il nastro atteso come lo stampa la riga di risultato\n"
        "                   (* per qualsiasi); righe vuote e righe che iniziano\n"
        "                   con # saltate. --max-steps vale per ogni caso\n"
        "  --junit OUT.xml  con --cases, anche i risultati in JUnit XML\n"
        "  --da, --from FORMATO\n");
    // The body of the --da / --from entry. It is indented as a paragraph under the option line
    // added at the end of the literal above.
    text += helpParagraph(
        QStringLiteral("PROGRAMMA e' la macchina di un altro simulatore, al posto di una coppia .pro/.nas: ")
        + formatsWithHelp(formats::readableFormats(), false)
        + QStringLiteral(". Il nastro e' l'ingresso del file, o quello di --input, con il bianco del formato; con "
                         "morphett --state e' lo stato iniziale nei nomi del file (0). La riga di risultato dice "
                         "che cosa e' stato rinominato. Con --max-steps 0 --save OUT.pro la macchina diventa una "
                         "coppia (stato di uscita 0)"));
    // The --esporta line is added by hand because the option takes two values, so the parser's own
    // option list never describes it.
    text += QStringLiteral("  --esporta, --export FORMATO OUT\n");
    // Lists the writable formats by what each cannot hold, not by their help text.
    text += helpParagraph(QStringLiteral("scrive in OUT la macchina com'e' caricata, prima di eseguirla, nel formato ")
                          + formatsWithHelp(formats::writableFormats(), true));
    text += QStringLiteral(
        "  --storia, --history F.png\n"
        "                   prima di eseguire, disegna la storia del nastro in\n"
        "                   F.png: una riga per passo, una colonna per cella,\n"
        "                   un colore per simbolo, la testina in rosso; nelle\n"
        "                   corse lunghe una riga ogni k passi (con --input,\n"
        "                   dal primo ingresso). Sopra, come e' finita la corsa;\n"
        "                   sotto, la legenda dei colori. SVG se il nome finisce\n"
        "                   in .svg (le celle come rettangoli), altrimenti PNG\n"
        "  --passi, --history-steps N\n"
        "                   passi al massimo della storia, da 1 a 1000000000\n"
        "                   (10000)\n"
        "  --cella N        lato di una cella della storia in pixel, da 1 a 64\n"
        "                   (8; meno quando l'immagine sarebbe troppo grande)\n"
        "  --diagramma, --diagram F\n"
        "                   prima di eseguire, disegna il diagramma della\n"
        "                   tabella (come la finestra Diagramma) in F: SVG se\n"
        "                   il nome finisce in .svg, altrimenti PNG\n"
        "  -h, --help       questo aiuto\n"
        "  --version        la versione\n"
        "\n"
        "Risultato: esito, informazione (la riga delle informazioni), stato,\n"
        "testina, passi eseguiti, contatore (come lo mostrerebbe il simulatore) e\n"
        "il nastro dalla prima all'ultima cella non bianca.\n"
        "\n"
        "Una macchina che torna com'era dopo un passo precedente (stato,\n"
        "testina e tutto il nastro uguali) non si fermera' mai: l'esito e' CICLO,\n"
        "con il passo (ciclo_passo=), quello che ripete (ciclo_ripete=) e il\n"
        "periodo (ciclo_periodo=).\n"
        "\n"
        "Stato di uscita: 0 FINITO, 1 STATO VUOTO, 2 errore dell'esecuzione,\n"
        "3 limite di passi raggiunto, 4 CICLO, 64 uso errato, 66 file non leggibile,\n"
        "73 salvataggio (o immagine) non riuscito o cartella di lavoro non creata, 74 standard\n"
        "output non scrivibile. Con piu' --input vale il piu' alto. Con --cases:\n"
        "0 tutti i casi corretti, 1 almeno un caso errato (o i codici qui sopra).\n");
    return text;
}

namespace {

// The argument that gave an option's name, as it was typed ("-x.pro" for the
// name "x.pro"), without a value after "="; the name with two dashes when
// none is found.
QString typedOption(const QStringList &arguments, const QString &name)
{
    // Starts at 1 so the program's own path is never taken as an option.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // Stops at "--", since everything after it is a program file and not an option.
        if (argument == QLatin1String("--"))
            break;
        // Counts the leading dashes. Since words with one dash are long options here, both "-x"
        // and "--x" are stripped to the bare name before comparing.
        const qsizetype dashes = argument.startsWith(QLatin1String("--")) ? 2 : argument.startsWith(u'-') ? 1 : 0;
        if (dashes == 0)
            continue;
        // Keeps only what precedes "=", so "--state=X" is reported as "--state".
        const QString typed = argument.section(u'=', 0, 0);
        if (typed.mid(dashes) == name)
            return typed;
    }
    // Falls back to "--name" when no typed argument matches the name the parser reported.
    return QStringLiteral("--") + name;
}

// The option parser's own complaints, in Italian.
QString parserError(const QCommandLineParser &parser, const QStringList &arguments)
{
    // Unknown options are reported first, and only the first of them.
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty())
        return QStringLiteral("opzione sconosciuta: ") + quoted(typedOption(arguments, unknown.first()));
    // Pulls the option name out of the first single-quoted part of the parser's message. When
    // nothing is quoted the name is empty.
    static const QRegularExpression quotedName(QStringLiteral("'([^']*)'"));
    const QString text = parser.errorText();
    const QString name = quotedName.match(text).captured(1);
    // Only the parser's missing-value and unexpected-value messages are translated. Any other
    // message is passed on in English after an Italian prefix.
    if (text.startsWith(QLatin1String("Missing value")))
        return QStringLiteral("manca il valore dopo ") + name;
    if (text.startsWith(QLatin1String("Unexpected value")))
        return QStringLiteral("l'opzione ") + name + QStringLiteral(" non vuole un valore");
    return QStringLiteral("riga di comando non valida: ") + text;
}

// One character as EDIT takes it into a cell (a character outside the Basic
// Multilingual Plane is two UTF-16 units), or none.
bool oneCharacterOrNone(const QString &text)
{
    // Accepts an empty string, a single UTF-16 unit, or a high surrogate followed by a low one. So
    // "ab" is rejected, while one emoji (two units) is accepted.
    return text.size() <= 1 || (text.size() == 2 && text[0].isHighSurrogate() && text[1].isLowSurrogate());
}

std::optional<qint64> wholeNumber(const QString &text, qint64 low, qint64 high)
{
    bool ok = false;
    // Surrounding spaces are dropped and base 10 is forced, so " 7 " is 7. Text like "7x", a
    // number too big for qint64, or a value outside [low, high] gives nullopt.
    const qint64 value = text.trimmed().toLongLong(&ok, 10);
    if (!ok || value < low || value > high)
        return std::nullopt;
    return value;
}

// text with each byte that was no UTF-8 as U+FFFD.
QString withoutEscapes(QString text)
{
    // Works in place on the copy passed by value. Each unit that escapedByte flags is swapped for
    // U+FFFD and the others are left unchanged.
    for (QChar &c : text) {
        if (escapedByte(c.unicode()))
            c = QChar(QChar::ReplacementCharacter);
    }
    return text;
}

Request mistake(const QString &why)
{
    // A BadUsage request with its one-line reason; its options stay at their defaults.
    Request request;
    request.kind = Request::Kind::BadUsage;
    request.mistake = why;
    return request;
}

} // namespace

Request readOptions(const QStringList &givenArguments)
{
    // --esporta takes two values, the format and the file, which the option
    // parser cannot: they are taken out before it reads the rest.
    QStringList arguments;
    // Set only when --esporta/--export is found; a later occurrence replaces an earlier one.
    std::optional<QStringList> exportValues;
    for (qsizetype i = 0; i < givenArguments.size(); ++i) {
        const QString &argument = givenArguments[i];
        // Only exact spellings count. "--export=FMT" is left for the parser, which has no such
        // option and reports it as unknown.
        const bool exportOption = argument == QStringLiteral("--esporta") || argument == QStringLiteral("-esporta")
                                  || argument == QStringLiteral("--export") || argument == QStringLiteral("-export");
        // Index 0 is the program's own path and is never read as --esporta.
        if (i > 0 && exportOption) {
            // Both the format and the file must follow. For example, with arguments [prog,
            // --export, svg], i = 1 and 1 + 2 = 3 is not below the size 3, so the usage message
            // listing the writable keys is returned.
            if (i + 2 >= givenArguments.size())
            {
                QStringList keys;
                for (const formats::FormatDescriptor *d : formats::writableFormats())
                    keys << d->key;
                return mistake(argument + QStringLiteral(" vuole il formato e il file: ") + argument + u' '
                               + keys.join(u'|') + QStringLiteral(" OUT"));
            }
            exportValues = QStringList{givenArguments[i + 1], givenArguments[i + 2]};
            // Skips the two values so that neither is passed on to the parser as a program file.
            i += 2;
            continue;
        }
        if (argument == QStringLiteral("--")) {
            // "--" and everything after it is copied untouched, so a "--export" after it is a file
            // name.
            arguments << givenArguments.mid(i);
            break;
        }
        arguments << argument;
    }

    QCommandLineParser parser;
    // Lets "-steps 5" work like "--steps 5"; "-h" is then the long option named "h".
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Options built with a value name take a value. The valued list later relies on this to skip
    // their values.
    const QCommandLineOption stepsOption(QStringLiteral("steps"), QString(), QStringLiteral("N"));
    const QCommandLineOption maxStepsOption(QStringLiteral("max-steps"), QString(), QStringLiteral("N"));
    const QCommandLineOption headOption(QStringLiteral("head"), QString(), QStringLiteral("N"));
    const QCommandLineOption stateOption(QStringLiteral("state"), QString(), QStringLiteral("S"));
    const QCommandLineOption inputOption(QStringLiteral("input"), QString(), QStringLiteral("TESTO"));
    const QCommandLineOption blankOption(QStringLiteral("blank"), QString(), QStringLiteral("C"));
    const QCommandLineOption saveOption(QStringLiteral("save"), QString(), QStringLiteral("OUT.pro"));
    const QCommandLineOption traceOption(QStringLiteral("trace"));
    const QCommandLineOption jsonOption(QStringLiteral("json"));
    // Each alias list makes both names one option, so isSet and values answer for either spelling.
    const QCommandLineOption stepByStepOption(QStringList{QStringLiteral("passo-passo"), QStringLiteral("step-by-step")});
    const QCommandLineOption helpOption(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption versionOption(QStringLiteral("version"));
    const QCommandLineOption casesOption(QStringLiteral("cases"), QString(), QStringLiteral("CASI.txt"));
    const QCommandLineOption junitOption(QStringLiteral("junit"), QString(), QStringLiteral("OUT.xml"));
    // The Italian names, and the English beside them.
    const QCommandLineOption storiaOption(QStringList{QStringLiteral("storia"), QStringLiteral("history")}, QString(),
                                          QStringLiteral("F.png"));
    const QCommandLineOption passiOption(QStringList{QStringLiteral("passi"), QStringLiteral("history-steps")}, QString(),
                                         QStringLiteral("N"));
    const QCommandLineOption cellaOption(QStringLiteral("cella"), QString(), QStringLiteral("N"));
    const QCommandLineOption diagrammaOption(QStringList{QStringLiteral("diagramma"), QStringLiteral("diagram")},
                                             QString(), QStringLiteral("F"));
    const QCommandLineOption fromOption(QStringList{QStringLiteral("da"), QStringLiteral("from")}, QString(),
                                        QStringLiteral("FORMATO"));
    // Used both for registering the options and, at the end, for collecting every name that takes
    // a value.
    const QList<QCommandLineOption> all{stepsOption, maxStepsOption, headOption,    stateOption,  inputOption,
                                        blankOption, saveOption,     traceOption,   jsonOption,   helpOption,
                                        versionOption, casesOption,  junitOption,   storiaOption, passiOption,
                                        cellaOption, diagrammaOption, fromOption, stepByStepOption};
    parser.addOptions(all);

    // A parse failure stops everything with an Italian message, before --help or --version are
    // looked at.
    if (!parser.parse(arguments))
        return mistake(parserError(parser, arguments));
    Request request;
    // --help wins over --version and over every later check, even a missing program file.
    if (parser.isSet(helpOption)) {
        request.kind = Request::Kind::Help;
        return request;
    }
    if (parser.isSet(versionOption)) {
        request.kind = Request::Kind::Version;
        return request;
    }

    // An option given more than once counts with its last value.
    auto single = [&](const QCommandLineOption &option) -> std::optional<QString> {
        // Every value given is collected, and only the last one is returned.
        const QStringList values = parser.values(option);
        if (values.isEmpty())
            return std::nullopt;
        return values.last();
    };

    Options &options = request.options;
    options.casesPath = single(casesOption);
    options.junitPath = single(junitOption);
    // Includes the arguments after "--", which come before the program files.
    options.programs = parser.positionalArguments();
    if (options.programs.isEmpty())
        return mistake(QStringLiteral("manca il file del programma (PROGRAMMA.pro)"));
    // Several program files are allowed only with --cases.
    if (options.programs.size() > 1 && !options.casesPath)
        return mistake(QStringLiteral("un solo file di programma per volta (piu' di uno solo con --cases): ")
                       + options.programs.join(u' '));
    if (options.junitPath && !options.casesPath)
        return mistake(QStringLiteral("--junit scrive i risultati di --cases: non si usa senza"));
    if (options.junitPath && options.junitPath->isEmpty())
        return mistake(QStringLiteral("--junit vuole il nome del file"));
    // Each option in this loop conflicts with --cases. The first one found set is named in the
    // message, using its first name (for example "storia", not "history").
    if (options.casesPath) {
        for (const QCommandLineOption *option :
             {&inputOption, &saveOption, &traceOption, &jsonOption, &storiaOption, &passiOption, &cellaOption,
              &diagrammaOption}) {
            if (parser.isSet(*option))
                return mistake(QStringLiteral("--") + option->names().first()
                               + QStringLiteral(" non si usa con --cases"));
        }
    }

    // From here on each check returns at its first failure, so a command line with several faults
    // reports only the earliest one in this order.
    if (const auto text = single(stepsOption)) {
        const auto value = wholeNumber(*text, 1, 10);
        if (!value)
            return mistake(QStringLiteral("--steps vuole un numero da 1 a 10, non ") + quoted(*text));
        // The range check above keeps the value within 1..10, so the cast to qint16 loses nothing.
        options.start.steps = qint16(*value);
    }
    if (const auto text = single(maxStepsOption)) {
        const auto value = wholeNumber(*text, 0, maxStepsLimit);
        if (!value)
            return mistake(QStringLiteral("--max-steps vuole un numero intero da 0 a ") + QString::number(maxStepsLimit)
                           + QStringLiteral(", non ") + quoted(*text));
        options.maxSteps = *value;
    }
    if (const auto text = single(headOption)) {
        // The range leaves the same margin of Form1::headBox cells at both ends of the tape, so
        // the window around the head stays on it. When the option is absent, head stays empty.
        options.start.head = wholeNumber(*text, Form1::headBox, Tape::lastCell - Form1::headBox);
        if (!options.start.head)
            return mistake(QStringLiteral("--head vuole una cella da 16 a 9984 (la finestra di 33 "
                                          "celle deve stare sul nastro), non ")
                           + quoted(*text));
    }
    options.start.state = single(stateOption);
    // Defaults to "0". An explicit empty value passes the check below and means no blank
    // character.
    options.blank = single(blankOption).value_or(QStringLiteral("0"));
    if (!oneCharacterOrNone(options.blank))
        return mistake(QStringLiteral("--blank vuole un solo carattere (o nessuno), non ") + quoted(options.blank));
    // All --input values are kept in order, unlike the single-valued options. Each value gives its
    // own result line.
    options.inputs = parser.values(inputOption);
    options.savePath = single(saveOption);
    // --save is allowed with zero or one --input, never with more.
    if (options.savePath && options.inputs.size() > 1)
        return mistake(QStringLiteral("--save salva una sola macchina: non si usa con piu' di un --input"));
    if (options.savePath && options.savePath->isEmpty())
        return mistake(QStringLiteral("--save vuole il nome del file"));
    if (const auto text = single(fromOption)) {
        options.from = formats::formatFromKey(*text);
        if (!options.from)
            return mistake(QStringLiteral("--da vuole ") + formats::keyList(formats::readableFormats())
                           + QStringLiteral(", non ") + quoted(*text));
        // Only an explicit --blank is refused; the default "0" set above does not trigger this.
        if (parser.isSet(blankOption))
            return mistake(QStringLiteral("--blank non si usa con --da: il bianco e' quello del formato"));
        // --state is accepted with --da only for formats whose descriptor has startChosen set.
        if (options.start.state && !formats::descriptor(*options.from).startChosen)
            return mistake(QStringLiteral("--state non si usa con --da ") + *text
                           + QStringLiteral(": il file dice da che stato si comincia"));
    }
    if (exportValues) {
        // The format is checked before the file name and before --cases. A bad key is reported
        // even when other parts of --esporta are also wrong.
        options.exportFormat = formats::formatFromKey(exportValues->at(0));
        if (!options.exportFormat || !formats::descriptor(*options.exportFormat).writable())
            return mistake(QStringLiteral("--esporta scrive ") + formats::keyList(formats::writableFormats())
                           + QStringLiteral(", non ") + quoted(exportValues->at(0)));
        options.exportPath = exportValues->at(1);
        if (options.exportPath.isEmpty())
            return mistake(QStringLiteral("--esporta vuole il nome del file"));
        if (options.casesPath)
            return mistake(QStringLiteral("--esporta non si usa con --cases"));
    }
    options.json = parser.isSet(jsonOption);
    options.trace = parser.isSet(traceOption);
    options.stepByStep = parser.isSet(stepByStepOption);
    options.storiaPath = single(storiaOption);
    // Given with an empty value, the option is an error, not treated as absent.
    if (options.storiaPath && options.storiaPath->isEmpty())
        return mistake(QStringLiteral("--storia vuole il nome del file"));
    if (const auto text = single(passiOption)) {
        // --passi needs --storia. Without --passi, passi keeps its default of 10000.
        if (!options.storiaPath)
            return mistake(QStringLiteral("--passi dice i passi di --storia: non si usa senza"));
        const auto value = wholeNumber(*text, 1, maxPictureSteps);
        if (!value)
            return mistake(QStringLiteral("--passi vuole un numero intero da 1 a ") + QString::number(maxPictureSteps)
                           + QStringLiteral(", non ") + quoted(*text));
        options.passi = *value;
    }
    if (const auto text = single(cellaOption)) {
        if (!options.storiaPath)
            return mistake(QStringLiteral("--cella dice il lato delle celle di --storia: non si usa senza"));
        // The upper bound is largestCellPixels. When --cella is absent, cella stays 0, which
        // stands for the picture's default size.
        const auto value = wholeNumber(*text, 1, largestCellPixels);
        if (!value)
            return mistake(QStringLiteral("--cella vuole un numero intero da 1 a ") + QString::number(largestCellPixels)
                           + QStringLiteral(", non ") + quoted(*text));
        options.cella = int(*value);
    }
    options.diagrammaPath = single(diagrammaOption);
    if (options.diagrammaPath && options.diagrammaPath->isEmpty())
        return mistake(QStringLiteral("--diagramma vuole il nome del file"));

    // Names of files are kept as their bytes; any other text is text, and
    // a byte of the command line that is no UTF-8 stands there as U+FFFD,
    // as the system would give it.
    for (QString &input : options.inputs)
        input = withoutEscapes(input);
    if (options.start.state)
        options.start.state = withoutEscapes(*options.start.state);
    options.blank = withoutEscapes(options.blank);

    // A file named like an option among the files graded ("--state=X.pro"
    // in a class's folder) is read as an option: after the first program
    // file, anything that looks like one is told, with the way out.
    QStringList valued;  // every name of every option that takes a value
    for (const QCommandLineOption &option : all) {
        if (!option.valueName().isEmpty())
            valued << option.names();
    }
    // Becomes true at the first argument that does not look like an option. From then on, every
    // option-like argument produces a warning.
    bool programSeen = false;
    // Scans the arguments passed to the parser, so the two --esporta values taken out earlier are
    // not seen here.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1String("--"))
            break;
        // A lone "-" is taken as a file, not an option.
        const bool looksLikeOption = argument.size() > 1 && argument.startsWith(u'-');
        if (!looksLikeOption) {
            programSeen = true;
            continue;
        }
        // Only warns, because the parser has already accepted the argument as an option. For
        // example, in "a.pro --steps 5" the "--steps" draws a warning.
        if (programSeen) {
            request.warnings.append(QStringLiteral("l'argomento ") + quoted(argument)
                                    + QStringLiteral(" dopo il primo file di programma e' letto come un'opzione; "
                                                     "per i nomi di file che iniziano con - scrivere -- prima "
                                                     "dei file"));
        }
        // The value of "--name value" is no program file.
        const QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
        // In "a.pro --steps 5" the "5" is skipped rather than counted as a program.
        // "--state=X.pro" carries its value after "=", so nothing is skipped.
        if (!name.contains(u'=') && valued.contains(name))
            ++i;
    }
    return request;
}

} // namespace zelvo::run
