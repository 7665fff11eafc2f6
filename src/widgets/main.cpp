#include "fontwarmup.h"
#include "mainwindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    zelvo::FontWarmUp fonts;   // the font configuration, read while the display connection is made
    QApplication app(argc, argv);
    fonts.finish();
    QApplication::setApplicationName(QStringLiteral("zelvo-pro"));
    QGuiApplication::setDesktopFileName(QStringLiteral("zelvo-pro"));
    QApplication::setFont(zelvo::designedFont(false));
    zelvo::MainWindow window;
    if (window.qtUi().quitRequested())
        return 0;
    window.show();
    return app.exec();
}
