// The display range scroll bars and the brightness boosts.
#include "app/mainwindow.h"

void MainWindow::connectRangeHandlers() {}
void MainWindow::onDarkestChange() {}
void MainWindow::onBrightestChange() {}
void MainWindow::onDboostChange() {}
void MainWindow::onMboostChange() {}
void MainWindow::onBboostChange() {}
void MainWindow::onBoostresetClick() {}
void MainWindow::Boostcurve() {}
