// The colour-scheme option buttons, the contour count and the colour bar.
#include "app/mainwindow.h"

void MainWindow::connectSchemeHandlers() {}
void MainWindow::onWhiteonblackClick() {}
void MainWindow::onBlackonWhiteClick() {}
void MainWindow::onContourClick() {}
void MainWindow::onFalserandomClick() {}
void MainWindow::onFalserainbowClick() {}
void MainWindow::onFalseTricolorClick() {}
void MainWindow::onNumlevelsChange() {}
void MainWindow::Paintcolorbar() {}
