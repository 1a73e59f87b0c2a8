// Print with a printing system that takes the connection and never answers: the window is
// held a few seconds at most, says so, and takes input again.
#include "surfacechecks.h"
#include "windowfixture.h"

#include "ui/picturesurface.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetrics>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A socket that listens, so the system takes connections for it, and never reads or writes.
class SilentListener {
public:
    explicit SilentListener(const QString& path) : socket_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        const QByteArray name = QFile::encodeName(path);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        listening_ = socket_ >= 0 && std::size_t(name.size()) < sizeof address.sun_path;
        if (listening_) {
            std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
            listening_ = ::bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0
                         && ::listen(socket_, 8) == 0;
        }
    }
    ~SilentListener()
    {
        if (socket_ >= 0)
            ::close(socket_);
    }
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;
    bool listening() const { return listening_; }

private:
    int socket_;
    bool listening_ = false;
};

}  // namespace

class PrintSilentScheduler : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void printGivesUpWithinSeconds();

private:
    QTemporaryDir dir_;
    SilentListener scheduler_{dir_.filePath(QStringLiteral("cups.sock"))};
};

void PrintSilentScheduler::initTestCase()
{
    // Before anything in this process asks for printers: libcups reads the variable once.
    QVERIFY(scheduler_.listening());
    qputenv("CUPS_SERVER", QFile::encodeName(dir_.filePath(QStringLiteral("cups.sock"))));
    qunsetenv("PRINTER");
    qunsetenv("LPDEST");
}

void PrintSilentScheduler::printGivesUpWithinSeconds()
{
    const QString message = QStringLiteral("NO PRINTER REPLY");
    WindowFixture f;
    f.showAndActivate();
    for (int press = 0; press < 2; ++press) {
        QElapsedTimer held;
        held.start();
        f.ui().PrintButton->click();
        QVERIFY2(held.elapsed() < 6000, qPrintable(QStringLiteral("held for %1 ms").arg(held.elapsed())));
        QVERIFY(statusShows(f.window(), message));
        QVERIFY(f.ui().PrintButton->isEnabled());
        // The window takes input again: a click on its background clears the status line.
        QTest::mouseClick(&f.window(), Qt::RightButton, {}, QPoint(2, 2));
        QVERIFY(statusShows(f.window(), QString()));
    }
    const PictureSurface& line = *f.ui().LStext;
    QVERIFY2(QFontMetrics(line.font()).horizontalAdvance(message) <= line.insideSize().width(),
             "the message is wider than the status line");
}

QTEST_MAIN(PrintSilentScheduler)
#include "tst_printsilentscheduler.moc"
