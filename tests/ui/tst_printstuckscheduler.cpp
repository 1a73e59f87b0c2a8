// Print with a printing system that takes the connection and then stops answering, or answers a
// byte at a time, at once or after its first answer: the window keeps drawing but takes no
// input, gives up within a few seconds, says so, and takes input again.
#include "surfacechecks.h"
#include "windowfixture.h"

#include "print/printer.h"
#include "ui/picturesurface.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetrics>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// An IPP answer of "successful-ok", and nothing more, to the request, over HTTP.
std::string okAnswer(const std::string& request)
{
    std::string ipp = {2, 0, 0, 0};
    ipp += request.substr(4, 4);  // the request's id
    ipp += '\x01';             // operation attributes
    const auto attribute = [&](char tag, const std::string& name, const std::string& value) {
        ipp += tag;
        ipp += {char(name.size() >> 8), char(name.size())};
        ipp += name;
        ipp += {char(value.size() >> 8), char(value.size())};
        ipp += value;
    };
    attribute('\x47', "attributes-charset", "utf-8");
    attribute('\x48', "attributes-natural-language", "en");
    ipp += '\x03';  // end of attributes
    return "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\nContent-Length: " + std::to_string(ipp.size())
           + "\r\n\r\n" + ipp;
}

// A printing system on a socket that answers the first `answers` requests of each connection
// and then reads on without a word, or with a byte of an answer that never ends every 1.5 s,
// until the client gives up and hangs up.
class StuckScheduler {
public:
    explicit StuckScheduler(const QString& path) : listener_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        const QByteArray name = QFile::encodeName(path);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (listener_ < 0 || std::size_t(name.size()) >= sizeof address.sun_path)
            return;
        std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
        listening_ = ::bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0
                     && ::listen(listener_, 8) == 0;
        if (listening_)
            server_ = std::thread([this] { serve(); });
    }
    ~StuckScheduler()
    {
        ::shutdown(listener_, SHUT_RDWR);  // ends the wait in accept
        if (const int open = client_.load(); open >= 0)
            ::shutdown(open, SHUT_RDWR);
        if (server_.joinable())
            server_.join();
        ::close(listener_);
    }
    StuckScheduler(const StuckScheduler&) = delete;
    StuckScheduler& operator=(const StuckScheduler&) = delete;

    bool listening() const { return listening_; }
    void answerFirst(int requests) { answers_ = requests; }
    void dripAfterwards(bool drip) { drip_ = drip; }

private:
    void serve()
    {
        for (int client; (client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
            client_ = client;
            std::string received;
            char buffer[4096];
            bool continued = false;
            for (int answered = 0; answered < answers_.load();) {
                if (const std::size_t headersEnd = received.find("\r\n\r\n"); headersEnd != std::string::npos) {
                    const std::string headers = received.substr(0, headersEnd);
                    const std::size_t body = headersEnd + 4;
                    const std::size_t length = headers.find("Content-Length: ");
                    const std::size_t size = length == std::string::npos ? 0 : std::stoul(headers.substr(length + 16));
                    if (received.size() >= body + size && size >= 8) {  // 8: version, operation, id
                        const std::string answer = okAnswer(received.substr(body, size));
                        ::send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
                        received.erase(0, body + size);
                        ++answered;
                        continued = false;
                        continue;
                    }
                    // libcups waits a second for this before it sends the body anyway.
                    if (!continued && headers.find("100-continue") != std::string::npos) {
                        const std::string goOn = "HTTP/1.1 100 Continue\r\n\r\n";
                        ::send(client, goOn.data(), goOn.size(), MSG_NOSIGNAL);
                        continued = true;
                    }
                }
                const ssize_t count = ::recv(client, buffer, sizeof buffer, 0);
                if (count <= 0)
                    break;
                received.append(buffer, std::size_t(count));
            }
            if (drip_)
                dripUntilHangUp(client);
            // From here on not a word, until the client hangs up.
            while (::recv(client, buffer, sizeof buffer, 0) > 0) {
            }
            client_ = -1;
            ::close(client);
        }
    }

    // Each byte comes long before a client's wait for the next would run out.
    static void dripUntilHangUp(int client)
    {
        using namespace std::chrono;
        const std::string start = "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\nX-Slowly: ";
        auto next = steady_clock::now();
        for (std::size_t sent = 0;; ++sent) {
            for (auto now = steady_clock::now(); now < next; now = steady_clock::now()) {
                pollfd readable{client, POLLIN, 0};
                char buffer[4096];
                if (::poll(&readable, 1, int(duration_cast<milliseconds>(next - now).count()) + 1) > 0
                    && ::recv(client, buffer, sizeof buffer, 0) <= 0)
                    return;
            }
            const char byte = sent < start.size() ? start[sent] : 'a';
            if (::send(client, &byte, 1, MSG_NOSIGNAL) != 1)
                return;
            next += milliseconds(1500);
        }
    }

    int listener_;
    bool listening_ = false;
    std::atomic<int> answers_{0};
    std::atomic<bool> drip_{false};
    std::atomic<int> client_{-1};
    std::thread server_;
};

}  // namespace

