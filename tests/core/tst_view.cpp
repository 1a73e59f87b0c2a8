// The view a display pass draws and its pen width; the per-pass level cache.
#include "core/colourtable.h"
#include "core/imagegrid.h"
#include "display/levelcache.h"
#include "display/view.h"

#include <QTest>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

using namespace crescent;

// Lets a Boosts value sit in a QVariant, which is how addColumn and QFETCH carry it from the data
// table into the test.
Q_DECLARE_METATYPE(crescent::Boosts)

class tst_View : public QObject {
    Q_OBJECT
private slots:
    void wholeImageAtOne();
    void magnifiedView_data();
    void magnifiedView();
    void drawWidthTable_data();
    void drawWidthTable();
    void cacheGivesTheRulesLevels_data();
    void cacheGivesTheRulesLevels();
    void cacheGivesTheRulesLevelsBetweenWholeValues_data() { cacheGivesTheRulesLevels_data(); }
    void cacheGivesTheRulesLevelsBetweenWholeValues();
};

void tst_View::wholeImageAtOne()
{
    const View view = viewFor(1, 200, 100, 375, 247);
    QCOMPARE(view.viewleft, 0.0);
    QCOMPARE(view.viewright, double(lastColumn));
    QCOMPARE(view.viewtop, 0.0);
    QCOMPARE(view.viewbottom, std::int16_t(lastRow));
    QCOMPARE(view.viewwidth, 375.0);
    QCOMPARE(view.viewheight, 247.0);
}

void tst_View::magnifiedView_data()
{
    QTest::addColumn<float>("zoomfac");
    QTest::addColumn<double>("zoomx");
    QTest::addColumn<float>("zoomy");
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("right");
    QTest::addColumn<double>("top");
    QTest::addColumn<int>("bottom");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    // Centre at the top-left corner: a quarter of the area either side of it.
    QTest::newRow("2 at the corner") << 2.0f << 0.0 << 0.0f << -93.75 << 93.75 << -61.75 << 62 << 187.5 << 123.5;
    QTest::newRow("2 in the middle") << 2.0f << double(gridWidth / 2) << float(gridHeight / 2) << 93.25 << 280.75 << 59.25 << 183 << 187.5 << 123.5;
    // 375 / 3 in single precision is exactly 125; the height stays a double.
    QTest::newRow("3") << 3.0f << 100.0 << 50.0f << 37.5 << 162.5 << 50 - 247.0 / 6 << 91 << 125.0 << 247.0 / 3;
    // The last row rounds halves to even: 0.75 + 61.75 = 62.5 gives 62, 1.75 + 61.75 gives 64.
    QTest::newRow("bottom half down") << 2.0f << 0.0 << 0.75f << -93.75 << 93.75 << -61.0 << 62 << 187.5 << 123.5;
    QTest::newRow("bottom half up") << 2.0f << 0.0 << 1.75f << -93.75 << 93.75 << -60.0 << 64 << 187.5 << 123.5;
}

void tst_View::magnifiedView()
{
    QFETCH(float, zoomfac);
    QFETCH(double, zoomx);
    QFETCH(float, zoomy);
    const View view = viewFor(zoomfac, zoomx, zoomy, 375, 247);
    QTEST(view.viewleft, "left");
    QTEST(view.viewright, "right");
    QTEST(view.viewtop, "top");
    QTEST(int(view.viewbottom), "bottom");
    QTEST(view.viewwidth, "width");
    QTEST(view.viewheight, "height");
}

void tst_View::drawWidthTable_data()
{
    QTest::addColumn<QByteArray>("magnification");
    QTest::addColumn<int>("drawWidth");
    // The last magnification of each band, and the first of the next.
    const struct { int firstTenth; int width; } bands[] = {
        {10, 1}, {15, 2}, {22, 3}, {29, 4}, {36, 5}, {42, 6}, {48, 7}, {54, 8},
        {60, 9}, {66, 10}, {71, 11}, {77, 12}, {83, 13}, {88, 14}, {93, 15}, {99, 16}, {101, 0}};
    // The last entry only closes the band before it, so the loop stops one short: tenths 99 and
    // 100 give the rows 9.9 and 10.0, both 16 wide.
    for (std::size_t band = 0; band + 1 < std::size(bands); ++band)
        for (int tenth = bands[band].firstTenth; tenth < bands[band + 1].firstTenth; ++tenth) {
            // Putting the text together from whole tenths (22 gives "2.2") keeps binary rounding
            // out of the row's input.
            const QByteArray text = QByteArray::number(tenth / 10) + '.' + QByteArray::number(tenth % 10);
            QTest::newRow(text.constData()) << text << bands[band].width;
        }
}

