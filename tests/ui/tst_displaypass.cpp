// The display pass on Picture1 and the print page, and plotpix.
#include "surfacechecks.h"
#include "windowfixture.h"

#include "display/plotpix.h"
#include "display/view.h"
#include "samples/starfield.h"

#include "core/numbers.h"
#include "core/colourtable.h"
#include "ui/progressmarks.h"
#include "print/printpage.h"
#include "ui/picturesurface.h"

#include <QPushButton>

#include <limits>

using namespace crescent;

namespace {

// A positive grey ramp: level 0 black, level 1000 white.
void greyRamp(WindowState& state)
{
    // Rounding goes through toInt32, so level 7 gives 1.785 and becomes grey 2, and level 1000
    // gives exactly 255. greyOf repeats this formula; change both together or the pixel
    // comparisons fail.
    for (int level = 0; level < levelCount; ++level) {
        const int grey = toInt32(level * 255.0 / 1000);
        state.colortab[static_cast<std::size_t>(level)] = rgb(grey, grey, grey);
    }
}

// The table entry of greyRamp in the form QImage::pixel returns, so tests can compare a pixel with
// a level without going through the state's colour table.
QRgb greyOf(int level)
{
    const int grey = toInt32(level * 255.0 / 1000);
    return qRgb(grey, grey, grey);
}

// A value whose level (full range, no boost) differs from its neighbours' cells.
double valueFor(int x, int y) { return (x * 7 + y * 13) % 1001 * 65.535; }

// Needs no particular earlier call, but patternColour predicts the result only if greyRamp has
// filled the colour table and the range is full with neutral boosts.
void fillPattern(WindowState& state)
{
    for (int y = 0; y < gridHeight; ++y)
        for (int x = 0; x < gridWidth; ++x)
            state.imgdata.at(x, y) = valueFor(x, y);
}

// Skips the value and starts from the level: cell (1, 0) holds 7 * 65.535 = 458.745, which is
// level 7. Neighbours lie 7 levels apart across and 13 down, except where the modulus wraps, so a
// dot taken from the wrong cell changes its grey.
QRgb patternColour(int x, int y) { return greyOf((x * 7 + y * 13) % 1001); }

// A colour of its own for every level, so any level drawn wrong shows.
void levelColours(WindowState& state)
{
    // Red and blue repeat after 256 levels, and green tells the repeats apart: level 0 is (0, 0,
    // 255) and level 256 is (0, 64, 255). Green ends at 1000 / 4 = 250, within a byte.
    for (int level = 0; level < levelCount; ++level)
        state.colortab[static_cast<std::size_t>(level)] = rgb(level % 256, level / 4, 255 - level % 256);
}

// The images a pass is compared on: whole counts as CCDs give them, and fractional values
// with some far outside 0..65535.
enum class Picture { StarField, Fractions };

// The picture in imgdata and a colour of its own for every level.
void prepare(WindowState& state, Picture picture)
{
    // Both pictures need the colour table, so it is filled before the branch that returns early.
    levelColours(state);
    if (picture == Picture::StarField) {
        state.imgdata = starField(3);
        return;
    }
    fillPattern(state);
    // Overwrites one cell in every seventh column, with the sign following the column's parity:
    // cell (0, 0) gets 1e300 and cell (7, 35) gets -1e300. Neither fits an integer, so a level
    // computed by converting before limiting would go wrong here.
    for (int x = 0; x < gridWidth; x += 7)
        state.imgdata.at(x, (x * 5) % gridHeight) = x % 2 ? -1e300 : 1e300;
}

// What a display pass must leave on `surface`: the dots drawn one by one with pset, in
// walk order, onto a cleared copy of the area with the pass's scale and pen width.
QImage dotByDot(const PictureSurface& surface, const WindowState& state, const View& view)
{
    // An independent surface to draw the reference on. It takes its size, back colour and pen
    // width from the surface under test, so this must run after the pass, when the pen width is
    // the one the pass has set. The scale comes from the view instead.
    PictureSurface expected(nullptr, false);
    expected.setInsideSize(surface.insideSize());
    expected.setBackColor(QColor::fromRgb(surface.backColor()));
    expected.cls();
    expected.setScale(view.viewleft, view.viewtop, view.viewwidth, view.viewheight);
    expected.setDrawWidth(surface.drawWidth());
    const DisplayRange& range = state.range;
    // Rows outside, columns inside: where wide dots overlap, the later one covers the earlier, so
    // another order would give another image. Positions advance by whole units from a start that
    // may be fractional, such as 6.5, 7.5, 8.5.
    for (double ypos = view.viewtop; ypos <= view.viewbottom; ypos += 1)
        for (double xpos = view.viewleft; xpos <= view.viewright; xpos += 1) {
            // The limits apply to the position before rounding. -0.25 is skipped although it would
            // round to cell 0, and a position just past lastColumn is skipped too, which keeps the
            // index below inside the grid.
            if (!(ypos >= 0 && ypos <= lastRow && xpos >= 0 && xpos <= lastColumn))
                continue;
            // The cell is chosen by the rounded position, while the dot is placed at the unrounded
            // one. Using the rounded position for both would shift dots at fractional centres.
            const double v = state.imgdata.at(toInt32(xpos), toInt32(ypos));
            const int level = valueToLevel(v, range.darkval, range.brightval, range.boosts).level;
            expected.pset(xpos, ypos, toQRgb(state.colortab[static_cast<std::size_t>(level)]));
        }
    return expected.image();
}

// The settings one pass runs with.
struct PassSettings {
    // The defaults are magnification 1 about the middle of the grid; the halves are integer
    // divisions, so an odd size gives the lower whole number.
    float zoomfac = 1;
    double zoomx = gridWidth / 2;
    float zoomy = gridHeight / 2;
    DisplayRange range;
};

// Replaces the whole range, boosts included, so settings with empty boosts also clear those an
// earlier call left behind.
void apply(WindowState& state, const PassSettings& settings)
{
    state.zoom.zoomfac = settings.zoomfac;
    state.zoom.zoomx = settings.zoomx;
    state.zoom.zoomy = settings.zoomy;
    state.range = settings.range;
}

}  // namespace

