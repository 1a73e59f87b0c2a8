// Choosing and loading an image file.
#include "app/mainwindow.h"

void MainWindow::connectFileHandlers() {}
void MainWindow::onDrive1Change() {}
void MainWindow::onDir1Change() {}
void MainWindow::onFile1Click() {}
void MainWindow::onText1Change() {}
void MainWindow::onLoadbuttonClick() {}
