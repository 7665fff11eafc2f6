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

// What the command line asks for: nothing, one machine to load, or an early
// end with a message. Qt's own options (-platform, -style, ...) are taken
// off the arguments by QApplication before this sees them.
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
    zelvo::FontWarmUp fonts;   // the font configuration, read while the display connection is made
    QApplication app(argc, argv);
    fonts.finish();
    QApplication::setApplicationName(QStringLiteral("zelvo-pro"));
    QGuiApplication::setDesktopFileName(QStringLiteral("zelvo-pro"));

    const StartRequest request = readArguments(QCoreApplication::arguments());
    if (request.exitStatus >= 0) {
        std::fputs(request.message.toLocal8Bit().constData(), request.exitStatus == Done ? stdout : stderr);
        return request.exitStatus;
    }

    QApplication::setFont(zelvo::designedFont(false));
    zelvo::MainWindow window;
    if (window.qtUi().quitRequested())
        return 0;
    if (!request.machine.isEmpty())
        window.openMachine(request.machine);
    window.show();
    return app.exec();
}
