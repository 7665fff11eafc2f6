#include "mainwindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zelvo-pro"));
    QGuiApplication::setDesktopFileName(QStringLiteral("zelvo-pro"));
    QApplication::setFont(zelvo::designedFont(false));
    zelvo::MainWindow window;
    if (window.qtUi().quitRequested())
        return 0;
    window.show();
    return app.exec();
}
