#include "print/printer.h"

#include "print/pagerender.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <dlfcn.h>

namespace {

// Qt's CUPS engine drops the result of handing the finished job to the server, so a queue
// that refuses jobs would look like success. libcups, which that engine has loaded, keeps
// the status of its last request on this thread; ask it. Elsewhere there is nothing to ask.
bool printingSystemRefusedJob()
{
    void* cups = dlopen("libcups.so.2", RTLD_NOW | RTLD_NOLOAD);
    if (!cups)
        return false;
    using LastError = int (*)();
    auto lastError = reinterpret_cast<LastError>(dlsym(cups, "cupsLastError"));
    // Statuses from 0x0400 on are the client and server errors of the printing protocol.
    const bool refused = lastError && lastError() >= 0x0400;
    dlclose(cups);
    return refused;
}

}  // namespace

PrintOutcome printOnDefaultPrinter(const QImage& drawing, const QString& jobName)
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return PrintOutcome::NoPrinter;
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setDocName(jobName);
    printer.setColorMode(QPrinter::Color);
    printer.setCopyCount(1);
    printer.setFullPage(false);  // the origin is the top-left corner of the printable area
    QPainter painter;
    if (!painter.begin(&printer))
        return PrintOutcome::Failed;
    pagerender::paintPage(painter, drawing, printer.resolution());
    if (!painter.end() || printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted
        || printingSystemRefusedJob())
        return PrintOutcome::Failed;
    return PrintOutcome::Printed;
}
