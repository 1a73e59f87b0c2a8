// Everything the mouse does over the image: readout, click-set, range message, zoom request.
#include "app/mainwindow.h"

void MainWindow::connectReadoutHandlers() {}
void MainWindow::onPicture1MouseMove(double, double) {}
void MainWindow::onPicture1MouseDown(Qt::MouseButton, double, double) {}
void MainWindow::markcurve() {}
void MainWindow::onClickMaxClick() {}
void MainWindow::onClickMinClick() {}