// QTest columns carry their values as QVariant, which needs these types registered. The macro
// specialises a Qt template and therefore has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(Picture)
Q_DECLARE_METATYPE(PassSettings)

class tst_DisplayPass : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs these slots in the order declared. A slot ending in _data is not a test itself:
    // it supplies the rows for the slot of the same name without the ending.
    void startUpPassIsGrey();
    void magnificationOneIsPixelForPixel();
    void printPageGetsTheSameDots();
    void passLeavesScaleAndClearsStrips();
    void magnifiedAtTheCorner();
    void fractionalColumns_data();
    void fractionalColumns();
    void extremeValues_data();
    void extremeValues();
    void plotpixClamps_data();
    void plotpixClamps();
    void skippedMarksLeaveTheSameStrip_data();
    void skippedMarksLeaveTheSameStrip();
    void passDrawsWhatDotByDotDraws_data();
    void passDrawsWhatDotByDotDraws();
    void passAfterAChangeIsAFreshPass_data();
    void passAfterAChangeIsAFreshPass();
    void passLeavesFracOfTheLastValueInRange_data();
    void passLeavesFracOfTheLastValueInRange();
};

void tst_DisplayPass::startUpPassIsGrey()
{
    WindowFixture f;
    f.ui().Display->click();
    const QImage image = f.ui().Picture1->image();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // The area may be larger than the grid. No cell maps to the pixels beyond it, so they
            // must keep the back colour.
            const QRgb expected = x < gridWidth && y < gridHeight ? qRgb(100, 100, 100) : f.ui().Picture1->backColor();
            if (image.pixel(x, y) != expected)
                QFAIL(qPrintable(QStringLiteral("pixel %1, %2").arg(x).arg(y)));
        }
}

void tst_DisplayPass::magnificationOneIsPixelForPixel()
{
    WindowFixture f;
    greyRamp(f.state());
    fillPattern(f.state());
    f.window().display().displayPass();
    const PictureSurface& picture = *f.ui().Picture1;
    const QImage image = picture.image();
    // Without this, an area smaller than the grid would pass the loop below with some cells never
    // looked at.
    QVERIFY(image.width() >= gridWidth && image.height() >= gridHeight);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb expected = x < gridWidth && y < gridHeight ? patternColour(x, y) : picture.backColor();
            if (image.pixel(x, y) != expected)
                QFAIL(qPrintable(QStringLiteral("pixel %1, %2").arg(x).arg(y)));
        }
}

