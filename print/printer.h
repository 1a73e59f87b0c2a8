#pragma once
// Sends a drawing to the system's default printer as one page, without a dialog.

#include <QImage>
#include <QString>

enum class PrintOutcome { Printed, NoPrinter, Failed };

// Blocks until the page has been handed to the printing system (not until it is on paper).
PrintOutcome printOnDefaultPrinter(const QImage& drawing, const QString& jobName);
