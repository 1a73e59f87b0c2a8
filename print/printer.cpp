#include "print/printer.h"

#include "print/pagerender.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include <cups/cups.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <future>
#include <memory>
#include <system_error>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// The talk with the scheduler ends by this deadline; the caller waits a little longer for
// its verdict before it gives up on its own.
constexpr auto talkTime = std::chrono::milliseconds(printWaitMs);
constexpr auto verdictGrace = std::chrono::milliseconds(500);
// How long libcups waits for a byte before it asks whether to go on waiting.
constexpr double idleWaitSeconds = 0.25;
// How often the caller's thread looks up from the wait.
constexpr auto lookUpEvery = std::chrono::milliseconds(20);

// libcups' default connection, the one Qt's printing uses, waits a minute and more for each
// answer and cannot be told otherwise. Every request here goes over a connection of our own
// that gives up at one deadline for the whole print, so a scheduler that takes the connection
// and never answers costs a few seconds; and the job is our own PDF, so Qt's printing is not
// needed. A scheduler that sends a byte now and then never lets a single wait run out, which
// is why the deadline is the whole print's and the caller does not wait on the talk itself.
class SchedulerConnection {
public:
    explicit SchedulerConnection(Clock::time_point deadline)
        : deadline_(deadline),
          http_(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, remainingMs(), nullptr))
    {
        // Called when a wait runs out; 0 gives the request up instead of waiting again.
        if (http_)
            httpSetTimeout(
                http_, idleWaitSeconds,
                [](http_t*, void* self) { return static_cast<const SchedulerConnection*>(self)->inTime() ? 1 : 0; },
                this);
    }
    ~SchedulerConnection()
    {
        if (http_)
            httpClose(http_);
    }
    SchedulerConnection(const SchedulerConnection&) = delete;
    SchedulerConnection& operator=(const SchedulerConnection&) = delete;

    bool connected() const { return http_ != nullptr; }
    http_t* http() const { return http_; }
    bool inTime() const { return Clock::now() < deadline_; }
    // A request was given up unanswered, as against refused, or there is no time for another.
    bool timedOut() const { return httpError(http_) == ETIMEDOUT || !inTime(); }
    // One question any scheduler answers, "no default printer" being an answer too.
    bool answers() const
    {
        ipp_t* answer = cupsDoRequest(http_, ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/");
        const bool answered = answer != nullptr;
        ippDelete(answer);
        return answered;
    }

private:
    int remainingMs() const
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now()).count();
        return int(std::max<decltype(left)>(left, 1));
    }

    Clock::time_point deadline_;
    http_t* http_;
};

struct DestinationFree {
    void operator()(cups_dest_t* destination) const { cupsFreeDests(1, destination); }
};
using Destination = std::unique_ptr<cups_dest_t, DestinationFree>;

// The paper the destination prints on unless told otherwise: the user's own choice, else the
// printer's default (cupsGetDestMediaDefault would take US letter before the printer's default).
bool defaultPaper(http_t* http, cups_dest_t* destination, cups_dinfo_t* info, cups_size_t& size)
{
    const char* media = cupsGetOption("media", destination->num_options, destination->options);
    if (!media) {
        ipp_attribute_t* printerDefault = cupsFindDestDefault(http, destination, info, "media");
        media = printerDefault ? ippGetString(printerDefault, 0, nullptr) : nullptr;
    }
    if (media && cupsGetDestMediaByName(http, destination, info, media, CUPS_MEDIA_FLAGS_DEFAULT, &size))
        return true;
    return cupsGetDestMediaDefault(http, destination, info, CUPS_MEDIA_FLAGS_DEFAULT, &size);
}

// The page the destination prints on by default, its margins included; A4 without margins
// when it does not say.
QPageLayout defaultPage(http_t* http, cups_dest_t* destination)
{
    QPageLayout page(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
    cups_dinfo_t* info = cupsCopyDestInfo(http, destination);
    cups_size_t size{};
    if (info && defaultPaper(http, destination, info, size) && size.width > 0 && size.length > 0) {
        // libcups measures in hundredths of a millimetre.
        const auto mm = [](int hundredths) { return hundredths / 100.0; };
        page = QPageLayout(QPageSize(QSizeF(mm(size.width), mm(size.length)), QPageSize::Millimeter),
                           QPageLayout::Portrait,
                           QMarginsF(mm(size.left), mm(size.top), mm(size.right), mm(size.bottom)),
                           QPageLayout::Millimeter);
    }
    cupsFreeDestInfo(info);
    return page;
}

// The drawing as a one-page PDF for that page, its top-left corner at the printable area's.
QByteArray pdfOfPage(const QImage& drawing, const QString& title, const QPageLayout& page)
{
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        writer.setTitle(title);
        writer.setResolution(1200);
        writer.setPageLayout(page);
        QPainter painter(&writer);
        // Otherwise the PDF may hold the drawing as JPEG, whose blur mixes the colours of neighbours.
        painter.setRenderHint(QPainter::LosslessImageRendering);
        pagerender::paintPage(painter, drawing, writer.resolution());
    }
    return pdf.data();
}

