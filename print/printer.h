#pragma once
// Sends a drawing to the system's default printer as one page, without a dialog.

#include <QImage>
#include <QString>

#include <functional>

// NotAnswering: a printing system is there but did not finish answering within printWaitMs.
enum class PrintOutcome { Printed, NoPrinter, NotAnswering, Failed };

// The longest a print keeps its caller, whatever the printing system does.
inline constexpr int printWaitMs = 3000;

// Hands the page to the printing system (not until it is on paper). The talk with that system
// runs on a thread of its own; the caller waits for it at most about printWaitMs, and meanwhile
// `whileWaiting` runs on the caller's thread every few tens of milliseconds.
PrintOutcome printOnDefaultPrinter(const QImage& drawing, const QString& jobName,
                                   const std::function<void()>& whileWaiting);

// Waits at most `mostMs` for talks still under way to end (one whose scheduler drips past
// the deadline may), so that none runs on while the program takes down what it uses; true
// when none is left. The program calls it once its window has closed.
bool waitForPrintTalks(int mostMs);
