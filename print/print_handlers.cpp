// The Print button.
#include "app/mainwindow.h"

#include "print/printer.h"
#include "print/printpage.h"
#include "ui/picturesurface.h"

#include <QPushButton>

void MainWindow::connectPrintHandlers()
{
    connect(ui.PrintButton, &QPushButton::clicked, this, &MainWindow::onPrintButtonClick);
}

void MainWindow::onPrintButtonClick()
{
    showStatus(QStringLiteral("PRINTING"));
    closingStep();
    // The page is sent as the last display pass left it; nothing is redrawn here.
    switch (printOnDefaultPrinter(ccdPrint_->surface().image(), ccdPrint_->windowTitle())) {
    case PrintOutcome::Printed:
        showStatus(QStringLiteral("PRINT COMPLETE"));
        break;
    case PrintOutcome::NoPrinter:
        showStatus(QStringLiteral("NO PRINTER"));
        break;
    case PrintOutcome::Failed:
        showStatus(QStringLiteral("PRINT FAILED"));
        break;
    }
    closingStep();
}