void tst_View::drawWidthTable()
{
    QFETCH(QByteArray, magnification);
    // As the magnification arrives from zlevel.ccd: decimal text read into single precision.
    QTEST(int(drawWidthFor(std::strtof(magnification.constData(), nullptr))), "drawWidth");
}

void tst_View::cacheGivesTheRulesLevels_data()
{
    QTest::addColumn<double>("darkval");
    QTest::addColumn<double>("brightval");
    QTest::addColumn<Boosts>("boosts");
    QTest::newRow("full range, no boost") << 0.0 << 65535.0 << Boosts{};
    QTest::newRow("narrow range, boosts") << 1000.5 << 1200.25 << Boosts{0.7, -0.3, 1.1};
    QTest::newRow("range past full scale") << -500.0 << 70000.0 << Boosts{-1, 2, 0.5};
    QTest::newRow("a few values wide, strong boosts") << 100.0 << 103.5 << Boosts{1, -1, 1};
    // Where a stretch's ends share a level and a value between them has the next one.
    QTest::newRow("fifteen values wide, bending") << 0.00390625 << 15.00390625 << Boosts{-0.58, -0.29, -0.99};
}

void tst_View::cacheGivesTheRulesLevels()
{
    QFETCH(double, darkval);
    QFETCH(double, brightval);
    QFETCH(Boosts, boosts);
    // One cache serves the whole row, so a level stored wrongly in the first pass shows up in the
    // second.
    LevelCache cache(darkval, brightval, boosts);
    for (int pass = 0; pass < 2; ++pass)  // the second pass is answered from the cache
        for (int v = 0; v <= 65535; ++v)
            QCOMPARE(cache.level(v), valueToLevel(v, darkval, brightval, boosts).level);
    // Fractions, negative zero and values outside 0..65535 are no whole index into that range, yet
    // they must get the same level as the uncached rule. The largest doubles do not fit an int, so
    // converting them before a range check would be undefined behaviour.
    const double big = std::numeric_limits<double>::max();
    for (double v : {-1.0, 0.5, 1100.75, 65535.5, 65536.0, -big, big, -0.0})
        QCOMPARE(cache.level(v), valueToLevel(v, darkval, brightval, boosts).level);
}

// Fractional values, as decimal images hold: eighths of every value, and the values right
// beside each step of the rule, where a stretch taken for one level would show first.
void tst_View::cacheGivesTheRulesLevelsBetweenWholeValues()
{
    QFETCH(double, darkval);
    QFETCH(double, brightval);
    QFETCH(Boosts, boosts);
    const auto rule = [&](double v) { return valueToLevel(v, darkval, brightval, boosts).level; };
    std::vector<double> values;
    for (int eighth = 0; eighth < 8 * 65536; ++eighth)
        values.push_back(eighth / 8.0);
    for (int whole = 0; whole < 65536; ++whole) {
        double low = whole, high = whole + 1;
        if (rule(low) == rule(high))
            continue;
        while (std::nextafter(low, high) < high)
            (rule(low + (high - low) / 2) == rule(low) ? low : high) = low + (high - low) / 2;
        values.push_back(low);
        values.push_back(high);
    }
    LevelCache cache(darkval, brightval, boosts);
    for (double v : values)
        if (cache.level(v) != rule(v))
            QFAIL(qPrintable(QStringLiteral("level of %1").arg(v, 0, 'g', 17)));
    // As the display pass asks, a row at a time, once the values are known and before.
    std::vector<int> identity(levelCount), levels(gridWidth);
    for (int level = 0; level < levelCount; ++level)
        identity[static_cast<std::size_t>(level)] = level;
    LevelCache fresh(darkval, brightval, boosts);
    for (LevelCache* run : {&cache, &fresh}) {
        for (std::size_t first = 0; first + gridWidth <= values.size(); first += gridWidth) {
            run->coloursOf(values.data() + first, gridWidth, identity.data(), levels.data());
            for (std::size_t k = 0; k < gridWidth; ++k)
                if (levels[k] != rule(values[first + k]))
                    QFAIL(qPrintable(QStringLiteral("row level of %1").arg(values[first + k], 0, 'g', 17)));
        }
    }
}

QTEST_APPLESS_MAIN(tst_View)
#include "tst_view.moc"
