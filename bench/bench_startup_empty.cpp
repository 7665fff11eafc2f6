// The yardstick for bench_startup: an empty Qt Widgets main window with the
// same client area (9240 x 7410 twips, 616 x 494 pixels), measured the same
// way.

#include "startupprobe.h"

#include <QApplication>
#include <QLayout>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    auto *client = new QWidget;
    client->setFixedSize(616, 494);
    window.setCentralWidget(client);
    window.layout()->setSizeConstraint(QLayout::SetFixedSize);
    zelvo::bench::FirstPaintProbe probe(&window);
    window.show();
    return app.exec();
}
