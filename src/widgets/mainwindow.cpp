#include "mainwindow.h"

namespace zelvo {

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent), ui_(this), form_(ui_)
{
    setWindowTitle(QStringLiteral("Macchina di Turing - Zelvo Pro."));
    form_.Form_Load();
    syncFromModel();
}

void MainWindow::syncFromModel() {}

} // namespace zelvo
