// The filter check boxes and the Use / Cancel / Make Permanent commands.
#include "app/mainwindow.h"

void MainWindow::connectFilterHandlers() {}
void MainWindow::onFilterBoxClick(int) {}
void MainWindow::onUseFilterClick() {}
void MainWindow::onCancelFiltClick() {}
void MainWindow::onMakePermClick() {}
