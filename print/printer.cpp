#include "print/printer.h"

#include "print/pagerender.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <cups/cups.h>

namespace {

// How long the scheduler may take to take the connection, and then to answer: long enough
// for a busy one, short enough that a window waiting on it does not seem dead.
constexpr int answerWaitMs = 2000;

enum class Scheduler { Answers, Absent, Silent };

// libcups' own connection, which Qt's printing uses, waits a minute and more for each answer
// and cannot be told otherwise. So first ask the scheduler one question over a connection of
// our own whose every wait is bounded: a scheduler that takes the connection and never answers
// then costs the window about two seconds, and Qt talks only to one that has just answered.
Scheduler askScheduler()
{
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, answerWaitMs,
                                nullptr);
    if (!http)
        return Scheduler::Absent;
    // Called when a wait runs out; 0 gives the request up instead of waiting again.
    httpSetTimeout(http, answerWaitMs / 1000.0, [](http_t*, void*) { return 0; }, nullptr);
    ipp_t* answer = cupsDoRequest(http, ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/");
    httpClose(http);
    if (!answer)
        return Scheduler::Silent;
    ippDelete(answer);  // any answer will do, "no default printer" too
    return Scheduler::Answers;
}

// Qt's CUPS engine drops the result of handing the finished job to the server, so a queue
// that refuses jobs would look like success. libcups keeps the status of its last request
// on this thread; ask it.
bool printingSystemRefusedJob()
{
    return cupsLastError() >= IPP_STATUS_ERROR_BAD_REQUEST;
}

}  // namespace

PrintOutcome printOnDefaultPrinter(const QImage& drawing, const QString& jobName)
{
    switch (askScheduler()) {
    case Scheduler::Absent:
        return PrintOutcome::NoPrinter;
    case Scheduler::Silent:
        return PrintOutcome::NotAnswering;
    case Scheduler::Answers:
        break;
    }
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