void tst_DisplayPass::printPageGetsTheSameDots()
{
    WindowFixture f;
    greyRamp(f.state());
    fillPattern(f.state());
    f.window().display().displayPass();
    // The page is smaller than the area in the same scale: each page pixel shows the last
    // cell drawn onto it, the one with the largest column and row that map there.
    PictureSurface& page = f.window().printPage().surface();
    // Page pixels per unit of the scale, which the pass has set on the page; reading them before
    // the pass would use another scale.
    const double xFactor = page.insideSize().width() / page.scaleWidth();
    const double yFactor = page.insideSize().height() / page.scaleHeight();
    QList<int> lastColumnAt(page.insideSize().width(), -1), lastRowAt(page.insideSize().height(), -1);
    // Columns run upwards, so when two fall on one page pixel the larger overwrites the smaller.
    // Columns that map past the page edge are left out, and a pixel no column reaches keeps -1.
    for (int x = 0; x < gridWidth; ++x)
        if (int px = int(x * xFactor); px < lastColumnAt.size())
            lastColumnAt[px] = x;
    for (int y = 0; y < gridHeight; ++y)
        if (int py = int(y * yFactor); py < lastRowAt.size())
            lastRowAt[py] = y;
    const QImage drawn = page.image();
    for (int py = 0; py < lastRowAt.size(); ++py)
        for (int px = 0; px < lastColumnAt.size(); ++px) {
            // Column and row can be looked up separately because the walk goes row by row: the
            // last dot on a pixel comes from its largest row and, within that, its largest column.
            // A -1 in either means nothing was drawn there.
            const QRgb expected = lastColumnAt[px] >= 0 && lastRowAt[py] >= 0
                ? patternColour(lastColumnAt[px], lastRowAt[py]) : page.backColor();
            if (drawn.pixel(px, py) != expected)
                QFAIL(qPrintable(QStringLiteral("page pixel %1, %2").arg(px).arg(py)));
        }
}

void tst_DisplayPass::passLeavesScaleAndClearsStrips()
{
    WindowFixture f;
    f.state().zoom.zoomfac = 2.5f;
    f.state().zoom.zoomx = 100;
    f.state().zoom.zoomy = 60;
    f.window().display().displayPass();
    const View& view = f.window().display().view();
    for (const PictureSurface* surface : {f.ui().Picture1, &f.window().printPage().surface()}) {
        QCOMPARE(surface->scaleLeft(), view.viewleft);
        QCOMPARE(surface->scaleTop(), view.viewtop);
        QCOMPARE(surface->scaleWidth(), view.viewwidth);
        QCOMPARE(surface->scaleHeight(), view.viewheight);
        // Magnification 2.5 takes a three-pixel pen, so neighbouring dots overlap rather than
        // leave gaps.
        QCOMPARE(surface->drawWidth(), 3);
    }
    // At magnification 2.5, 150 units across correspond to an area 375 pixels wide.
    QCOMPARE(view.viewwidth, 150.0);
    QVERIFY(isBlank(*f.ui().LSTopbar));
    QVERIFY(isBlank(*f.ui().LSBotbar));
}

void tst_DisplayPass::magnifiedAtTheCorner()
{
    WindowFixture f;
    greyRamp(f.state());
    fillPattern(f.state());
    f.state().zoom.zoomfac = 2;
    f.window().display().displayPass();
    // The view runs from -93.75 to 93.75 across and -61.75 to 62 down: the first drawn
    // column is 0.25 (cell 0) at pixel 188, the first row 0.25 at pixel 124; dots are
    // two pixels wide.
    const PictureSurface& picture = *f.ui().Picture1;
    const QImage image = picture.image();
    // Distance from the view's edge times the magnification: (0.25 + 93.75) * 2 = 188 and (0.25 +
    // 61.75) * 2 = 124.
    const int firstX = 188, firstY = 124;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const bool drawn = x >= firstX && y >= firstY;
            // Integer division gives both pixels of a dot the same cell: 188 and 189 show column
            // 0, 190 and 191 column 1.
            const QRgb expected = drawn ? patternColour((x - firstX) / 2, (y - firstY) / 2) : picture.backColor();
            if (image.pixel(x, y) != expected)
                QFAIL(qPrintable(QStringLiteral("pixel %1, %2").arg(x).arg(y)));
        }
}

