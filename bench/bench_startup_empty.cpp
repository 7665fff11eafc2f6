// The yardstick for bench_startup: an empty Qt Widgets main window with the
// same client area (9240 x 7410 twips, 616 x 494 pixels), measured the same
// way. With --caption the window shows one line of text, which is enough to
// bring in the whole font machinery (fontconfig, FreeType, HarfBuzz) that
// any window with text pays for and the empty window never loads.

#include "startupprobe.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    const bool caption = argc > 1 && QByteArray(argv[1]) == "--caption";
    auto *client = caption ? new QLabel(QStringLiteral("Macchina di Turing - Zelvo Pro.")) : new QWidget;
    client->setFixedSize(616, 494);
    window.setCentralWidget(client);
    window.layout()->setSizeConstraint(QLayout::SetFixedSize);
    zelvo::bench::FirstPaintProbe probe(&window);
    window.show();
    return app.exec();
}
