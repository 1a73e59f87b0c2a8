// Headers as the viewer reads them for its frame and its sky coordinates: a tile-compressed
// header CFITSIO cannot turn back into the image's own, and the headers wcslib reads only
// once they are fixed (a CD matrix with a third axis, AIPS conventions).
#include "fits/fitsimage.h"
#include "fits/frame.h"
#include "fits/skycoordinates.h"

#include "fitsframes.h"

#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace crescent::fits;

namespace {

struct SkyPoint {
    double x, y;     // FITS pixel, 1-based
    double ra, dec;  // degrees, as astropy.wcs gives them
};

std::vector<FitsKey> withKeys(std::vector<FitsKey> keys, const std::vector<FitsKey>& more)
{
    keys.insert(keys.end(), more.begin(), more.end());
    return keys;
}

// A CD matrix on the celestial axes and a third axis described by CDELT3 alone, as radio
// and spectral cubes carry it: wcslib takes CD3_3 as 0 until it is fixed.
const std::vector<FitsKey> tanWithFrequency = {
    {"CTYPE1", std::string("RA---TAN")}, {"CTYPE2", std::string("DEC--TAN")}, {"CTYPE3", std::string("FREQ")},
    {"CRVAL1", 202.4696}, {"CRVAL2", 47.1952}, {"CRVAL3", 1.4e9},
    {"CRPIX1", 50.5}, {"CRPIX2", 40.5}, {"CRPIX3", 1.0},
    {"CD1_1", -2e-4}, {"CD1_2", 1e-5}, {"CD2_1", 1e-5}, {"CD2_2", 2e-4}, {"CDELT3", 1e6}};

// comp.fits's own WCS, and a Stokes axis to go with it.
const std::vector<FitsKey> sinCelestial = {
    {"CTYPE1", std::string("RA---SIN")}, {"CTYPE2", std::string("DEC--SIN")},
    {"CRVAL1", 50.1966661513}, {"CRVAL2", -37.3856168315}, {"CRPIX1", 226.0}, {"CRPIX2", 147.0}};
const std::vector<FitsKey> stokesAxis = {
    {"CTYPE3", std::string("STOKES")}, {"CRVAL3", 1.0}, {"CRPIX3", 1.0}, {"CDELT3", 1.0}};
const std::vector<FitsKey> sinWithStokes = withKeys(sinCelestial, stokesAxis);
const std::vector<FitsKey> sinScaleAsCd = {{"CD1_1", -1.944444492e-3}, {"CD2_2", 1.944444492e-3}};
const std::vector<FitsKey> sinScaleAsCdelt = {{"CDELT1", -1.944444492e-3}, {"CDELT2", 1.944444492e-3}};
const std::vector<SkyPoint> sinPoints = {{1, 1, 50.7493790092, -37.6682255956},
                                         {100, 80, 50.5055474997, -37.5154937452},
                                         {37.25, 61.5, 50.6595982438, -37.5509668124}};

// AIPS's NCP projection, its FREQ-LSR and upper-case units.
const std::vector<FitsKey> aipsNcp = {
    {"CTYPE1", std::string("RA---NCP")}, {"CTYPE2", std::string("DEC--NCP")}, {"CTYPE3", std::string("FREQ-LSR")},
    {"CRVAL1", 83.8}, {"CRVAL2", -5.4}, {"CRVAL3", 1.42e9}, {"CRPIX1", 50.0}, {"CRPIX2", 40.0}, {"CRPIX3", 1.0},
    {"CD1_1", -1e-3}, {"CD2_2", 1e-3}, {"CDELT3", 1e4},
    {"CUNIT1", std::string("DEG")}, {"CUNIT2", std::string("DEG")}};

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

Q_DECLARE_METATYPE(std::vector<FitsKey>)
Q_DECLARE_METATYPE(std::vector<SkyPoint>)

class tst_SkyCoordinates : public QObject {
    Q_OBJECT
private slots:
    void compressedHeaderCfitsioCannotRebuild();
    void fixedHeadersGiveTheSky_data();
    void fixedHeadersGiveTheSky();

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

void tst_SkyCoordinates::fixedHeadersGiveTheSky_data()
{
    QTest::addColumn<std::vector<FitsKey>>("keys");
    QTest::addColumn<std::vector<SkyPoint>>("points");
    QTest::newRow("CD matrix, third axis by CDELT3")
        << tanWithFrequency
        << std::vector<SkyPoint>{{1, 1, 202.4835859567, 47.1868041490},
                                 {100, 80, 202.4556096174, 47.2035941484},
                                 {37.25, 61.5, 202.4738092827, 47.1992674229}};
    QTest::newRow("CD matrix, Stokes axis") << withKeys(sinWithStokes, sinScaleAsCd) << sinPoints;
    QTest::newRow("the same with CDELT") << withKeys(sinWithStokes, sinScaleAsCdelt) << sinPoints;
    QTest::newRow("celestial axes mixed with the third")
        << withKeys(withKeys(sinWithStokes, sinScaleAsCdelt), {{"PC1_3", 0.5}, {"PC2_3", -0.25}}) << sinPoints;
    QTest::newRow("AIPS NCP, FREQ-LSR, DEG")
        << aipsNcp
        << std::vector<SkyPoint>{{1, 1, 83.8492215877, -5.4386385262},
                                 {100, 80, 83.7497804355, -5.3596165993},
                                 {37.25, 61.5, 83.8128063825, -5.3784419540}};
}

void tst_SkyCoordinates::fixedHeadersGiveTheSky()
{
    QFETCH(std::vector<FitsKey>, keys);
    QFETCH(std::vector<SkyPoint>, points);
    FitsFrame fits = frameOf(-32, 100, 80, [](long, long) { return 1.5; });
    fits.moreAxes = {1};
    fits.keys = keys;
    const QString path = dir_.filePath(QStringLiteral("cube.fits"));
    QVERIFY(writeFitsFrame(path, fits));
    const SkyCoordinates sky(Frame(path.toStdString()).headerCards());
    QVERIFY(sky.celestial());
    for (const SkyPoint& point : points) {
        const auto position = sky.at(point.x, point.y);
        QVERIFY(position);
        QVERIFY2(std::abs(position->first - point.ra) < 1e-9 && std::abs(position->second - point.dec) < 1e-9,
                 qPrintable(QStringLiteral("at %1,%2: %3 %4 against %5 %6")
                                .arg(point.x).arg(point.y)
                                .arg(position->first, 0, 'f', 10).arg(position->second, 0, 'f', 10)
                                .arg(point.ra, 0, 'f', 10).arg(point.dec, 0, 'f', 10)));
    }
}

QTEST_APPLESS_MAIN(tst_SkyCoordinates)
#include "tst_skycoordinates.moc"
