// A real print through a CUPS server of the test run's own to a PDF queue, checked by the
// pixels of the PDF.
#include "printcheck.h"
#include "schedulerlog.h"
#include "skippedexit.h"
#include "surfacechecks.h"
#include "windowfixture.h"

#include "print/printpage.h"

#include <QApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace printcheck;

namespace {

const QString queue = QStringLiteral("PDF");

struct Run {
    int exitCode = -1;
    QString out, err;
};

Run run(const QString& program, const QStringList& arguments, int timeoutMs = 60000)
{
    QProcess process;
    process.start(program, arguments);
    Run result;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        result.err = QStringLiteral("%1 did not finish").arg(program);
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    result.err = QString::fromLocal8Bit(process.readAllStandardError());
    return result;
}

bool schedulerRunning()
{
    return run(QStringLiteral("lpstat"), {QStringLiteral("-r")}).out.trimmed() == QLatin1String("scheduler is running");
}

bool queueEmpty()
{
    const Run jobs = run(QStringLiteral("lpstat"), {QStringLiteral("-o"), queue});
    return jobs.exitCode == 0 && jobs.out.trimmed().isEmpty();
}

// Near white, as paper: the drawing's own background is a light grey, darker than this.
bool isPaper(QRgb pixel)
{
    return qRed(pixel) > 245 && qGreen(pixel) > 245 && qBlue(pixel) > 245;
}

bool closeTo(QRgb actual, QRgb expected)
{
    constexpr int tolerance = 40;  // the PDF queue renders through Ghostscript
    return std::abs(qRed(actual) - qRed(expected)) <= tolerance && std::abs(qGreen(actual) - qGreen(expected)) <= tolerance
           && std::abs(qBlue(actual) - qBlue(expected)) <= tolerance;
}

}  // namespace

class PrintCups : public QObject {
    Q_OBJECT
public:
    bool leftUndone() const { return !unavailable_.isEmpty(); }

private slots:
    void initTestCase();
    void printedPdfShowsThePage();
    void refusedJobIsReportedAsFailed();

private:
    QString newestPdfSince(const QDateTime& since) const;

    QString outputDir_;
    QString unavailable_;
};

void PrintCups::initTestCase()
{
    // The test command starts a scheduler of its own (scripts/pdf-printer.sh) and names its
    // socket and PDF folder in the environment; without them this test prints nowhere, least of all on the
    // machine's own printers.
    const QByteArray server = qgetenv("CUPS_SERVER");
    outputDir_ = qEnvironmentVariable("CRESCENT_PDF_FOLDER");
    if (!server.startsWith('/') || outputDir_.isEmpty()) {
        unavailable_ = QStringLiteral("no private CUPS server named by CUPS_SERVER and CRESCENT_PDF_FOLDER");
        return;
    }
    if (!schedulerRunning())
        unavailable_ = QStringLiteral("the private CUPS server at %1 is not running").arg(QFile::decodeName(server));
}

QString PrintCups::newestPdfSince(const QDateTime& since) const
{
    const QFileInfoList pdfs = QDir(outputDir_).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time);
    if (pdfs.isEmpty() || pdfs.first().lastModified() < since || pdfs.first().size() == 0)
        return {};
    return pdfs.first().absoluteFilePath();
}

