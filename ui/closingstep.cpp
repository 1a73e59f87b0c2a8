/*
 * Handles the pending events inside the caller, so timers and queued slots may run there too.
 */
#include "ui/closingstep.h"

#include <QCoreApplication>

void closingStep()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
