// The arithmetic behind the readout, click-set and the zoom dialog's scale.
#include "core/imagegrid.h"
#include "range/clickset.h"
#include "pointer/readout.h"
#include "zoom/magnification.h"

#include <QTest>

#include <cmath>
#include <limits>

using namespace crescent;

// Checks small pure functions table by table. Qt Test runs each slot ending in _data first, then
// calls the slot of the same name once for each row, so the column names and types given in the
// one must match the QFETCH lines of the other.
class ClickSetTest : public QObject {
    Q_OBJECT
private slots:
    void brightEnd_data();
    void brightEnd();
    void darkEnd_data();
    void darkEnd();
    void scrollPosition_data();
    void scrollPosition();
    void cellUnderPointer_data();
    void cellUnderPointer();
    void rangeMessageLines();
    void magnificationScale_data();
    void magnificationScale();
};

void ClickSetTest::brightEnd_data()
{
    QTest::addColumn<double>("clickval");
    QTest::addColumn<double>("darkval");
    QTest::addColumn<double>("expected");
    QTest::newRow("above dark") << 30000.0 << 0.0 << 30000.0;
    // The bright end must lie at least 1 above the dark end, so a click at or below dark gives 500
    // + 1.
    QTest::newRow("at dark") << 500.0 << 500.0 << 501.0;
    QTest::newRow("below dark") << 10.0 << 500.0 << 501.0;
    QTest::newRow("above full scale") << 70000.0 << 0.0 << 65535.0;
    // Here the two rules meet: 1 above dark would be 65536, but the limit at full scale wins and
    // both ends become 65535.
    QTest::newRow("dark just below full scale") << 0.0 << 65535.0 << 65535.0;
    // A FITS frame's value in grid units keeps its fraction.
    QTest::newRow("a fraction above dark") << 0.4125 << 0.1 << 0.4125;
    // The gap stays a whole 1 for fractions too: 0.1 gives 1.1, not the next whole number.
    QTest::newRow("a fraction at dark") << 0.1 << 0.1 << 1.1;
}

void ClickSetTest::brightEnd()
{
    QFETCH(double, clickval);
    QFETCH(double, darkval);
    QFETCH(double, expected);
    QCOMPARE(brightEndFor(clickval, darkval), expected);
}

void ClickSetTest::darkEnd_data()
{
    QTest::addColumn<double>("clickval");
    QTest::addColumn<double>("brightval");
    QTest::addColumn<double>("expected");
    QTest::newRow("below bright") << 1200.0 << 65535.0 << 1200.0;
    QTest::newRow("at bright") << 40000.0 << 40000.0 << 39999.0;
    QTest::newRow("above bright") << 50000.0 << 40000.0 << 39999.0;
    QTest::newRow("negative") << -20.0 << 65535.0 << 0.0;
    // One below the bright end would be -0.5; the floor at 0 applies after the gap.
    QTest::newRow("bright below 1") << 5.0 << 0.5 << 0.0;
    QTest::newRow("a fraction below bright") << 0.3 << 0.9 << 0.3;
}

void ClickSetTest::darkEnd()
{
    QFETCH(double, clickval);
    QFETCH(double, brightval);
    QFETCH(double, expected);
    QCOMPARE(darkEndFor(clickval, brightval), expected);
}

void ClickSetTest::scrollPosition_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("position");
    // A position is a thousandth of full scale, 65.535 grid values: 30000 / 65.535 is 457.77,
    // which rounds to 458.
    QTest::newRow("30000") << 30000.0 << 458;
    QTest::newRow("full scale") << 65535.0 << 1000;
    QTest::newRow("zero") << 0.0 << 0;
    QTest::newRow("one") << 1.0 << 0;
    // 0.5 and 1.5 thousandths of full scale: halves go to the even neighbour.
    QTest::newRow("half to 0") << 32.7675 << 0;
    QTest::newRow("half to 2") << 98.3025 << 2;
}

void ClickSetTest::scrollPosition()
{
    QFETCH(double, value);
    QFETCH(int, position);
    QCOMPARE(scrollPositionFor(value), position);
}

