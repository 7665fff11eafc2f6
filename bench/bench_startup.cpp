// Start-up of Zelvo Pro: from process start to the main window painted on
// the screen, and the peak memory by then. Run by bench/startup.sh beside
// bench_startup_empty, an empty window of the same size.

#include "fontwarmup.h"
#include "mainwindow.h"
#include "startupprobe.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // As main() does.
    zelvo::FontWarmUp fonts;
    QApplication app(argc, argv);
    fonts.finish();
    QGuiApplication::setDesktopFileName(QStringLiteral("zelvo-pro"));
    QApplication::setFont(zelvo::designedFont(false));
    zelvo::PluginsAfterFirstPaint plugins;
    zelvo::MainWindow window;
    plugins.watch(&window);
    zelvo::bench::FirstPaintProbe probe(&window);
    window.show();
    return app.exec();
}
