// The icon: the window keeps the 32 x 32, 16-colour design; the installed sizes are drawn
// from the same shapes at their own size, smooth where the design's edges run.
#include "ui/icon.h"

#include <QGuiApplication>
#include <QSet>
#include <QTest>

namespace {

// The design's pixels whose eight neighbours share their colour: every size must show them
// in that colour.
bool insideOneColour(const QImage& design, int x, int y)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= design.width() || ny >= design.height()
                || design.pixelIndex(nx, ny) != design.pixelIndex(x, y))
                return false;
        }
    return true;
}

}  // namespace

class tst_Icon : public QObject {
    Q_OBJECT
private slots:
    void windowIconIsTheDesign();
    void sizesAreDrawnAtTheirSize_data();
    void sizesAreDrawnAtTheirSize();
};

void tst_Icon::windowIconIsTheDesign()
{
    const QImage design = crescentIconImage();
    QCOMPARE(design.size(), QSize(32, 32));
    QCOMPARE(design.format(), QImage::Format_Indexed8);
    QCOMPARE(design.colorCount(), 16);
    QCOMPARE(crescentIconImage(32), design.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    const QImage shown = crescentIcon().pixmap(QSize(32, 32)).toImage();
    QCOMPARE(shown.convertToFormat(QImage::Format_ARGB32_Premultiplied),
             design.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

void tst_Icon::sizesAreDrawnAtTheirSize_data()
{
    QTest::addColumn<int>("size");
    for (int size : {64, 128, 256})
        QTest::addRow("%d px", size) << size;
}

void tst_Icon::sizesAreDrawnAtTheirSize()
{
    QFETCH(int, size);
    const QImage design = crescentIconImage().convertToFormat(QImage::Format_ARGB32);
    const QImage indexed = crescentIconImage();
    const QImage icon = crescentIconImage(size).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(icon.size(), QSize(size, size));
    const int block = size / 32;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (insideOneColour(indexed, x, y)) {
                const QRgb drawn = icon.pixel(x * block + block / 2, y * block + block / 2);
                const QRgb designed = design.pixel(x, y);
                QCOMPARE(qAlpha(drawn), qAlpha(designed));
                if (qAlpha(designed) == 255)
                    QCOMPARE(drawn, designed);
            }
    // Not the small drawing blown up: some design pixel's block holds more than one colour,
    // and edges blend into the background.
    bool blockNotUniform = false, partlyCovered = false;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const QRgb c = icon.pixel(x, y);
            partlyCovered = partlyCovered || (qAlpha(c) > 0 && qAlpha(c) < 255);
            blockNotUniform = blockNotUniform || c != icon.pixel(x / block * block, y / block * block);
        }
    QVERIFY(blockNotUniform);
    QVERIFY(partlyCovered);
}

QTEST_MAIN(tst_Icon)
#include "tst_icon.moc"
