// A FITS frame's values through the real window: they reach the picture exactly, however far
// one hot pixel stretches the frame's span, and everything the window shows of a value is
// the frame's own value, to the digits its pixels hold.
#include "fitsframes.h"
#include "surfacechecks.h"
#include "windowfixture.h"

#include "fits/framehandlers.h"
#include "save/picturesavehandlers.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include <cmath>
#include <set>

using namespace crescent;

namespace {

void load(WindowFixture& f, const QString& name)
{
    f.ui().Text1->setText(name);
    f.ui().Loadbutton->click();
    f.ui().Display->click();
}

// The value a range bar reads out to assistive technology, and its ends.
struct ReadOut {
    QString text;
    double value;
    double lowest;
    double highest;
};

ReadOut readOut(QScrollBar& bar)
{
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(&bar);
    QAccessibleValueInterface* value = access->valueInterface();
    return {access->text(QAccessible::Value), value->currentValue().toDouble(), value->minimumValue().toDouble(),
            value->maximumValue().toDouble()};
}

QString pixelValueIn(const QString& tip)
{
    const QString start = QStringLiteral("pixel value ");
    const qsizetype at = tip.indexOf(start) + start.size();
    return tip.mid(at, tip.indexOf(QLatin1Char(' '), at) - at);
}

}  // namespace

class tst_FrameUnits : public QObject {
    Q_OBJECT
private slots:
    void hotPixelLeavesTheSkyItsGreys();
    void everyValueShownIsTheFrames_data();
    void everyValueShownIsTheFrames();
    void cubePlanesKeepTheFirstPlanesUnits();
};

void tst_FrameUnits::hotPixelLeavesTheSkyItsGreys()
{
    // 800 x 600 of sky 0 +- 5 and one pixel at 1e6 in a corner, outside the grid's window.
    WindowFixture f;
    const QString path = f.path(QStringLiteral("hot.fits"));
    QVERIFY(writeFitsFrame(path, frameOf(-32, 800, 600, [](long x, long y) {
        return x == 1 && y == 1 ? 1e6 : 10 * std::fmod(double(x * 7919 + y * 104729) * 0.6180339887, 1.0) - 5;
    })));
    load(f, path);
    const QImage picture = f.ui().Picture1->image();
    std::set<QRgb> greys;
    for (int y = 0; y < gridHeight; ++y)
        for (int x = 0; x < gridWidth; ++x)
            greys.insert(picture.pixel(x, y));
    QVERIFY2(greys.size() >= 100, qPrintable(QString::number(greys.size())));
}

void tst_FrameUnits::everyValueShownIsTheFrames_data()
{
    // A 3 x 2 frame spanning -2.5..7.5; pixel (3, 2), grid cell (2, 0), holds `value`.
    QTest::addColumn<int>("bitpix");
    QTest::addColumn<QString>("shown");  // that value to the digits the frame holds
    QTest::newRow("single precision") << -32 << "5.20978";
    QTest::newRow("double precision") << -64 << "5.20977973937988";
}

