// The road of an image, walked with the real program on a private X server: only the mouse
// and keyboard go in (xdotool at the laid-out control positions), and only screenshots and
// files come out. The steps build on each other and run in order; once one fails, the rest
// are skipped, and the failed step leaves a screenshot in the test's output folder.

#include "expectedcolours.h"
#include "fixtureimage.h"
#include "schedulerlog.h"
#include "skippedexit.h"
#include "xsession.h"

#include "ui/layout.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <optional>
#include <span>

namespace {

constexpr int waitMs = 10000;
// A page takes the private scheduler a second or two; one that never comes fails well before
// CTest's limit, so the scheduler's log is still there to read.
constexpr int printArrivesMs = 20000;
const QString mainCaption = QStringLiteral("Crescent CCD Viewer");
const QString zoomCaption = QStringLiteral("CCD Zoom");

// A control's place in its window's client area: its layout row's twips at 15 per pixel.
constexpr int toPixels(int twips) { return (twips + 7) / 15; }
QRect laidOut(std::span<const layout::Control> window, const char* name)
{
    const layout::Control* row = layout::rowNamed(window, name);
    if (!row)
        qFatal("the layout has no control %s", name);
    return {toPixels(row->left), toPixels(row->top), toPixels(row->width), toPixels(row->height)};
}
QRect form1(const char* name) { return laidOut(layout::form1::controls(), name); }
QRect ccdZoom(const char* name) { return laidOut(layout::ccdzoom::controls(), name); }

const QRect file1 = form1("File1");
const QRect text1 = form1("Text1");
const QRect loadButton = form1("Loadbutton");
const QRect displayButton = form1("Display");
const QRect printButton = form1("PrintButton");
const QRect blurBox = form1("Blur");
const QRect useFilterButton = form1("UseFilter");
const QRect cancelFilterButton = form1("CancelFilt");
const QRect blackOnWhiteOption = form1("BlackonWhite");
const QRect rainbowOption = form1("Falserainbow");
const QRect picture1 = form1("Picture1");
const QRect colorbar = form1("Colorbar");
const QRect picture3 = form1("Picture3");
const QRect zoomlevelBar = ccdZoom("Zoomlevel");
const QRect zoomButton = ccdZoom("Zoombutton");

// Picture areas draw inside a one-pixel frame.
QRect inside(QRect picture) { return picture.adjusted(1, 1, -1, -1); }

const QRgb imageBackground = qRgb(224, 224, 224);
const QRgb curveMarkGreen = qRgb(0, 255, 0);

// Polls a check until it reports nothing wrong or the time is up; returns its last report.
// (QTRY_ would wait three times as long before failing.)
template <typename Check>
QString settled(Check check, int timeoutMs = waitMs)
{
    QDeadlineTimer deadline(timeoutMs);
    QString report = check();
    while (!report.isEmpty() && !deadline.hasExpired()) {
        QTest::qWait(40);
        report = check();
    }
    return report;
}

#define SETTLES(check) \
    do { \
        const QString report = settled([&] { return check; }); \
        QVERIFY2(report.isEmpty(), qPrintable(report)); \
    } while (false)

QString unless(bool done, const char* failure) { return done ? QString() : QString::fromUtf8(failure); }

QString colourText(QRgb c) { return QStringLiteral("(%1, %2, %3)").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c)); }

}  // namespace

class ImageRoad : public QObject {
    Q_OBJECT

public:
    // Only printing needs more than the X server; without a printer its step is left undone.
    bool leftUndone() const { return !printerProblem_.isEmpty(); }

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void windowOpensWithItsCaption();
    void startUpWritesMagnificationOne();
    void schemeOptionRepaintsColourBar();
    void loadImageResetsToPositiveGrey();
    void displayDrawsPositiveGrey();
    void rainbowShowsAtNextDisplay();
    void hoverMarksValueOnCurve();
    void zoomTwiceAroundClickedPoint();
    void blurPreviewThenCancel();
    void printSendsLastPicture();
    void readmePictureShowsAChosenSample();

private:
    QPoint onScreen(QRect control, QPoint offset) const { return window_.topLeft() + control.topLeft() + offset; }
    QPoint centreOf(QRect control) const { return onScreen(control, QPoint(control.width() / 2, control.height() / 2)); }
    // Option buttons and check boxes take the click on their box, at the left end.
    QPoint boxOf(QRect control) const { return onScreen(control, QPoint(8, control.height() / 2)); }
    QPoint imagePixel(int x, int y) const { return window_.topLeft() + inside(picture1).topLeft() + QPoint(x, y); }
    bool click(QPoint screen, int button = 1) const { return x_.click(screen, button); }

