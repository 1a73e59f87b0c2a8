// The Print button.
#include "app/mainwindow.h"

void MainWindow::connectPrintHandlers() {}
void MainWindow::onPrintButtonClick() {}
