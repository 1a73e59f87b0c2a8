// The zscale range against astropy's ZScaleInterval() (astropy 5.2.1, its defaults), run
// on the same frames as numpy arrays in the grid's order, top row first.
#include "range/zscale.h"

#include <QTest>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>

using namespace crescent;

namespace {

constexpr double outside = 1e9;  // what the cells beyond the extent hold: never sampled
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

// The frames' pseudo-random numbers, one generator written the same way for astropy's run.
class Random {
public:
    // The seed is the whole state, so equal seeds give equal sequences and a frame can be built
    // again number for number.
    explicit Random(std::uint64_t seed) : state_(seed) {}
    double uniform()
    {
        // The product and sum wrap modulo 2^64, as unsigned arithmetic does, and the sequence
        // depends on that wrap.
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        // The shift keeps the top 53 bits, which a double holds exactly, so the division loses
        // nothing and the result lies in 0 up to but not including 1.
        return static_cast<double>(state_ >> 11) / 9007199254740992.0;  // / 2^53
    }
    // Mean 0, deviation 1, near enough normal for a sky.
    double gauss() { return (uniform() + uniform() + uniform() + uniform() - 2.0) * std::sqrt(3.0); }

private:
    std::uint64_t state_;
};

struct Frame {
    ImageGrid grid;
    ImageExtent extent;
};

// Calls value exactly once per cell of the extent. The callables carrying a generator change with
// each call, so the order of calls decides which number lands in which cell.
Frame frameOf(int columns, int rows, const std::function<double(int, int)>& value)
{
    Frame frame;
    // Filled first, so that a sample taken beyond the extent would meet 1e9 and show in the
    // limits.
    frame.grid.fill(outside);
    frame.extent = {columns, rows};
    // Rows outside, columns inside: swapping the loops would deal the random numbers to other
    // cells, and the stored limits would no longer belong to the frames.
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x)
            frame.grid.at(x, y) = value(x, y);
    return frame;
}

// Sums a round Gaussian per star, drawing no random numbers. Two columns from the star at (200,
// 120) its share is 5000 * exp(-4 / 8), about 3033.
double starlight(int x, int y)
{
    struct Star {
        double x, y, peak, sigma;
    };
    // The star at (300, 200) is centred just past the 300 x 200 window, whose last cell is (299,
    // 199); there it still adds about 30000.
    constexpr Star stars[] = {{50, 40, 20000, 1.5}, {200, 120, 5000, 2.0}, {300, 200, 60000, 1.2}, {120, 180, 800, 3.0}};
    double light = 0;
    for (const Star& star : stars)
        light += star.peak
                 * std::exp(-((x - star.x) * (x - star.x) + (y - star.y) * (y - star.y)) / (2 * star.sigma * star.sigma));
    return light;
}

std::function<double(int, int)> skyWithStars(std::uint64_t seed)
{
    // The generator lives inside the returned function, so each call of skyWithStars starts its
    // sequence afresh. The noise stays within about 17.3 of 1000, as gauss() cannot pass 2 *
    // sqrt(3).
    return [random = Random(seed)](int x, int y) mutable { return 1000 + 5 * random.gauss() + starlight(x, y); };
}

// Cells missing from the map read as NaN, so the listed ones are the frame's only finite values
// within its extent.
std::function<double(int, int)> cellsAt(std::map<std::pair<int, int>, double> cells)
{
    return [cells](int x, int y) {
        const auto cell = cells.find({x, y});
        return cell == cells.end() ? notANumber : cell->second;
    };
}

// The table holds makers rather than grids: a frame is built when its entry is called, with a new
// generator each time. The keys are the names the rows of agreesWithAstropy_data give.
const std::map<QString, std::function<Frame()>>& frames()
{
    static const std::map<QString, std::function<Frame()>> table{
        {"flat", [] { return frameOf(200, 100, [](int, int) { return 1234.5; }); }},
        {"ramp", [] { return frameOf(gridWidth, gridHeight, [](int x, int y) { return x + double(gridWidth) * y; }); }},
        {"noise and stars", [] { return frameOf(gridWidth, gridHeight, skyWithStars(1)); }},
        {"hot pixel",
         [] {
             // At a sampled place (45540, the stride being 90), far above the sky.
             return frameOf(gridWidth, gridHeight, [random = Random(2)](int x, int y) mutable {
                 // The hot cell draws no numbers, so the cell after it gets the four it would have
                 // used.
                 return x == 165 && y == 121 ? 1e6 : 5 * random.gauss();
             });
         }},
        {"one finite cell", [] { return frameOf(10, 10, cellsAt({{{4, 6}, 7.0}})); }},
        {"three finite cells", [] { return frameOf(10, 10, cellsAt({{{2, 1}, 5.0}, {{7, 4}, -2.0}, {{0, 9}, 40.0}})); }},
        {"seven finite cells",
         [] {
             return frameOf(10, 10, cellsAt({{{1, 0}, 30.0}, {{4, 2}, 10.0}, {{9, 3}, 40.0}, {{0, 5}, 10.0},
                                             {{5, 6}, 50.0}, {{3, 8}, 90.0}, {{8, 9}, 20.0}}));
         }},
        {"NaNs and infinities",
         [] {
             // The sky is drawn before the place is tested, so replaced cells use up their numbers
             // too and the rest keep theirs.
             return frameOf(gridWidth, gridHeight, [sky = skyWithStars(3)](int x, int y) mutable {
                 const double value = sky(x, y);
                 const int place = x + gridWidth * y;
                 // The order of the tests settles shared multiples: place 0 and place 77 are NaN,
                 // place 143 (11 * 13) is plus infinity.
                 if (place % 7 == 0)
                     return notANumber;
                 if (place % 11 == 0)
                     return infinity;
                 return place % 13 == 0 ? -infinity : value;
             });
         }},
        {"small noise", [] { return frameOf(20, 20, [random = Random(4)](int, int) mutable { return 100 + 3 * random.gauss(); }); }},
        {"two levels",
         [] {
             return frameOf(gridWidth, gridHeight, [random = Random(5)](int x, int) mutable {
                 return (x < 150 ? 100 : 5000) + 10 * random.gauss();
             });
         }},
        {"heavy tail",
         [] { return frameOf(gridWidth, gridHeight, [random = Random(6)](int, int) mutable { return std::exp(12 * random.uniform()); }); }},
        {"dark tail",
         [] { return frameOf(30, 20, [random = Random(7)](int, int) mutable { return 1000 - std::exp(8 * random.uniform()); }); }},
        {"near the doubles' limits", [] { return frameOf(30, 20, [](int x, int y) { return (x + y) % 2 ? 1e308 : -1e308; }); }},
        {"window 300 x 200",
         [] {
             // The whole grid is filled before the extent shrinks, so the cells beyond the window
             // hold ordinary sky instead of 1e9, and the window's cells equal those of "noise and
             // stars".
             Frame frame = frameOf(gridWidth, gridHeight, skyWithStars(1));
             frame.extent = {300, 200};
             return frame;
         }},
    };
    return table;
}

}  // namespace