// Hands the PDF to the destination as one job of one copy; false when it is refused.
bool submit(const SchedulerConnection& scheduler, cups_dest_t* destination, const QByteArray& title, const QByteArray& pdf)
{
    http_t* http = scheduler.http();
    cups_option_t* options = nullptr;
    int optionCount = 0;
    for (int i = 0; i < destination->num_options; ++i)
        optionCount = cupsAddOption(destination->options[i].name, destination->options[i].value, optionCount, &options);
    optionCount = cupsAddOption("copies", "1", optionCount, &options);
    const int job = cupsCreateJob(http, destination->name, title.constData(), optionCount, options);
    cupsFreeOptions(optionCount, options);
    if (job == 0)
        return false;
    bool printed = false;
    if (cupsStartDocument(http, destination->name, job, title.constData(), CUPS_FORMAT_PDF, 1) == HTTP_STATUS_CONTINUE) {
        const bool written = cupsWriteRequestData(http, pdf.constData(), std::size_t(pdf.size())) == HTTP_STATUS_CONTINUE;
        // Finishing ends the document also when the writing broke off.
        printed = cupsFinishDocument(http, destination->name) < IPP_STATUS_REDIRECTION_OTHER_SITE && written;
    }
    // A scheduler that stopped answering would only keep us waiting for the cancel too.
    if (!printed && !scheduler.timedOut())
        cupsCancelJob2(http, destination->name, job, 0);
    return printed;
}

PrintOutcome printBy(Clock::time_point deadline, const QImage& drawing, const QString& jobName)
{
    const SchedulerConnection scheduler(deadline);
    if (!scheduler.connected())
        return PrintOutcome::NoPrinter;
    if (!scheduler.answers())
        return PrintOutcome::NotAnswering;
    // As lp chooses: PRINTER or LPDEST, the user's lpoptions, then the scheduler's default.
    // Each later step may find it stopped answering; then no further step waits on it.
    const Destination destination(cupsGetNamedDest(scheduler.http(), nullptr, nullptr));
    if (!destination)
        return scheduler.timedOut() ? PrintOutcome::NotAnswering : PrintOutcome::NoPrinter;
    const QPageLayout page = defaultPage(scheduler.http(), destination.get());
    if (scheduler.timedOut())
        return PrintOutcome::NotAnswering;
    if (submit(scheduler, destination.get(), jobName.toUtf8(), pdfOfPage(drawing, jobName, page)))
        return PrintOutcome::Printed;
    return scheduler.timedOut() ? PrintOutcome::NotAnswering : PrintOutcome::Failed;
}

}  // namespace

namespace {

// Talks under way, a detached thread each.
std::atomic<int> talksUnderWay{0};

}  // namespace

bool waitForPrintTalks(int mostMs)
{
    const Clock::time_point until = Clock::now() + std::chrono::milliseconds(mostMs);
    while (talksUnderWay.load() > 0 && Clock::now() < until)
        std::this_thread::sleep_for(lookUpEvery);
    return talksUnderWay.load() == 0;
}

PrintOutcome printOnDefaultPrinter(const QImage& drawing, const QString& jobName,
                                   const std::function<void()>& whileWaiting)
{
    const Clock::time_point deadline = Clock::now() + talkTime;
    std::packaged_task<PrintOutcome()> talk([deadline, drawing, jobName] {
        struct Ended {
            ~Ended() { --talksUnderWay; }
        } ended;
        return printBy(deadline, drawing, jobName);
    });
    std::future<PrintOutcome> verdict = talk.get_future();
    try {
        // Not joined: a scheduler that drips its answers may keep the talk going past the
        // deadline, and the caller does not wait for that. The thread holds its own copies.
        ++talksUnderWay;
        std::thread(std::move(talk)).detach();
    } catch (const std::system_error&) {
        --talksUnderWay;
        return PrintOutcome::Failed;
    }
    while (verdict.wait_for(lookUpEvery) != std::future_status::ready) {
        if (Clock::now() >= deadline + verdictGrace)
            return PrintOutcome::NotAnswering;
        whileWaiting();
    }
    return verdict.get();
}