void tst_DisplayPass::fractionalColumns_data()
{
    QTest::addColumn<double>("zoomx");
    QTest::addColumn<int>("firstCell");   // cell shown at pixel 0, or -1 for nothing
    QTest::addColumn<int>("secondCell");  // cell shown at pixel 2
    // viewleft = zoomx - 93.75 at magnification 2.
    QTest::newRow("6.5 and 7.5 pick 6 and 8") << 100.25 << 6 << 8;
    // The view starts at 93.5 - 93.75 = -0.25, outside the grid, so the first dot is missing. The
    // next position, 0.75, rounds to 1, and column 0 appears nowhere.
    QTest::newRow("-0.25 skipped, 0.75 picks 1") << 93.5 << -1 << 1;
}

void tst_DisplayPass::fractionalColumns()
{
    QFETCH(double, zoomx);
    QFETCH(int, firstCell);
    QFETCH(int, secondCell);
    WindowFixture f;
    greyRamp(f.state());
    fillPattern(f.state());
    f.state().zoom.zoomfac = 2;
    f.state().zoom.zoomx = zoomx;
    f.state().zoom.zoomy = 100;  // rows 38.25 ... : pixel row 0 shows row 38
    f.window().display().displayPass();
    const PictureSurface& picture = *f.ui().Picture1;
    const QImage image = picture.image();
    const QRgb first = firstCell < 0 ? picture.backColor() : patternColour(firstCell, 38);
    // A dot is two pixels wide at this magnification, so pixels 0 and 1 belong to the first
    // position and 2 and 3 to the second.
    QCOMPARE(image.pixel(0, 0), first);
    QCOMPARE(image.pixel(1, 0), first);
    QCOMPARE(image.pixel(2, 0), patternColour(secondCell, 38));
    QCOMPARE(image.pixel(3, 0), patternColour(secondCell, 38));
}

void tst_DisplayPass::extremeValues_data()
{
    const double big = std::numeric_limits<double>::max();
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("level");
    QTest::newRow("largest double") << big << 1000;
    QTest::newRow("most negative double") << -big << 0;
    QTest::newRow("above the range") << 70000.0 << 1000;
    QTest::newRow("below the range") << -3.0 << 0;
    QTest::newRow("at the top") << 65535.0 << 1000;
    // One level spans 65.535, so 13107.25 lies just above 200 * 65.535 = 13107 and rounds back to
    // level 200.
    QTest::newRow("fraction") << 13107.25 << 200;
}

void tst_DisplayPass::extremeValues()
{
    QFETCH(double, value);
    QFETCH(int, level);
    WindowFixture f;
    greyRamp(f.state());
    // At magnification 1 cell (3, 4) is pixel (3, 4), so a single pixel tells the level.
    f.state().imgdata.at(3, 4) = value;
    f.window().display().displayPass();
    QCOMPARE(f.ui().Picture1->image().pixel(3, 4), greyOf(level));
}

void tst_DisplayPass::plotpixClamps_data()
{
    QTest::addColumn<int>("filtered");
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("level");
    QTest::newRow("negative") << -1234 << 0 << 0;
    QTest::newRow("above full scale") << 70000 << 65535 << 1000;
    QTest::newRow("largest int32") << std::numeric_limits<int>::max() << 65535 << 1000;
    QTest::newRow("inside") << 13107 << 13107 << 200;
}

void tst_DisplayPass::plotpixClamps()
{
    QFETCH(int, filtered);
    WindowFixture f;
    greyRamp(f.state());
    // The full pass comes first so that Picture1 has its scale at magnification 1, and so that the
    // page image kept below is the one a pass leaves.
    f.window().display().displayPass();
    const QImage before = f.window().printPage().surface().image();
    f.state().filtdata.at(10, 20) = filtered;
    f.window().display().plotpix(10, 20);
    // plotpix changes the data as well as the picture: the limited value is written back, so -1234
    // is read here as 0.
    QTEST(int(f.state().filtdata.at(10, 20)), "stored");
    QFETCH(int, level);
    QCOMPARE(f.ui().Picture1->image().pixel(10, 20), greyOf(level));
    QCOMPARE(f.window().printPage().surface().image(), before);  // Picture1 only
}