    QImage windowShot() const { return x_.screenshot().copy(window_); }
    QString colourBarMismatch(const expected::Table& table) const;
    // Compares Picture1 with what `expect` says for each drawn device pixel (step apart).
    QString pictureMismatch(int step, const std::function<QRgb(int px, int py)>& expect) const;
    QString magnifiedMismatch(const std::function<int(int x, int y)>& value) const;
    QString curveMarkMismatch(double frac) const;
    QString printedMismatch(const QImage& page) const;
    void findPdfPrinter();
    QByteArray zlevel() const;

    XSession x_;
    RunningProgram crescent_;
    QTemporaryDir home_;
    QString imagePath_;
    fixture::Image image_;
    QRect window_;
    QString brokenStep_;
    QString outputFolder_;
    expected::Table table_ = expected::positiveGrey();
    QPoint zoomCentre_{200, 110};
    std::optional<QString> pdfFolder_;
    QString printerProblem_;
};

void ImageRoad::initTestCase()
{
    outputFolder_ = QCoreApplication::applicationDirPath();  // beside the test, wherever it is started from
    QVERIFY2(home_.isValid(), "no temporary folder for the program's current directory");
    imagePath_ = home_.filePath(QStringLiteral("galaxy.dat"));
    QVERIFY2(image_.write(imagePath_), "the fixture image could not be written");
    QString error;
    QVERIFY2(x_.start(&error), qPrintable(error));
    // The program started next prints there.
    findPdfPrinter();
    QVERIFY2(crescent_.start(QStringLiteral(CRESCENT_BINARY), home_.path(), x_.environment(), &error), qPrintable(error));
}

void ImageRoad::init()
{
    if (!brokenStep_.isEmpty())
        QSKIP(qPrintable(QStringLiteral("needs the earlier step %1, which did not pass").arg(brokenStep_)));
}

void ImageRoad::cleanup()
{
    if (!QTest::currentTestFailed())
        return;
    brokenStep_ = QString::fromLatin1(QTest::currentTestFunction());
    const QString shot = QDir(outputFolder_).filePath(QStringLiteral("e2e-failed-%1.png").arg(brokenStep_));
    const QImage screen = x_.screenshot();
    if (!screen.isNull() && screen.save(shot))
        qWarning("step %s failed; screenshot saved to %s", qPrintable(brokenStep_), qPrintable(shot));
    else
        qWarning("step %s failed; no screenshot could be taken", qPrintable(brokenStep_));
    if (!crescent_.isRunning())
        qWarning("crescent is no longer running; its output:\n%s", crescent_.output().constData());
}

void ImageRoad::cleanupTestCase()
{
    crescent_.stop();
    x_.stop();
}

void ImageRoad::findPdfPrinter()
{
    // The test command starts a CUPS server of its own (scripts/pdf-printer.sh) and names its
    // socket and PDF folder; the program inherits the socket with the environment. Without
    // them nothing is printed, least of all on this machine's printers.
    const QString folder = qEnvironmentVariable("CRESCENT_PDF_FOLDER");
    if (!qgetenv("CUPS_SERVER").startsWith('/') || folder.isEmpty()) {
        printerProblem_ = QStringLiteral("no private CUPS server named by CUPS_SERVER and CRESCENT_PDF_FOLDER");
        return;
    }
    QByteArray state;
    x_.run(QStringLiteral("lpstat"), {QStringLiteral("-r")}, &state);
    if (state.trimmed() != "scheduler is running") {
        printerProblem_ = QStringLiteral("the private CUPS server is not running");
        return;
    }
    pdfFolder_ = folder;
}

void ImageRoad::windowOpensWithItsCaption()
{
    qulonglong window = 0;
    SETTLES(unless((window = x_.findWindow(mainCaption)) != 0, "the main window did not appear"));
    QCOMPARE(x_.windowName(window), mainCaption);
    window_ = x_.windowGeometry(window);
    QCOMPARE(window_.size(), QSize(635, 465));
    // Mapped and painted: the image area shows its light grey background.
    SETTLES(unless(windowShot().pixel(inside(picture1).center()) == imageBackground, "the image area did not show its light grey background"));
}

void ImageRoad::startUpWritesMagnificationOne()
{
    QCOMPARE(zlevel(), QByteArray("\x20\x31\x20\x0D\x0A"));
}

void ImageRoad::schemeOptionRepaintsColourBar()
{
    QVERIFY(click(boxOf(blackOnWhiteOption)));
    SETTLES(colourBarMismatch(expected::negativeGrey()));
}

