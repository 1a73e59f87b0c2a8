// The print page as it is sent to paper, and pressing Print with no printer to send it to.
#include "noprinter.h"
#include "printcheck.h"
#include "surfacechecks.h"
#include "windowfixture.h"

#include "print/pagerender.h"
#include "print/printpage.h"
#include "ui/picturesurface.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

using namespace printcheck;

// Drives a window through its controls and its state, then compares the page picture pixel by
// pixel. Two paths are covered: pagerender scales the picture for a device's resolution, and a
// click on Display draws a new picture onto the page. Between passes, changed settings, filter
// previews and presses of Print must leave that picture as it was. Tests that need a window build
// their own WindowFixture, so no setting carries over from one to the next.
class PrintOut : public QObject {
    Q_OBJECT
private slots:
    void pageBeforeAnyPassIsEmpty();
    void pageIsPrintedPixelForPixel_data();
    void pageIsPrintedPixelForPixel();
    void pageKeepsItsSizeOnPaper();
    void noPrinterIsReportedAndPrintCanBePressedAgain();
    void pageKeepsTheLastPassUntilTheNext_data();
    void pageKeepsTheLastPassUntilTheNext();
    void magnifiedViewIsPrintedMagnified_data();
    void magnifiedViewIsPrintedMagnified();
    void filterMadePermanentLeavesThePageUnfiltered();
};

namespace {

// The part of the drawing that differs from its background.
QRect drawnPart(const PictureSurface& surface)
{
    const QImage& image = surface.image();
    QRect drawn;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(0, 0, 0) && image.pixel(x, y) != surface.backColor())
                drawn |= QRect(x, y, 1, 1);
    return drawn;
}

}  // namespace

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
    // blockSize is deviceDpi / 96, the number of device dots along each side of one drawing pixel.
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
    // Integer division maps a whole block back to its source pixel: at 480 dpi, printed columns
    // 1000 to 1004 all read drawing column 200. QFAIL returns at the first mismatch.
    for (int y = 0; y < printed.height(); ++y)
        for (int x = 0; x < printed.width(); ++x)
            if (printed.pixel(x, y) != drawing.pixel(x / blockSize, y / blockSize))
                QFAIL(qPrintable(QStringLiteral("printed pixel (%1, %2) differs").arg(x).arg(y)));
}

void PrintOut::pageKeepsItsSizeOnPaper()
{
    // At 1200 dpi the 361 x 192 pixel drawing covers 3.76 by 2 inches, as on the screen.
    const QSizeF printed = pagerender::printedSize(PrintPage::drawingSize, 1200);
    // 1200 / 96 is 12.5 dots a pixel, so 361 pixels give 4512.5 dots; the half dot must survive,
    // not be rounded away.
    QCOMPARE(printed, QSizeF(4512.5, 2400));
}

void PrintOut::noPrinterIsReportedAndPrintCanBePressedAgain()
{
    WindowFixture f;
    PrintPage& page = f.window().printPage();
    drawQuadrants(page);
    // Held by value: a reference to the surface's image would end up compared with itself.
    const QImage before = page.surface().image().copy();
    for (int press = 0; press < 2; ++press) {
        f.ui().PrintButton->click();
        QVERIFY(statusShows(f.window(), QStringLiteral("NO PRINTER")));
        // click() does nothing on a disabled button, and the first press's message could still be
        // showing, so this check is what makes the second press count.
        QVERIFY(f.ui().PrintButton->isEnabled());
    }
    QCOMPARE(page.surface().image(), before);
}

void PrintOut::pageKeepsTheLastPassUntilTheNext_data()
{
    QTest::addColumn<QString>("setting");
    QTest::newRow("colour scheme") << "scheme";
    QTest::newRow("display range") << "range";
    QTest::newRow("boost") << "boost";
    QTest::newRow("magnification") << "magnification";
}

void PrintOut::pageKeepsTheLastPassUntilTheNext()
{
    QFETCH(QString, setting);
    WindowFixture f;
    f.ui().BlackonWhite->setChecked(true);
    fillQuadrantValues(f.state().imgdata);
    f.ui().Display->click();
    PrintPage& page = f.window().printPage();
    const QImage lastPass = page.surface().image().copy();

    // Changes exactly one setting and runs no pass. A name that matches none of the three falls
    // through to the magnification, which is set directly in the state.
    if (setting == QLatin1String("scheme"))
        f.ui().Falserainbow->setChecked(true);
    else if (setting == QLatin1String("range"))
        f.ui().Darkest->setValue(400);
    else if (setting == QLatin1String("boost"))
        f.ui().Mboost->setValue(60);
    else
        f.state().zoom.zoomfac = 3;
    QCOMPARE(page.surface().image(), lastPass);
    f.ui().PrintButton->click();
    QCOMPARE(page.surface().image(), lastPass);

    // The setting does show once a pass draws it.
    f.ui().Display->click();
    // Also guards the two comparisons above, which would pass for a setting that has no effect on
    // the picture.
    QVERIFY(page.surface().image() != lastPass);
}

