// The picture areas on a display with two device pixels to a logical one: text and lines
// drawn at the device's resolution, image cells as sharp two-by-two squares.
#include "surfacechecks.h"
#include "windowfixture.h"

#include "display/displayhandlers.h"
#include "samples/starfield.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

using namespace crescent;

namespace {

// The device pixels of a shown area's inside, one logical pixel of frame cut away.
QImage insideAtDeviceResolution(QWidget& area)
{
    const QPixmap grabbed = area.grab();
    const int ratio = qRound(grabbed.devicePixelRatio());
    return grabbed.toImage().convertToFormat(QImage::Format_RGB32).copy(
        QRect(ratio, ratio, grabbed.width() - 2 * ratio, grabbed.height() - 2 * ratio));
}

// Whether some two-by-two block of device pixels, on the logical pixel grid, is not one
// colour: drawing finer than a logical pixel.
bool drawnFinerThanLogicalPixels(const QImage& device)
{
    for (int y = 0; y + 1 < device.height(); y += 2)
        for (int x = 0; x + 1 < device.width(); x += 2) {
            const QRgb c = device.pixel(x, y);
            if (device.pixel(x + 1, y) != c || device.pixel(x, y + 1) != c || device.pixel(x + 1, y + 1) != c)
                return true;
        }
    return false;
}

}  // namespace

class tst_ScaleTwo : public QObject {
    Q_OBJECT
private slots:
    void displayHasTwoDevicePixelsToOne();
    void statusTextIsDrawnAtDeviceResolution();
    void imageCellsAreSharpSquares();
};

void tst_ScaleTwo::displayHasTwoDevicePixelsToOne()
{
    WindowFixture f;
    f.showAndActivate();
    QCOMPARE(f.window().devicePixelRatioF(), 2.0);
    // What the handlers and the print page read stays in logical pixels.
    QCOMPARE(f.ui().Picture1->image().size(), f.ui().Picture1->insideSize());
}

void tst_ScaleTwo::statusTextIsDrawnAtDeviceResolution()
{
    WindowFixture f;
    f.showAndActivate();
    f.window().statusLine().show(QStringLiteral("LOAD OK"));
    PictureSurface& line = *f.ui().LStext;
    QVERIFY(!isBlank(line));
    const QImage device = insideAtDeviceResolution(line);
    QCOMPARE(device.size(), line.insideSize() * 2);
    QVERIFY2(drawnFinerThanLogicalPixels(device), "only two-by-two blocks: drawn at logical resolution and enlarged");
}

void tst_ScaleTwo::imageCellsAreSharpSquares()
{
    WindowFixture f;
    f.showAndActivate();
    const ImageGrid field = starField(1);
    f.ui().Text1->setText(f.writeFile(QStringLiteral("stars.dat"), QByteArray::fromStdString(imageFileText(field))));
    f.ui().Loadbutton->click();
    f.ui().Display->click();
    const QImage cells = f.ui().Picture1->image();
    const QImage device = insideAtDeviceResolution(*f.ui().Picture1);
    QCOMPARE(device.size(), cells.size() * 2);
    int wrong = 0;
    for (int y = 0; y < cells.height(); ++y)
        for (int x = 0; x < cells.width(); ++x)
            for (int d = 0; d < 4; ++d)
                wrong += device.pixel(2 * x + d % 2, 2 * y + d / 2) != cells.pixel(x, y);
    QCOMPARE(wrong, 0);
}

int main(int argc, char** argv)
{
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication application(argc, argv);
    tst_ScaleTwo test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_scaletwo.moc"
