// The display pass and plotpix.
#include "app/mainwindow.h"

void MainWindow::connectDisplayHandlers() {}
void MainWindow::onDisplayClick() {}
void MainWindow::displayPass() {}
void MainWindow::plotpix(int, int) {}