void tst_FrameUnits::everyValueShownIsTheFrames()
{
    QFETCH(int, bitpix);
    QFETCH(QString, shown);
    WindowFixture f;
    const QString path = f.path(QStringLiteral("values.fits"));
    const double value = 5.209779739379883;  // a float's value
    FitsFrame frame;
    frame.bitpix = bitpix;
    frame.width = 3;
    frame.height = 2;
    frame.stored = {-2.5, 0, 1.25, 7.5, 3, value};
    QVERIFY(writeFitsFrame(path, frame));
    load(f, path);
    PictureSurface& picture = *f.ui().Picture1;

    // The Pixel Value box: the frame's own value.
    emit picture.mouseMoved(Qt::NoButton, Qt::NoModifier, 2, 0);
    QCOMPARE(f.ui().VALUEbox->text(), shown);

    // The range bars' tips and what a screen reader reads of them: their ends are the span's.
    f.ui().Darkest->setValue(0);
    f.ui().Brightest->setValue(500);
    QCOMPARE(pixelValueIn(f.ui().Darkest->toolTip()), QStringLiteral("-2.5"));
    QCOMPARE(pixelValueIn(f.ui().Brightest->toolTip()), QStringLiteral("2.5"));
    const ReadOut bright = readOut(*f.ui().Brightest);
    QCOMPARE(bright.text, QStringLiteral("2.5"));
    QCOMPARE(bright.value, 2.5);
    QCOMPARE(bright.lowest, -2.5);
    QCOMPARE(bright.highest, 7.5);

    // Click-set takes the value the box shows; the bar, moving there, holds the end to its own
    // thousandths of the span, a hundredth here.
    f.ui().ClickMax->setChecked(true);
    emit picture.mousePressed(Qt::LeftButton, Qt::NoModifier, 2, 0);
    const QString brightEnd = pixelValueIn(f.ui().Brightest->toolTip());
    QVERIFY2(std::abs(brightEnd.toDouble() - value) <= 0.005, qPrintable(brightEnd));
    QCOMPARE(brightEnd.toDouble(), -2.5 + f.state().range.brightval / 65535 * 10);
    QCOMPARE(readOut(*f.ui().Brightest).text, brightEnd);

    // The range message, in the same units.
    QStringList message;
    f.window().readout().setWaitClock([&](std::chrono::milliseconds) {
        message = {QStringLiteral("All pixels with value %1 or more are as bright as can be.").arg(brightEnd),
                   QStringLiteral("All pixels with value -2.5 or less are as dark as can be.")};
        QVERIFY(showsLines(*f.ui().Picture4, message));
    });
    emit picture.mousePressed(Qt::LeftButton, Qt::NoModifier, 1, 1);
    QVERIFY(!message.isEmpty());

    // The saved picture's range.
    f.ui().Display->click();
    const QString saved = f.path(QStringLiteral("values.png"));
    f.window().pictureSave().saveTo(saved);
    QCOMPARE(QImage(saved).text(QStringLiteral("Display range")), QStringLiteral("-2.5 to ") + brightEnd);

    // Ctrl+R: the frame's 0.5 % and 99.5 % values, its lowest and highest here.
    f.showAndActivate();
    QTest::keyClick(&f.window(), Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(pixelValueIn(f.ui().Darkest->toolTip()), QStringLiteral("-2.5"));
    QCOMPARE(pixelValueIn(f.ui().Brightest->toolTip()), QStringLiteral("7.5"));
}

void tst_FrameUnits::cubePlanesKeepTheFirstPlanesUnits()
{
    // A 3 x 2 x 2 float cube: plane 1 spans 0..10, plane 2 lies wholly above it, 20..30.
    WindowFixture f;
    f.showAndActivate();
    const QString path = f.path(QStringLiteral("cube.fits"));
    FitsFrame cube;
    cube.bitpix = -32;
    cube.width = 3;
    cube.height = 2;
    cube.moreAxes = {2};
    cube.stored = {0, 2.5, 4, 6, 8, 10, 20, 22.5, 24, 26, 28, 30};
    QVERIFY(writeFitsFrame(path, cube));
    load(f, path);
    f.ui().Darkest->setValue(100);
    f.ui().Brightest->setValue(900);
    const QString darkTip = f.ui().Darkest->toolTip(), brightTip = f.ui().Brightest->toolTip();
    QCOMPARE(pixelValueIn(brightTip), QStringLiteral("9"));

    QTest::keyClick(&f.window(), Qt::Key_PageDown, Qt::ControlModifier);
    // The range means the same values: all of plane 2 is brighter than its bright end.
    QCOMPARE(f.ui().Darkest->toolTip(), darkTip);
    QCOMPARE(f.ui().Brightest->toolTip(), brightTip);
    emit f.ui().Picture1->mouseMoved(Qt::NoButton, Qt::NoModifier, 1, 1);
    QCOMPARE(f.ui().VALUEbox->text(), QStringLiteral("22.5"));
    QCOMPARE(f.state().imgdata.at(1, 1), 22.5 / 10 * 65535);
    const QColor brightest = f.ui().Picture1->image().pixelColor(1, 1);
    QCOMPARE(brightest, QColor(Qt::white));

    // Ctrl+R finds plane 2's own span, beyond the bars' ends, in the frame's values.
    QTest::keyClick(&f.window(), Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(pixelValueIn(f.ui().Darkest->toolTip()), QStringLiteral("20"));
    QCOMPARE(pixelValueIn(f.ui().Brightest->toolTip()), QStringLiteral("30"));
}

QTEST_MAIN(tst_FrameUnits)
#include "tst_frameunits.moc"
