#pragma once
// Sends a drawing to the system's default printer as one page, without a dialog.

#include <QImage>
#include <QString>

// NotAnswering: a printing system is there but gave no answer within a few seconds.
enum class PrintOutcome { Printed, NoPrinter, NotAnswering, Failed };

// Blocks until the page has been handed to the printing system (not until it is on paper), or
// a few seconds when that system does not answer.
PrintOutcome printOnDefaultPrinter(const QImage& drawing, const QString& jobName);
