// zelvo-pro: reads the command line, sets up the application and shows the main window.
#include "appsetup.h"
#include "fontwarmup.h"
#include "mainwindow.h"

#include <QApplication>
#include <QStringList>

#include <cstdio>

namespace {

enum Status : int {
    Done = 0,
    BadUsage = 64, // EX_USAGE
};

const char *const usage = "Uso: zelvo-pro [PROGRAMMA.pro]\n"
                          "Avvia il simulatore; con PROGRAMMA.pro lo carica come farebbe LOAD.\n";

// Qt's own options, which QApplication takes off the command line, and
// whether each takes the next argument as its value. Each may also be
// written with two dashes, and those with a value as -name=value.
struct QtOption {
    const char *name;
    bool value;
};
constexpr QtOption qtOptions[] = {
    {"platform", true}, {"platformpluginpath", true}, {"platformtheme", true}, {"plugin", true},
    {"qwindowgeometry", true}, {"qwindowicon", true}, {"qwindowtitle", true}, {"session", true},
    {"display", true}, {"geometry", true}, {"name", true}, {"title", true}, {"style", true},
    {"stylesheet", true}, {"qmljsdebugger", true}, {"reverse", false}, {"widgetcount", false},
    {"nograb", false}, {"dograb", false}, {"sync", false}, {"testability", false},
};

// How many arguments from `at` are one of Qt's own options: 0 when it is
// none, 1 or 2.
int qtOptionLength(const QStringList &arguments, qsizetype at)
{
    QStringView argument = arguments[at];
    if (!argument.startsWith(u'-'))
        return 0;
    argument = argument.sliced(argument.startsWith(u"--") ? 2 : 1);
    for (const QtOption &option : qtOptions) {
        const QLatin1String name(option.name);
        if (argument == name)
            return option.value && at + 1 < arguments.size() ? 2 : 1;
        if (option.value && argument.startsWith(name) && argument.sliced(name.size()).startsWith(u'='))
            return 1;
    }
    return 0;
}

// What the command line asks for: nothing, one machine to load, or an early
// end with a message. It is read before the application object, so that
// --help and a wrong argument end the program with its own words and status
// even where no window could be opened (no display); Qt's own options
// (-platform, -style, ...) are passed over and left to QApplication.
struct StartRequest {
    QString machine;           // the program file to load; empty: none
    int exitStatus = -1;       // end here with this status, before any window
    QString message;           // what to print then
};

StartRequest readArguments(const QStringList &arguments)
{
    StartRequest request;
    bool optionsEnd = false;
    QStringList files;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (!optionsEnd && argument == QLatin1String("--")) {
            optionsEnd = true;
        } else if (const int qt = optionsEnd ? 0 : qtOptionLength(arguments, i); qt > 0) {
            i += qt - 1;
        } else if (!optionsEnd && (argument == QLatin1String("-h") || argument == QLatin1String("--help"))) {
            return {QString(), Done, QString::fromLatin1(usage)};
        } else if (!optionsEnd && argument.startsWith(u'-') && argument.size() > 1) {
            return {QString(), BadUsage,
                    QStringLiteral("zelvo-pro: opzione sconosciuta: ") + argument + u'\n' + QLatin1String(usage)};
        } else {
            files << argument;
        }
    }
    if (files.size() > 1)
        return {QString(), BadUsage,
                QStringLiteral("zelvo-pro: un solo programma per volta\n") + QLatin1String(usage)};
    if (!files.isEmpty())
        request.machine = files.first();
    return request;
}

} // namespace

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const StartRequest request = readArguments(arguments);
    if (request.exitStatus >= 0) {
        std::fputs(request.message.toLocal8Bit().constData(), request.exitStatus == Done ? stdout : stderr);
        return request.exitStatus;
    }

    zelvo::useItalianFormats();
    zelvo::FontWarmUp fonts;   // the font configuration, read while the display connection is made
    QApplication app(argc, argv);
    fonts.finish();
    QApplication::setApplicationName(QStringLiteral("zelvo-pro"));
    QGuiApplication::setDesktopFileName(QStringLiteral("zelvo-pro"));

    QApplication::setFont(zelvo::designedFont(false));
    zelvo::PluginsAfterFirstPaint plugins;
    zelvo::MainWindow window;
    plugins.watch(&window);
    if (window.qtUi().quitRequested())
        return 0;
    if (!request.machine.isEmpty()) {
        plugins.giveBack();   // LOAD may have a message box to show
        window.openMachine(request.machine);
    }
    window.show();
    return app.exec();
}