void ImageRoad::loadImageResetsToPositiveGrey()
{
    QVERIFY(click(centreOf(text1)));
    QVERIFY(x_.type(imagePath_));
    QVERIFY(click(centreOf(loadButton)));
    // Loading selects the positive grey scheme, which repaints the bar.
    SETTLES(colourBarMismatch(expected::positiveGrey()));
}

void ImageRoad::displayDrawsPositiveGrey()
{
    QVERIFY(click(centreOf(displayButton)));
    const auto drawn = [this](int px, int py) {
        if (px >= fixture::width || py >= fixture::height)
            return imageBackground;
        return table_[expected::level(image_.at(px, py))];
    };
    SETTLES(pictureMismatch(1, drawn));
}

void ImageRoad::rainbowShowsAtNextDisplay()
{
    const auto drawnIn = [this](const expected::Table& table) {
        return [this, &table](int px, int py) {
            if (px >= fixture::width || py >= fixture::height)
                return imageBackground;
            return table[expected::level(image_.at(px, py))];
        };
    };
    const expected::Table grey = table_;
    table_ = expected::rainbow();
    QVERIFY(click(boxOf(rainbowOption)));
    SETTLES(colourBarMismatch(table_));
    QVERIFY2(pictureMismatch(1, drawnIn(grey)).isEmpty(), "the image took the new colours before the next display pass");
    QVERIFY(click(centreOf(displayButton)));
    SETTLES(pictureMismatch(1, drawnIn(table_)));
}

void ImageRoad::hoverMarksValueOnCurve()
{
    const QPoint sky(20, 200);
    const QPoint core(crescent::gridWidth / 2, crescent::gridHeight / 2);
    QVERIFY(x_.moveTo(imagePixel(sky.x(), sky.y())));
    SETTLES(curveMarkMismatch(image_.at(sky.x(), sky.y()) / 65535.0));
    QVERIFY(x_.moveTo(imagePixel(core.x(), core.y())));
    SETTLES(curveMarkMismatch(image_.at(core.x(), core.y()) / 65535.0));
}

void ImageRoad::zoomTwiceAroundClickedPoint()
{
    QVERIFY(click(imagePixel(zoomCentre_.x(), zoomCentre_.y()), 3));
    qulonglong dialog = 0;
    SETTLES(unless((dialog = x_.findWindow(zoomCaption)) != 0, "a right click on the image did not open the zoom dialog"));
    const QRect zoom = x_.windowGeometry(dialog);
    // One large step from 1.0: a click in the trough right of the thumb.
    QVERIFY(x_.click(zoom.topLeft() + QPoint(zoomlevelBar.right() - 30, zoomlevelBar.center().y())));
    QVERIFY(x_.click(zoom.topLeft() + zoomButton.center()));
    SETTLES(unless(zlevel() == " 2 \r\n", "ZOOM at 2x did not write 20 32 20 0D 0A to zlevel.ccd"));
    SETTLES(unless(x_.findWindow(zoomCaption) == 0, "ZOOM did not close the zoom dialog"));

    QVERIFY(click(centreOf(displayButton)));
    SETTLES(magnifiedMismatch([this](int x, int y) { return image_.at(x, y); }));
}

void ImageRoad::blurPreviewThenCancel()
{
    QVERIFY(click(boxOf(blurBox)));
    QVERIFY(click(centreOf(useFilterButton)));
    const auto blurred = [this](int x, int y) { return expected::blur([this](int i, int j) { return image_.at(i, j); }, x, y); };
    SETTLES(magnifiedMismatch(blurred));
    QVERIFY(click(centreOf(cancelFilterButton)));
    SETTLES(magnifiedMismatch([this](int x, int y) { return image_.at(x, y); }));
}

void ImageRoad::printSendsLastPicture()
{
    if (!pdfFolder_.has_value())
        QSKIP(qPrintable(QStringLiteral("no PDF printer: %1").arg(printerProblem_)));
    const QDir folder(*pdfFolder_);
    const QStringList before = folder.entryList({QStringLiteral("*.pdf")}, QDir::Files);
    QVERIFY(click(centreOf(printButton)));
    QString pdf;
    const auto printed = [&] {
        QByteArray queue;
        x_.run(QStringLiteral("lpstat"), {QStringLiteral("-o"), QStringLiteral("PDF")}, &queue);
        const QStringList now = folder.entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time);
        for (const QString& name : now) {
            if (!before.contains(name) && queue.trimmed().isEmpty()) {
                pdf = folder.filePath(name);
                return QString();
            }
        }
        return QStringLiteral("no new PDF in %1 after Print (queue: %2)").arg(folder.path(), QString::fromUtf8(queue.trimmed()));
    };
    if (const QString report = settled(printed, printArrivesMs); !report.isEmpty()) {
        schedulerlog::warnTail();
        QFAIL(qPrintable(report));
    }
    const QString pagePrefix = QDir(outputFolder_).filePath(QStringLiteral("e2e-printed-page"));
    QVERIFY2(x_.run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-png"),
                                                 QStringLiteral("-singlefile"), pdf, pagePrefix}),
             qPrintable(QStringLiteral("pdftoppm could not read %1").arg(pdf)));
    const QImage page = QImage(pagePrefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
    QVERIFY2(!page.isNull(), "pdftoppm wrote no page image");
    if (const QString mismatch = printedMismatch(page); !mismatch.isEmpty()) {
        schedulerlog::warnTail();
        QFAIL(qPrintable(mismatch));
    }
}