class PrintStuckScheduler : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void printGivesUpWithinSeconds_data();
    void printGivesUpWithinSeconds();

private:
    QTemporaryDir dir_;
    StuckScheduler scheduler_{dir_.filePath(QStringLiteral("cups.sock"))};
};

void PrintStuckScheduler::initTestCase()
{
    // Before anything in this process asks for printers: libcups reads the variable once.
    QVERIFY(scheduler_.listening());
    qputenv("CUPS_SERVER", QFile::encodeName(dir_.filePath(QStringLiteral("cups.sock"))));
    qunsetenv("PRINTER");
    qunsetenv("LPDEST");
}

void PrintStuckScheduler::printGivesUpWithinSeconds_data()
{
    QTest::addColumn<int>("answers");
    QTest::addColumn<bool>("drips");
    QTest::newRow("takes the connection, never answers") << 0 << false;
    QTest::newRow("answers the first question only") << 1 << false;
    QTest::newRow("drips a byte every 1.5 s") << 0 << true;
    QTest::newRow("answers once, then drips") << 1 << true;
}

void PrintStuckScheduler::printGivesUpWithinSeconds()
{
    QFETCH(int, answers);
    QFETCH(bool, drips);
    scheduler_.answerFirst(answers);
    scheduler_.dripAfterwards(drips);
    const QString message = QStringLiteral("NO PRINTER REPLY");
    WindowFixture f;
    f.showAndActivate();
    QPushButton& display = *f.ui().Display;
    const QSignalSpy displayClicks(&display, &QPushButton::clicked);
    for (int press = 0; press < 2; ++press) {
        // A second into the print, the window's own thread runs, and a click on DISPLAY/REFRESH
        // and its key F5 reach the window as the user's would.
        bool printing = true, ranWhilePrinting = false;
        QTimer::singleShot(1000, &f.window(), [&] {
            ranWhilePrinting = printing;
            QTest::mouseClick(f.window().windowHandle(), Qt::LeftButton, {},
                              display.mapTo(&f.window(), display.rect().center()));
            QTest::keyClick(f.window().windowHandle(), Qt::Key_F5);
        });
        QElapsedTimer held;
        held.start();
        f.ui().PrintButton->click();
        printing = false;
        QVERIFY2(held.elapsed() < 4500, qPrintable(QStringLiteral("held for %1 ms").arg(held.elapsed())));
        QVERIFY(statusShows(f.window(), message));
        QVERIFY2(ranWhilePrinting, "the window's thread waited on the printing system");
        QCOMPARE(displayClicks.count(), 0);  // dropped, not kept for later
        QVERIFY(f.ui().PrintButton->isEnabled());
        // The window takes input again: a click on its background clears the status line.
        QTest::mouseClick(&f.window(), Qt::RightButton, {}, QPoint(2, 2));
        QVERIFY(statusShows(f.window(), QString()));
        // The talk itself gives up soon after its deadline, so the program can end without it.
        QVERIFY(waitForPrintTalks(printWaitMs));
    }
    const PictureSurface& line = *f.ui().LStext;
    QVERIFY2(QFontMetrics(line.font()).horizontalAdvance(message) <= line.insideSize().width(),
             "the message is wider than the status line");
}

QTEST_MAIN(PrintStuckScheduler)
#include "tst_printstuckscheduler.moc"