void PrintCups::printedPdfShowsThePage()
{
    if (!unavailable_.isEmpty())
        QSKIP(qPrintable(unavailable_));
    WindowFixture f;
    f.ui().FalseTricolor->setChecked(true);
    fillQuadrantValues(f.state().imgdata);
    f.ui().Display->click();
    const QImage& page = f.window().printPage().surface().image();
    const auto pageColourAt = [&](QPointF fraction) {
        return page.pixel(int(fraction.x() * page.width()), int(fraction.y() * page.height()));
    };
    const QPointF quadrantCentres[] = {{0.25, 0.25}, {0.75, 0.25}, {0.75, 0.75}, {0.25, 0.75}};
    for (int a = 0; a < 4; ++a)
        for (int b = a + 1; b < 4; ++b)
            QVERIFY2(!closeTo(pageColourAt(quadrantCentres[a]), pageColourAt(quadrantCentres[b])), "quadrants look alike");
    const QDateTime since = QDateTime::currentDateTime().addSecs(-1);

    f.ui().PrintButton->click();
    if (!statusShows(f.window(), QStringLiteral("PRINT COMPLETE"))) {
        schedulerlog::warnTail();
        QFAIL("the status line does not show PRINT COMPLETE");
    }
    // A job whose filters cannot run stays stopped in the queue: no PDF, and the log says why.
    const QDeadlineTimer printArrives(20000);
    while (!(queueEmpty() && !newestPdfSince(since).isEmpty()) && !printArrives.hasExpired())
        QTest::qWait(100);
    if (!queueEmpty() || newestPdfSince(since).isEmpty()) {
        schedulerlog::warnTail();
        QFAIL(qPrintable(QStringLiteral("no PDF in %1 within 20 s of Print").arg(outputDir_)));
    }

    const QTemporaryDir pngDir;
    const QString pngBase = pngDir.filePath(QStringLiteral("page"));
    const Run convert = run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"),
                                                         QStringLiteral("-singlefile"), newestPdfSince(since), pngBase});
    QVERIFY2(convert.exitCode == 0, qPrintable(convert.err));
    const QImage sheet(pngBase + QStringLiteral(".png"));
    QVERIFY(!sheet.isNull());

    // The drawing is what the display pass left on the page: everything on the sheet that is not paper.
    QRect drawn;
    for (int y = 0; y < sheet.height(); ++y)
        for (int x = 0; x < sheet.width(); ++x)
            if (!isPaper(sheet.pixel(x, y)))
                drawn |= QRect(x, y, 1, 1);
    QVERIFY(!drawn.isEmpty());
    // At 96 dpi the sheet shows the drawing at its size on the screen, near the top left.
    QVERIFY2(std::abs(drawn.width() - PrintPage::drawingSize.width()) <= 2, qPrintable(QString::number(drawn.width())));
    QVERIFY2(std::abs(drawn.height() - PrintPage::drawingSize.height()) <= 2, qPrintable(QString::number(drawn.height())));
    QVERIFY(drawn.left() < sheet.width() / 4 && drawn.top() < sheet.height() / 4);

    for (const QPointF fraction : quadrantCentres) {
        const QPoint at(drawn.left() + int(fraction.x() * drawn.width()), drawn.top() + int(fraction.y() * drawn.height()));
        const QRgb pixel = sheet.pixel(at);
        QVERIFY2(closeTo(pixel, pageColourAt(fraction)),
                 qPrintable(QStringLiteral("at (%1, %2): %3").arg(at.x()).arg(at.y()).arg(pixel, 8, 16)));
    }
}

void PrintCups::refusedJobIsReportedAsFailed()
{
    if (!unavailable_.isEmpty())
        QSKIP(qPrintable(unavailable_));
    // A queue of its own that refuses jobs, made this process's default, so no other print
    // on this server is refused meanwhile.
    const QString refusing = QStringLiteral("CrescentRefusing");
    const Run add = run(QStringLiteral("lpadmin"), {QStringLiteral("-p"), refusing, QStringLiteral("-v"),
                                                    QStringLiteral("pdffolder:") + outputDir_});
    QVERIFY2(add.exitCode == 0, qPrintable(add.err));
    const Run reject = run(QStringLiteral("cupsreject"), {refusing});
    QVERIFY2(reject.exitCode == 0, qPrintable(reject.err));
    qputenv("PRINTER", refusing.toLatin1());

    WindowFixture f;
    f.ui().PrintButton->click();
    const bool failed = statusShows(f.window(), QStringLiteral("PRINT FAILED"));
    qunsetenv("PRINTER");
    run(QStringLiteral("lpadmin"), {QStringLiteral("-x"), refusing});
    QVERIFY(failed);
    QVERIFY(f.ui().PrintButton->isEnabled());
}

int main(int argc, char* argv[]) { return runReportingSkips<QApplication, PrintCups>(argc, argv); }
#include "tst_printcups.moc"