void ClickSetTest::cellUnderPointer_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<bool>("inside");
    QTest::addColumn<int>("cellX");
    QTest::addColumn<int>("cellY");
    QTest::newRow("whole position") << 10.0 << 20.0 << true << 10 << 20;
    QTest::newRow("half to even below") << 10.5 << 20.0 << true << 10 << 20;
    // Both coordinates round halves to even, 11.5 up to 12 and 0.5 down to 0.
    QTest::newRow("half to even above") << 11.5 << 0.5 << true << 12 << 0;
    QTest::newRow("top-left corner") << 0.0 << 0.0 << true << 0 << 0;
    QTest::newRow("bottom-right corner") << double(lastColumn) << double(lastRow) << true << lastColumn << lastRow;
    QTest::newRow("near the last column") << lastColumn - 0.4 << lastRow - 0.4 << true << lastColumn << lastRow;
    QTest::newRow("below the last row") << 100.0 << double(gridHeight) << false << 0 << 0;
    // Rounded first, this position would fall back onto the last column. The row holds cellUnder
    // to testing the raw position against the grid's edges before it rounds; -0.01 and -0.5 below
    // do the same at the left and top.
    QTest::newRow("just past the last column") << lastColumn + 0.01 << 3.0 << false << 0 << 0;
    QTest::newRow("left of the grid") << -0.01 << 3.0 << false << 0 << 0;
    QTest::newRow("above the grid") << 3.0 << -0.5 << false << 0 << 0;
    // NaN must give no cell. It fails every ordered comparison, so a test written as "outside if
    // below or above" would let it through.
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << 3.0 << false << 0 << 0;
}

void ClickSetTest::cellUnderPointer()
{
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(bool, inside);
    const auto cell = cellUnder(x, y);
    QCOMPARE(cell.has_value(), inside);
    // The cell columns of the outside rows are fillers; there is no cell to read for them.
    if (inside) {
        QFETCH(int, cellX);
        QFETCH(int, cellY);
        QCOMPARE(cell->x, cellX);
        QCOMPARE(cell->y, cellY);
    }
}

void ClickSetTest::rangeMessageLines()
{
    QCOMPARE(brightMessageLine(65535), std::string("All pixels with value 65535 or more are as bright as can be."));
    QCOMPARE(darkMessageLine(0), std::string("All pixels with value 0 or less are as dark as can be."));
    // Int takes the largest integer not above the value.
    QCOMPARE(brightMessageLine(30015.03), std::string("All pixels with value 30015 or more are as bright as can be."));
    // Cut down rather than rounded: 1965.99 would otherwise read 1966.
    QCOMPARE(darkMessageLine(1965.99), std::string("All pixels with value 1965 or less are as dark as can be."));
    // A frame mapped onto the grid says its own value, to the digits its pixels hold.
    const ValueUnits units{-2.5, 10 / 65535.0, 7};
    // A quarter of full scale is 2.5 in the frame's units, which the offset of -2.5 brings to 0.
    QCOMPARE(brightMessageLine(65535 * 0.25, units),
             std::string("All pixels with value 0 or more are as bright as can be."));
    // One grid step is 10 / 65535 = 0.00015259, so the value is -2.49984741, shown to 7 digits.
    QCOMPARE(darkMessageLine(1, units), std::string("All pixels with value -2.499847 or less are as dark as can be."));
}

void ClickSetTest::magnificationScale_data()
{
    QTest::addColumn<float>("magnification");
    QTest::addColumn<float>("clamped");
    QTest::addColumn<int>("zoomlevel");
    QTest::newRow("1") << 1.0f << 1.0f << 10;
    QTest::newRow("1.1") << 1.1f << 1.1f << 11;
    QTest::newRow("2.5") << 2.5f << 2.5f << 25;
    QTest::newRow("10") << 10.0f << 10.0f << 100;
    QTest::newRow("below 1") << 0.25f << 1.0f << 10;
    QTest::newRow("above 10") << 55.0f << 10.0f << 100;
    // NaN is held at the lowest magnification, so the conversion to a whole zoom level gets a
    // number.
    QTest::newRow("NaN") << std::numeric_limits<float>::quiet_NaN() << 1.0f << 10;
}

void ClickSetTest::magnificationScale()
{
    QFETCH(float, magnification);
    QFETCH(float, clamped);
    QFETCH(int, zoomlevel);
    const float held = clampMagnification(magnification);
    QCOMPARE(held, clamped);
    QCOMPARE(zoomlevelFor(held), zoomlevel);
    // The way back from the level must give the held value again. Levels are tenths, so 2.5 goes
    // to 25 and returns as 2.5; a row with a finer magnification such as 2.55 could not pass.
    QCOMPARE(magnificationAt(zoomlevel), held);
}

QTEST_APPLESS_MAIN(ClickSetTest)
#include "tst_clickset.moc"
