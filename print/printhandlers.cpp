/*
 * Runs the Print button: a click shows a starting message, sends the print page's drawing and
 * shows a message for the outcome. The call to the printer blocks the window meanwhile, so the
 * order of the messages matters.
 */
#include "print/printhandlers.h"

#include "print/printer.h"
#include "print/printpage.h"
#include "ui/closingstep.h"
#include "ui/picturesurface.h"
#include "ui/statusline.h"

#include <QPushButton>

namespace crescent {

PrintHandlers::PrintHandlers(QPushButton* PrintButton, PrintPage& page, StatusLine& status)
    : page_(page), status_(status)
{
    // With this object as the receiver, Qt drops the connection when it is destroyed.
    connect(PrintButton, &QPushButton::clicked, this, &PrintHandlers::onPrintButtonClick);
}

void PrintHandlers::onPrintButtonClick()
{
    // Set before the blocking call, since no click or repaint is handled during it.
    status_.show(QStringLiteral("PRINTING"));
    closingStep();
    // The page is sent as the last display pass left it; nothing is redrawn here.
    switch (printOnDefaultPrinter(page_.surface().image(), page_.windowTitle())) {
    case PrintOutcome::Printed:
        status_.show(QStringLiteral("PRINT COMPLETE"));
        break;
    case PrintOutcome::NoPrinter:
        status_.show(QStringLiteral("NO PRINTER"));
        break;
    // Kept apart from NO PRINTER: here a printing system exists but gave no answer in time.
    case PrintOutcome::NotAnswering:
        status_.show(QStringLiteral("NO PRINTER REPLY"));
        break;
    case PrintOutcome::Failed:
        status_.show(QStringLiteral("PRINT FAILED"));
        break;
    }
    closingStep();
}

}  // namespace crescent