class ZscaleTest : public QObject {
    Q_OBJECT
private slots:
    void agreesWithAstropy_data();
    void agreesWithAstropy();
    void nothingToRange_data();
    void nothingToRange();
};

void ZscaleTest::agreesWithAstropy_data()
{
    QTest::addColumn<QString>("frame");
    QTest::addColumn<double>("low");  // astropy's limits
    QTest::addColumn<double>("high");
    // A flat frame: astropy's slope is a rounding error off 0; the range bars keep 1 apart.
    QTest::newRow("flat") << "flat" << 1234.5000000000016 << 1234.4999999999984;
    // Steeper than the contrast allows: the sample's lowest and highest, not the frame's.
    QTest::newRow("ramp") << "ramp" << 0.0 << 89910.0;
    QTest::newRow("noise and stars") << "noise and stars" << 985.7046076413487 << 1031.515624178556;
    // The sampled 1e6 must not stretch the range: the upper limit stays near 31.
    QTest::newRow("hot pixel") << "hot pixel" << -13.280330788352208 << 30.554154506957083;
    QTest::newRow("one finite cell") << "one finite cell" << 7.0 << 7.0;
    QTest::newRow("three finite cells") << "three finite cells" << -2.0 << 40.0;
    QTest::newRow("seven finite cells") << "seven finite cells" << 10.0 << 90.0;
    QTest::newRow("NaNs and infinities") << "NaNs and infinities" << 985.4649675752088 << 1029.089468591411;
    QTest::newRow("small noise") << "small noise" << 92.34474756082 << 108.58719231068922;
    QTest::newRow("two levels") << "two levels" << 72.79086669796182 << 5027.832200935671;
    QTest::newRow("heavy tail") << "heavy tail" << 1.0136367936342896 << 33636.1706705913;
    // Its low end is the fit's, not the sample's lowest.
    QTest::newRow("dark tail") << "dark tail" << 55.62606646069787 << 998.9808504145435;
    // Sums past the largest double: the line is lost and the sample's ends are the range.
    QTest::newRow("near the doubles' limits") << "near the doubles' limits" << -1e308 << 1e308;
    QTest::newRow("window 300 x 200") << "window 300 x 200" << 986.3023074319229 << 1032.396067964633;
}

void ZscaleTest::agreesWithAstropy()
{
    QFETCH(QString, frame);
    QFETCH(double, low);
    QFETCH(double, high);
    // An unknown name makes at() throw; the second pair of parentheses builds the frame.
    const Frame made = frames().at(frame)();
    const std::optional<RangeEnds> ends = zscaleRange(made.grid, made.extent);
    QVERIFY(ends);
    // Flat or single-valued frames are widened here: 7 .. 7 is compared as 7 .. 8.
    const double brightval = std::max(high, low + 1);
    // Each end scaled first: the width itself may pass the largest double.
    const double tolerance = 0.001 * brightval - 0.001 * low;
    // Each end may differ by a thousandth of the expected width: 0.08 for 10 .. 90.
    if (std::abs(ends->darkval - low) > tolerance || std::abs(ends->brightval - brightval) > tolerance)
        QFAIL(qPrintable(QStringLiteral("%1 .. %2, astropy's %3 .. %4")
                             .arg(ends->darkval, 0, 'g', 17)
                             .arg(ends->brightval, 0, 'g', 17)
                             .arg(low, 0, 'g', 17)
                             .arg(brightval, 0, 'g', 17)));
}

void ZscaleTest::nothingToRange_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<double>("value");
    // No cell is written, so the grid holds 1e9 throughout and a range could only come from beyond
    // the extent.
    QTest::newRow("empty extent") << 0 << 0 << 5.0;
    QTest::newRow("all NaN") << 30 << 20 << notANumber;
    QTest::newRow("all infinite") << 30 << 20 << -infinity;
}

void ZscaleTest::nothingToRange()
{
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(double, value);
    const Frame made = frameOf(columns, rows, [value](int, int) { return value; });
    QVERIFY(!zscaleRange(made.grid, made.extent));
}

QTEST_MAIN(ZscaleTest)
#include "tst_zscale.moc"
