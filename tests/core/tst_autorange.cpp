// The auto range of an image: its 0.5 % and 99.5 % values, and where the range bars go.
#include "range/autorange.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

using namespace crescent;

namespace {

constexpr double outside = 1e9;  // what the cells beyond the extent hold: never part of the range

// A grid whose top-left cells hold `values`, `columns` a row, shuffled so the rule cannot
// lean on their order; every other cell holds `outside`.
ImageGrid gridOf(int columns, QList<double> values)
{
    std::shuffle(values.begin(), values.end(), std::mt19937(7));
    ImageGrid grid;
    grid.fill(outside);
    for (int i = 0; i < values.size(); ++i)
        grid.at(i % columns, i / columns) = values[i];
    return grid;
}

QList<double> counting(int from, int count)
{
    QList<double> values;
    for (int i = 0; i < count; ++i)
        values << from + i;
    return values;
}

}  // namespace

class AutoRangeTest : public QObject {
    Q_OBJECT
private slots:
    void ends_data();
    void ends();
    void nothingToRange_data();
    void nothingToRange();
    void wholeGrid();
    void barPositions_data();
    void barPositions();
};

void AutoRangeTest::ends_data()
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double infinity = std::numeric_limits<double>::infinity();
    constexpr double top = std::numeric_limits<double>::max();
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<double>("darkval");
    QTest::addColumn<double>("brightval");
    // N - 1 = 1000: places 5 and 995.
    QTest::newRow("1001 values 0..1000") << 13 << 77 << counting(0, 1001) << 5.0 << 995.0;
    // N - 1 = 800: 0.995 x 800 is 796 exactly, so the bright place is 796, not 797.
    QTest::newRow("801 values, a whole bright place") << 9 << 89 << counting(100, 801) << 104.0 << 896.0;
    // N - 1 = 199: places floor(0.995) = 0 and ceil(198.005) = 199, the extremes.
    QTest::newRow("200 values, the extremes") << 20 << 10 << counting(1, 200) << 1.0 << 200.0;
    QTest::newRow("a column") << 1 << 3 << QList<double>{30, 10, 20} << 10.0 << 30.0;
    QTest::newRow("one cell") << 1 << 1 << QList<double>{1234} << 1234.0 << 1235.0;
    QTest::newRow("flat black") << 4 << 2 << QList<double>(8, 0) << 0.0 << 1.0;
    QTest::newRow("flat full scale") << 2 << 2 << QList<double>(4, 65535) << 65535.0 << 65536.0;
    QTest::newRow("less than 1 apart") << 3 << 1 << QList<double>{0.25, 0.5, 0.75} << 0.25 << 1.25;
    QTest::newRow("below zero") << 2 << 2 << QList<double>{-50, -10, 0, 7} << -50.0 << 7.0;
    // Blank cells carry no value; the other cells are ranged as if they were all.
    QTest::newRow("NaN and infinities left out") << 3 << 2 << QList<double>{nan, 5, infinity, 9, -infinity, 7} << 5.0
                                                 << 9.0;
    // Where the doubles lie more than 1 apart, the next one up is 1 and more above.
    QTest::newRow("beyond 2^53") << 1 << 2 << QList<double>{1e300, 1e300} << 1e300 << std::nextafter(1e300, infinity);
    QTest::newRow("the largest double") << 1 << 1 << QList<double>{top} << std::nextafter(top, 0.0) << top;
}

void AutoRangeTest::ends()
{
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(QList<double>, values);
    const std::optional<RangeEnds> ends = autoRange(gridOf(columns, values), ImageExtent{columns, rows});
    QVERIFY(ends);
    QTEST(ends->darkval, "darkval");
    QTEST(ends->brightval, "brightval");
    QVERIFY(ends->brightval - ends->darkval >= 1);
}

void AutoRangeTest::nothingToRange_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QList<double>>("values");
    QTest::newRow("no load yet") << 0 << 0 << QList<double>{};
    QTest::newRow("no rows") << 5 << 0 << QList<double>{};
    QTest::newRow("only blanks") << 2 << 1 << QList<double>(2, std::numeric_limits<double>::quiet_NaN());
}

void AutoRangeTest::nothingToRange()
{
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(QList<double>, values);
    QVERIFY(!autoRange(gridOf(std::max(columns, 1), values), ImageExtent{columns, rows}));
}

void AutoRangeTest::wholeGrid()
{
    // A full grid, and an extent beyond it read as the grid: 90750 values.
    ImageGrid grid;
    for (int y = 0; y < gridHeight; ++y)
        for (int x = 0; x < gridWidth; ++x)
            grid.at(x, y) = (y * gridWidth + x) * 7 % 90750;  // each of 0..90749 once
    for (const ImageExtent extent : {ImageExtent{gridWidth, gridHeight}, ImageExtent{gridWidth + 5, gridHeight + 5}}) {
        const std::optional<RangeEnds> ends = autoRange(grid, extent);
        QVERIFY(ends);
        QCOMPARE(ends->darkval, 453.0);     // floor(0.005 x 90749)
        QCOMPARE(ends->brightval, 90296.0);  // ceil(0.995 x 90749)
    }
}

void AutoRangeTest::barPositions_data()
{
    QTest::addColumn<double>("darkval");
    QTest::addColumn<double>("brightval");
    QTest::addColumn<int>("darkest");
    QTest::addColumn<int>("brightest");
    QTest::newRow("inside the scale") << 983.0 << 30000.0 << 15 << 458;
    QTest::newRow("halves to even") << 65.535 * 2.5 << 65.535 * 3.5 << 2 << 4;
    QTest::newRow("one bar position") << 1000.0 << 1010.0 << 15 << 16;
    QTest::newRow("below zero: Darkest at 0") << -500.0 << 20000.0 << 0 << 305;
    QTest::newRow("above full scale: Brightest at 1000") << 1000.0 << 90000.0 << 15 << 1000;
    QTest::newRow("both below zero") << -9.0 << -2.0 << 0 << 1;
    QTest::newRow("both above full scale") << 70000.0 << 80000.0 << 999 << 1000;
}

void AutoRangeTest::barPositions()
{
    QFETCH(double, darkval);
    QFETCH(double, brightval);
    const RangeBarPositions bars = rangeBarPositionsFor({darkval, brightval});
    QTEST(bars.darkest, "darkest");
    QTEST(bars.brightest, "brightest");
}

QTEST_APPLESS_MAIN(AutoRangeTest)
#include "tst_autorange.moc"
