// The print page as it is sent to paper, and pressing Print with no printer to send it to.
#include "printcheck.h"
#include "windowfixture.h"

#include "print/pagerender.h"
#include "print/printpage.h"
#include "ui/picturesurface.h"

#include <QPushButton>
#include <QTest>

using namespace printcheck;

class PrintOut : public QObject {
    Q_OBJECT
private slots:
    void pageBeforeAnyPassIsEmpty();
    void pageIsPrintedPixelForPixel_data();
    void pageIsPrintedPixelForPixel();
    void pageKeepsItsSizeOnPaper();
    void noPrinterIsReportedAndPrintCanBePressedAgain();
};

void PrintOut::pageBeforeAnyPassIsEmpty()
{
    WindowFixture f;
    PrintPage& page = f.window().printPage();
    QImage blank(PrintPage::drawingSize, QImage::Format_RGB32);
    blank.fill(page.surface().backColor());
    QCOMPARE(pagerender::renderPage(page.surface().image()), blank);
}

void PrintOut::pageIsPrintedPixelForPixel_data()
{
    QTest::addColumn<int>("deviceDpi");
    QTest::addColumn<int>("blockSize");
    QTest::newRow("screen resolution") << 96 << 1;
    QTest::newRow("twice") << 192 << 2;
    QTest::newRow("five times") << 480 << 5;
}

void PrintOut::pageIsPrintedPixelForPixel()
{
    QFETCH(int, deviceDpi);
    QFETCH(int, blockSize);
    WindowFixture f;
    PrintPage& page = f.window().printPage();
    drawQuadrants(page);
    // Single odd dots show any smoothing or shift at the block edges.
    page.surface().pset(0, 0, qRgb(0, 0, 0));
    page.surface().pset(200, 100, qRgb(255, 255, 255));
    const QImage& drawing = page.surface().image();

    const QImage printed = pagerender::renderPage(drawing, deviceDpi);
    QCOMPARE(printed.size(), drawing.size() * blockSize);
    for (int y = 0; y < printed.height(); ++y)
        for (int x = 0; x < printed.width(); ++x)
            if (printed.pixel(x, y) != drawing.pixel(x / blockSize, y / blockSize))
                QFAIL(qPrintable(QStringLiteral("printed pixel (%1, %2) differs").arg(x).arg(y)));
}

void PrintOut::pageKeepsItsSizeOnPaper()
{
    // At 1200 dpi the 361 x 192 pixel drawing covers 3.76 by 2 inches, as on the screen.
    const QSizeF printed = pagerender::printedSize(PrintPage::drawingSize, 1200);
    QCOMPARE(printed, QSizeF(4512.5, 2400));
}

void PrintOut::noPrinterIsReportedAndPrintCanBePressedAgain()
{
    WindowFixture f;
    PrintPage& page = f.window().printPage();
    drawQuadrants(page);
    const QImage before = page.surface().image();
    for (int press = 0; press < 2; ++press) {
        f.ui().PrintButton->click();
        QVERIFY(statusShows(f.window(), QStringLiteral("NO PRINTER")));
        QVERIFY(f.ui().PrintButton->isEnabled());
    }
    QCOMPARE(page.surface().image(), before);
}

int main(int argc, char** argv)
{
    // No printing system to reach, whatever this machine has: the default printer is absent.
    const QTemporaryDir nowhere;
    qputenv("CUPS_SERVER", QFile::encodeName(nowhere.filePath(QStringLiteral("no-scheduler.sock"))));
    qunsetenv("PRINTER");
    qunsetenv("LPDEST");
    QApplication app(argc, argv);
    PrintOut test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_printout.moc"