void tst_DisplayPass::skippedMarksLeaveTheSameStrip_data()
{
    QTest::addColumn<double>("first");
    QTest::addColumn<int>("count");
    QTest::newRow("whole columns") << 0.0 << gridWidth;
    // The marks run from -20.25 to -20.25 + 419 = 398.75.
    QTest::newRow("fractional columns past both ends") << -20.25 << 420;
}

void tst_DisplayPass::skippedMarksLeaveTheSameStrip()
{
    QFETCH(double, first);
    QFETCH(int, count);
    WindowFixture f;
    PictureSurface& strip = *f.ui().LSTopbar;
    for (int i = 0; i < count; ++i)
        strip.line(first + i, 0, first + i, 5);
    // Taken before cls, as the reference: the same strip is then cleared and marked again through
    // ProgressMarks, which may leave marks out only if no pixel changes.
    const QImage everyMark = strip.image();
    strip.cls();
    ProgressMarks marks(strip);
    for (int i = 0; i < count; ++i)
        marks.mark(first + i);
    QCOMPARE(strip.image(), everyMark);
}

void tst_DisplayPass::passDrawsWhatDotByDotDraws_data()
{
    QTest::addColumn<Picture>("picture");
    QTest::addColumn<float>("zoomfac");
    QTest::addColumn<double>("zoomx");
    QTest::addColumn<float>("zoomy");
    QTest::addColumn<bool>("boosted");
    QTest::newRow("stars, magnification 1") << Picture::StarField << 1.0f << double(gridWidth / 2) << float(gridHeight / 2) << true;
    QTest::newRow("fractions, magnification 1") << Picture::Fractions << 1.0f << double(gridWidth / 2) << float(gridHeight / 2) << false;
    // 1.4 draws one-pixel dots 1.4 pixels apart, 2.1 two-pixel dots 2.1 apart: gaps.
    QTest::newRow("gaps between one-pixel dots") << Picture::StarField << 1.4f << 150.3 << 80.6f << true;
    QTest::newRow("gaps between wide dots") << Picture::Fractions << 2.1f << double(gridWidth / 2) << float(gridHeight / 2) << false;
    QTest::newRow("overlapping dots, fractional centre") << Picture::StarField << 2.5f << 100.25 << 60.75f << true;
    QTest::newRow("top-left corner") << Picture::Fractions << 2.0f << 0.0 << 0.0f << true;
    QTest::newRow("bottom-right corner") << Picture::StarField << 3.7f << double(lastColumn) << float(lastRow) << false;
    // The view is 37.5 wide and starts at 3.5 - 18.75 = -15.25, so the first column drawn is at
    // 0.75, showing cell 1, 160 pixels in from the left.
    QTest::newRow("widest dots, past the left edge") << Picture::Fractions << 10.0f << 3.5 << 200.0f << true;
}

void tst_DisplayPass::passDrawsWhatDotByDotDraws()
{
    QFETCH(Picture, picture);
    QFETCH(float, zoomfac);
    QFETCH(double, zoomx);
    QFETCH(float, zoomy);
    QFETCH(bool, boosted);
    WindowFixture f;
    prepare(f.state(), picture);
    // The range is narrower than the full scale, so values can fall below the dark end and above
    // the bright end as well as between them.
    PassSettings settings{zoomfac, zoomx, zoomy, {1200, 30000, {}}};
    if (boosted)
        settings.range.boosts = {0.4, -0.3, 0.7};
    apply(f.state(), settings);
    f.window().display().displayPass();
    const View& view = f.window().display().view();
    // The view is read after the pass, which sets it. The page is checked against its own
    // reference because its size differs from that of Picture1.
    QCOMPARE(f.ui().Picture1->image(), dotByDot(*f.ui().Picture1, f.state(), view));
    PictureSurface& page = f.window().printPage().surface();
    QCOMPARE(page.image(), dotByDot(page, f.state(), view));
}