void ImageRoad::readmePictureShowsAChosenSample()
{
    // The README's picture: a sample chosen in the file list as a user would, so the name box
    // shows where the samples are rather than a test's temporary folder. The program then
    // runs in samples/ and writes its zlevel.ccd there, so this is only done on request.
    const QString docs = QStringLiteral(CRESCENT_SOURCE_DIR "/docs/screenshot.png");
    if (QFile::exists(docs) && !qEnvironmentVariableIsSet("CRESCENT_UPDATE_SCREENSHOT"))
        QSKIP("docs/screenshot.png is kept; CRESCENT_UPDATE_SCREENSHOT=1 takes it again");
    crescent_.stop();
    SETTLES(unless(x_.findWindow(mainCaption) == 0, "the first run's window did not close"));
    QString error;
    QVERIFY2(crescent_.start(QStringLiteral(CRESCENT_BINARY), QStringLiteral(CRESCENT_SOURCE_DIR "/samples"),
                             x_.environment(), &error),
             qPrintable(error));
    qulonglong window = 0;
    SETTLES(unless((window = x_.findWindow(mainCaption)) != 0, "the main window did not appear in samples/"));
    window_ = x_.windowGeometry(window);
    SETTLES(unless(windowShot().pixel(inside(picture1).center()) == imageBackground, "the window was not painted"));
    // The first name in the list: starfield.dat.
    QVERIFY(click(onScreen(file1, QPoint(30, 8))));
    QVERIFY(click(centreOf(loadButton)));
    const QString loaded = mainCaption + QStringLiteral(" - starfield.dat");
    SETTLES(unless(x_.findWindow(loaded) != 0, "the caption did not name starfield.dat"));
    QVERIFY(click(boxOf(rainbowOption)));
    QVERIFY(click(centreOf(displayButton)));
    SETTLES(unless(windowShot().pixel(inside(picture1).center()) != imageBackground, "the sample was not drawn"));
    QVERIFY(x_.moveTo(imagePixel(crescent::gridWidth / 2, crescent::gridHeight / 2)));
    const auto markShown = [this] {
        const QImage shot = windowShot();
        const QRect area = inside(picture3);
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (shot.pixel(x, y) == curveMarkGreen)
                    return QString();
        return QStringLiteral("the pointer's value was not marked on the curve");
    };
    SETTLES(markShown());
    const QImage shot = windowShot();
    QVERIFY(shot.save(QDir(outputFolder_).filePath(QStringLiteral("screenshot.png"))));
    QVERIFY2(shot.save(docs), qPrintable(QStringLiteral("could not write %1").arg(docs)));
}

QString ImageRoad::colourBarMismatch(const expected::Table& table) const
{
    const QImage shot = windowShot();
    const QRect bar = inside(colorbar);
    const int y = bar.top() + 3;
    const double perPixel = 1000.0 / bar.width();
    // Each screen column stands for a few neighbouring positions of the 0..1000 bar: its colour
    // must be the colour of one of their levels.
    for (int px = 0; px < bar.width(); ++px) {
        const QRgb seen = shot.pixel(bar.left() + px, y);
        const int from = std::max(0, static_cast<int>(std::floor(px * perPixel)) - 1);
        const int to = std::min(1000, static_cast<int>(std::ceil((px + 1) * perPixel)) + 1);
        bool found = false;
        for (int l = from; l <= to && !found; ++l)
            found = table[expected::level(std::floor(l / 1000.0 * 65535))] == seen;
        if (!found)
            return QStringLiteral("colour bar column %1 is %2, expected the colour of a level %3..%4 such as %5")
                .arg(px).arg(colourText(seen)).arg(from).arg(to).arg(colourText(table[(from + to) / 2]));
    }
    return {};
}

