// Headers as the viewer reads them for its frame and its sky coordinates: a tile-compressed
// header CFITSIO cannot turn back into the image's own.
#include "fits/fitsimage.h"
#include "fits/frame.h"
#include "fits/skycoordinates.h"

#include "fitsframes.h"

#include <QTemporaryDir>
#include <QTest>

using namespace crescent::fits;

namespace {

std::vector<FitsKey> withKeys(std::vector<FitsKey> keys, const std::vector<FitsKey>& more)
{
    keys.insert(keys.end(), more.begin(), more.end());
    return keys;
}

// comp.fits's own WCS.
const std::vector<FitsKey> sinCelestial = {
    {"CTYPE1", std::string("RA---SIN")}, {"CTYPE2", std::string("DEC--SIN")},
    {"CRVAL1", 50.1966661513}, {"CRVAL2", -37.3856168315}, {"CRPIX1", 226.0}, {"CRPIX2", 147.0}};
const std::vector<FitsKey> sinScaleAsCd = {{"CD1_1", -1.944444492e-3}, {"CD2_2", 1.944444492e-3}};
// As in astropy's own test file comp.fits, the compressed table names the image's extension
// (ZTENSION) after its other cards and has no ZSIMPLE, so the image header CFITSIO rebuilds
// from it card by card starts with BITPIX, and CFITSIO refuses its own rebuilt header.
const std::vector<FitsKey> lateExtensionCards = {
    {"ZTENSION", std::string("IMAGE")}, {"ZPCOUNT", 0LL}, {"ZGCOUNT", 1LL}};

bool dropPrimaryMark(const QString& path)
{
    fitsfile* file = nullptr;
    int status = 0, type = 0;
    fits_open_diskfile(&file, QFile::encodeName(path).constData(), READWRITE, &status);
    fits_movabs_hdu(file, 2, &type, &status);
    fits_delete_key(file, "ZSIMPLE", &status);
    fits_close_file(file, &status);
    return status == 0;
}

bool convertsHeader(const QString& path)
{
    fitsfile* file = nullptr;
    int status = 0, type = 0, count = 0;
    char* cards = nullptr;
    fits_open_diskfile(&file, QFile::encodeName(path).constData(), READONLY, &status);
    fits_movabs_hdu(file, 2, &type, &status);
    const bool converted = fits_convert_hdr2str(file, 0, nullptr, 0, &cards, &count, &status) == 0;
    int other = 0;
    if (cards)
        fits_free_memory(cards, &other);
    fits_close_file(file, &other);
    fits_clear_errmsg();
    return converted;
}

}  // namespace

class tst_SkyCoordinates : public QObject {
    Q_OBJECT
private slots:
    void compressedHeaderCfitsioCannotRebuild();

private:
    QTemporaryDir dir_;
};

void tst_SkyCoordinates::compressedHeaderCfitsioCannotRebuild()
{
    // A RICE-compressed 16-bit frame of unsigned counts (BZERO 32768) with a celestial WCS.
    FitsFrame fits = frameOf(16, 44, 30, [](long x, long y) { return double(x * 100 + y) - 32768; });
    fits.compression = RICE_1;
    fits.keys = withKeys(withKeys(withKeys({{"BZERO", 32768.0}, {"EQUINOX", 1950.0}}, sinCelestial), sinScaleAsCd),
                         lateExtensionCards);
    const QString path = dir_.filePath(QStringLiteral("comp.fits"));
    QVERIFY(writeFitsFrame(path, fits));
    QVERIFY(dropPrimaryMark(path));
    QVERIFY2(!convertsHeader(path), "the fixture no longer shows CFITSIO's fault");

    const Frame frame(path.toStdString());
    QCOMPARE(frame.width(), 44);
    QCOMPARE(frame.height(), 30);
    const Window window{1, 1, 44, 30, 1};
    const std::vector<double> cells = frame.cells(window);
    QCOMPARE(cells.front(), 101.0);
    QCOMPARE(cells.back(), 4430.0);
    QCOMPARE(frame.values().min, 101.0);
    QCOMPARE(frame.values().max, 4430.0);

    const SkyCoordinates sky(frame.headerCards());
    const auto text = sky.textAt(226, 147);
    QVERIFY(text);
    QCOMPARE(QString::fromStdString(*text), QStringLiteral("RA 03:20:47.20 Dec -37:23:08.2 (FK4 B1950)"));
}

QTEST_APPLESS_MAIN(tst_SkyCoordinates)
#include "tst_skycoordinates.moc"