void tst_DisplayPass::passAfterAChangeIsAFreshPass_data()
{
    QTest::addColumn<Picture>("picture");
    QTest::addColumn<PassSettings>("before");
    QTest::addColumn<PassSettings>("after");
    const DisplayRange boosted{0, maxval, {0.3, -0.2, 0.4}};
    // Only one boost differs, and by just 0.01, so a pass that reused levels worked out for the
    // earlier settings would show here.
    QTest::newRow("a boost moves") << Picture::StarField << PassSettings{1, gridWidth / 2, gridHeight / 2, boosted}
                                   << PassSettings{1, gridWidth / 2, gridHeight / 2, {0, maxval, {0.31, -0.2, 0.4}}};
    QTest::newRow("boosts off") << Picture::StarField << PassSettings{1, gridWidth / 2, gridHeight / 2, boosted}
                                << PassSettings{1, gridWidth / 2, gridHeight / 2, {}};
    QTest::newRow("range and magnification") << Picture::Fractions << PassSettings{1, gridWidth / 2, gridHeight / 2, boosted}
                                             << PassSettings{2.5f, 90.5, 70.25f, {500, 20000, {}}};
    // The second range has its dark end, 3000, above its bright end, 1000. The test asks only that
    // the result equals that of a fresh pass, not what it looks like.
    QTest::newRow("range ends swap sides") << Picture::StarField << PassSettings{3, 200, 100, {1000, 3000, {}}}
                                           << PassSettings{1, gridWidth / 2, gridHeight / 2, {3000, 1000, {1, 1, 1}}};
}

// Two windows get the same picture and end with the same settings, but one has already drawn with
// others. Anything kept from that first pass, such as old levels or dots not cleared, makes the
// images differ.
void tst_DisplayPass::passAfterAChangeIsAFreshPass()
{
    QFETCH(Picture, picture);
    QFETCH(PassSettings, before);
    QFETCH(PassSettings, after);
    WindowFixture changed;
    prepare(changed.state(), picture);
    apply(changed.state(), before);
    changed.window().display().displayPass();
    apply(changed.state(), after);
    changed.window().display().displayPass();

    WindowFixture fresh;
    prepare(fresh.state(), picture);
    apply(fresh.state(), after);
    fresh.window().display().displayPass();

    QCOMPARE(changed.ui().Picture1->image(), fresh.ui().Picture1->image());
    QCOMPARE(changed.window().printPage().surface().image(), fresh.window().printPage().surface().image());
}

void tst_DisplayPass::passLeavesFracOfTheLastValueInRange_data()
{
    QTest::addColumn<float>("zoomfac");
    QTest::addColumn<double>("darkval");
    QTest::addColumn<double>("frac");
    // Magnification 2 around (0, 0) draws cells up to column 93 and row 61.
    QTest::newRow("the last cell") << 1.0f << 0.0 << 0.1;
    // Cell (93, 61) is drawn last but holds 70000, above the range, so it leaves frac alone. The
    // value before it decides: 19660.5 / 65535 = 0.3. The grid's last cell lies outside this view.
    QTest::newRow("the last cell drawn") << 2.0f << 0.0 << 0.3;
    QTest::newRow("nothing in range: kept") << 1.0f << 40000.0 << 0.77;
}

void tst_DisplayPass::passLeavesFracOfTheLastValueInRange()
{
    QFETCH(float, zoomfac);
    QFETCH(double, darkval);
    WindowFixture f;
    // A starting value that no cell would produce, so the row with nothing in range can tell an
    // untouched frac from one that was reset.
    f.state().frac = 0.77;
    f.state().range.darkval = darkval;
    f.state().zoom.zoomfac = zoomfac;
    f.state().imgdata.at(lastColumn, lastRow) = 6553.5;
    f.state().imgdata.at(93, 61) = 70000;  // above the range, drawn after the next one
    f.state().imgdata.at(92, 61) = 19660.5;
    f.window().display().displayPass();
    QTEST(f.state().frac, "frac");
}

QTEST_MAIN(tst_DisplayPass)
#include "tst_displaypass.moc"