void PrintOut::magnifiedViewIsPrintedMagnified_data()
{
    QTest::addColumn<float>("zoomfac");
    QTest::newRow("2") << 2.0f;
    QTest::newRow("4") << 4.0f;
    QTest::newRow("7.5") << 7.5f;
}

void PrintOut::magnifiedViewIsPrintedMagnified()
{
    QFETCH(float, zoomfac);
    WindowFixture f;
    f.ui().BlackonWhite->setChecked(true);
    // drawnPart skips black, so the measurement needs the dark surroundings drawn black and the
    // square in another colour.
    f.ui().Whiteonblack->setChecked(true);
    // A bright 10 x 10 square round the centre of an otherwise dark image.
    for (int y = 116; y < 126; ++y)
        for (int x = 182; x < 192; ++x)
            f.state().imgdata.at(x, y) = 65535;
    f.state().zoom.zoomfac = zoomfac;
    f.state().zoom.zoomx = crescent::gridWidth / 2;
    f.state().zoom.zoomy = crescent::gridHeight / 2;
    f.ui().Display->click();

    const PictureSurface& page = f.window().printPage().surface();
    const QRect square = drawnPart(page);
    const QSize pageSize = page.insideSize();
    // Ten image cells, magnified, then scaled from the full view's width to the page's: at zoomfac
    // 4 that is 40 * page width / fullwidth.
    const double expectedWidth = 10 * zoomfac * pageSize.width() / f.state().zoom.fullwidth;
    const double expectedHeight = 10 * zoomfac * pageSize.height() / f.state().zoom.fullheight;
    // Dots wider than a pixel blur the square's edges by up to half a pen on each side.
    const double slack = 2 + std::round(std::pow(zoomfac, 1.2));
    QVERIFY2(std::abs(square.width() - expectedWidth) <= slack, qPrintable(QString::number(square.width())));
    QVERIFY2(std::abs(square.height() - expectedHeight) <= slack, qPrintable(QString::number(square.height())));
    // The size alone would also fit a square drawn in the wrong place, so its centre must match
    // the page's.
    QVERIFY(std::abs(square.center().x() - pageSize.width() / 2.0) <= slack);
    QVERIFY(std::abs(square.center().y() - pageSize.height() / 2.0) <= slack);
}

void PrintOut::filterMadePermanentLeavesThePageUnfiltered()
{
    WindowFixture f;
    f.ui().BlackonWhite->setChecked(true);
    for (int y = 0; y < crescent::gridHeight; ++y)
        for (int x = 0; x < crescent::gridWidth; ++x)
            f.state().imgdata.at(x, y) = (x + y) % 2 ? 65535 : 0;  // fine detail the filter smooths away
    f.ui().Display->click();
    PrintPage& page = f.window().printPage();
    const QImage lastPass = page.surface().image().copy();
    const QImage unfilteredView = f.ui().Picture1->image().copy();

    f.ui().Average->setChecked(true);
    f.ui().UseFilter->click();
    // Shows that the preview really altered the screen; otherwise an unchanged page would prove
    // nothing.
    QVERIFY(f.ui().Picture1->image() != unfilteredView);
    QCOMPARE(page.surface().image(), lastPass);
    f.ui().MakePerm->click();
    // Checked before the click, because a disabled button would ignore it and the comparison after
    // it would pass without a print.
    QVERIFY(f.ui().PrintButton->isEnabled());
    f.ui().PrintButton->click();
    QCOMPARE(page.surface().image(), lastPass);

    f.ui().Display->click();
    // The filtered data reaches the page only with this new pass, not when the filter is kept.
    QVERIFY(page.surface().image() != lastPass);
}

int main(int argc, char** argv)
{
    // Declared ahead of the application, so it is in place before QApplication starts and is
    // destroyed after it; QTEST_MAIN would leave no room for that order.
    const NoPrinter noPrinter;
    QApplication app(argc, argv);
    PrintOut test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_printout.moc"