QString ImageRoad::pictureMismatch(int step, const std::function<QRgb(int px, int py)>& expect) const
{
    const QImage shot = windowShot();
    const QRect area = inside(picture1);
    int wrong = 0;
    QString first;
    for (int py = 0; py < area.height(); py += step) {
        for (int px = 0; px < area.width(); px += step) {
            const QRgb seen = shot.pixel(area.left() + px, area.top() + py);
            const QRgb want = expect(px, py);
            if (seen != want && wrong++ == 0)
                first = QStringLiteral("Picture1 pixel (%1, %2) is %3, expected %4").arg(px).arg(py).arg(colourText(seen), colourText(want));
        }
    }
    return wrong == 0 ? QString() : QStringLiteral("%1 (%2 pixels differ)").arg(first).arg(wrong);
}

QString ImageRoad::magnifiedMismatch(const std::function<int(int x, int y)>& value) const
{
    // At 2x around (cx, cy) the view starts at (cx - 93.75, cy - 61.75) and each cell is a
    // 2-pixel dot: device pixel (2k, 2m) shows the cell (cx - 94 + k, cy - 62 + m).
    const int left = zoomCentre_.x() - 94;
    const int top = zoomCentre_.y() - 62;
    return pictureMismatch(2, [&](int px, int py) {
        const int x = left + px / 2;
        const int y = top + py / 2;
        if (px / 2 > 187 || py / 2 > 123)
            return imageBackground;
        return table_[expected::level(value(x, y))];
    });
}

QString ImageRoad::curveMarkMismatch(double frac) const
{
    const QImage shot = windowShot();
    const QRect area = inside(picture3);
    const int markColumn = static_cast<int>(std::floor(frac * area.width()));
    int greenInMark = 0;
    for (int px = 0; px < area.width(); ++px) {
        for (int py = 0; py < area.height(); ++py) {
            if (shot.pixel(area.left() + px, area.top() + py) != curveMarkGreen)
                continue;
            if (std::abs(px - markColumn) > 1)
                return QStringLiteral("green in Picture3 at column %1, the mark for %2 belongs at column %3").arg(px).arg(frac).arg(markColumn);
            ++greenInMark;
        }
    }
    if (greenInMark < area.height() / 2)
        return QStringLiteral("no green mark over the curve's height at column %1 of Picture3 (%2 green pixels)").arg(markColumn).arg(greenInMark);
    return {};
}

QString ImageRoad::printedMismatch(const QImage& page) const
{
    // The page holds the last display pass (2x around the zoom centre), stretched to the
    // printed area: find that area as the box of everything that is not paper white.
    QRect picture;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (page.pixel(x, y) != qRgb(255, 255, 255))
                picture |= QRect(x, y, 1, 1);
    if (picture.width() < 100 || picture.height() < 60)
        return QStringLiteral("the printed page holds no picture (marks in %1,%2 %3x%4)")
            .arg(picture.x()).arg(picture.y()).arg(picture.width()).arg(picture.height());
    // Sample the middle of each cell of the view; printing may soften colours a little.
    constexpr int tolerance = 24;
    const int left = zoomCentre_.x() - 94;
    const int top = zoomCentre_.y() - 62;
    int wrong = 0, samples = 0;
    QString first;
    for (int m = 1; m < 123; m += 3) {
        for (int k = 1; k < 187; k += 3) {
            const QPoint at(picture.left() + static_cast<int>((k + 0.5) / 187.5 * picture.width()),
                            picture.top() + static_cast<int>((m + 0.5) / 123.5 * picture.height()));
            const QRgb seen = page.pixel(at);
            const QRgb want = table_[expected::level(image_.at(left + k, top + m))];
            ++samples;
            if (std::abs(qRed(seen) - qRed(want)) > tolerance || std::abs(qGreen(seen) - qGreen(want)) > tolerance
                || std::abs(qBlue(seen) - qBlue(want)) > tolerance) {
                if (wrong++ == 0)
                    first = QStringLiteral("printed cell (%1, %2) is %3, expected %4").arg(left + k).arg(top + m).arg(colourText(seen), colourText(want));
            }
        }
    }
    // Cells next to a sharp edge may print their neighbour's colour; the rest must be right.
    if (wrong > samples / 20)
        return QStringLiteral("%1 (%2 of %3 samples differ)").arg(first).arg(wrong).arg(samples);
    return {};
}

QByteArray ImageRoad::zlevel() const
{
    QFile file(home_.filePath(QStringLiteral("zlevel.ccd")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(zlevel.ccd missing)");
}

int main(int argc, char* argv[]) { return runReportingSkips<QCoreApplication, ImageRoad>(argc, argv); }
#include "tst_imageroad.moc"
