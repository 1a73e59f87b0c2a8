// The filters of the registry on small patterns: values, rounding, borders, the cells a
// row writes, and the row-at-a-time path against the plain formula per cell.
#include "filters/kernels.h"

#include <QTest>

#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

using namespace crescent;

namespace {

using Block = std::array<std::array<double, 3>, 3>;  // [row][column], top-left first

// Holds one source grid and one result grid, so each test works on its own pair. Both grids live
// on the heap because they are large for a test function's stack frame. The tests that set a
// single cell or a 3 x 3 block count on the remaining source cells starting at 0.
struct Run {
    std::unique_ptr<ImageGrid> imgdata = std::make_unique<ImageGrid>();
    std::unique_ptr<FilterGrid> filtdata = std::make_unique<FilterGrid>();

    void filter(FilterMode mode)
    {
        // filterRow works on one row per call, and this loop hands it the rows from firstFilterRow
        // to lastFilterRow in turn. A failing QVERIFY returns from this method alone: the failure
        // is recorded, but the calling test goes on to its own comparisons.
        for (int y = firstFilterRow; y <= lastFilterRow; ++y)
            QVERIFY(filterRow(mode, *imgdata, *filtdata, y));
    }
    void place(int cx, int cy, const Block& block)
    {
        // The block's indices run from 0 to 2 and the offsets from -1 to 1, hence the + 1. With
        // the centre at (200, 120), block[0][2] lands at (201, 119). The centre must lie at least
        // one cell inside the grid, as all nine cells are written.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                imgdata->at(cx + dx, cy + dy) = block[dy + 1][dx + 1];
    }
};

// The copy into std::string supplies the terminating null that newRow and the %s formats need;
// control is read elsewhere through data() and size().
std::string nameOf(const Filter& filter) { return std::string(filter.control); }

// A block around a cell and the whole number the cell stores.
struct BlockCase {
    const char* what;
    Block block;
    int stored;
};

struct Landmarks {
    Block ninetyAlone;  // the stored cells around a single 90 on zero
    std::vector<BlockCase> blocks;
};

// Every registered filter has its entry, worked out by hand from its weights and divisor.
// "term order": the first term 2^56, where doubles lie 16 apart, then 8 (a half step, lost
// to the even neighbour) and 16, the last term taking 2^56 away again: 16 is left only when
// the terms are added in their stated order.
const std::map<std::string_view, Landmarks>& landmarks()
{
    constexpr double big = 0x1p56;
    static const std::map<std::string_view, Landmarks> marks = {
        {"Average", {Block{{{10, 10, 10}, {10, 10, 10}, {10, 10, 10}}},
                     {{"10/9", Block{{{1, 1, 1}, {1, 2, 1}, {1, 1, 1}}}, 1}, {"14/9", Block{{{1, 2, 1}, {2, 2, 2}, {1, 1, 2}}}, 2},
                     {"term order", Block{{{big, 8, 16}, {0, 0, 0}, {0, 0, -big}}}, 2}}}},
        {"Blur", {Block{{{0, 18, 0}, {18, 18, 18}, {0, 18, 0}}},
                  {{"7/5", Block{{{0, 1, 0}, {1, 3, 1}, {0, 1, 0}}}, 1},
                   {"8/5", Block{{{0, 1, 0}, {2, 2, 2}, {0, 1, 0}}}, 2},
                   {"12.5 to 12", Block{{{0, 12.5, 0}, {12.5, 12.5, 12.5}, {0, 12.5, 0}}}, 12},
                   {"13.5 to 14", Block{{{0, 13.5, 0}, {13.5, 13.5, 13.5}, {0, 13.5, 0}}}, 14},
                   {"term order", Block{{{0, big, 0}, {8, 16, 0}, {0, -big, 0}}}, 3}}}},
        {"Crispen", {Block{{{0, -90, 0}, {-90, 450, -90}, {0, -90, 0}}},
                     {{"2.5 to 2", Block{{{0, 0, 0}, {0, 0.5, 0}, {0, 0, 0}}}, 2},
                      {"term order", Block{{{0, -big, 0}, {-8, 0, -16}, {0, big, 0}}}, 16}}}},
        {"Sharpen", {Block{{{-90, -90, -90}, {-90, 810, -90}, {-90, -90, -90}}},
                     {{"4.5 to 4", Block{{{0, 0, 0}, {0, 0.5, 0}, {0, 0, 0}}}, 4},
                      {"term order", Block{{{-big, 0, -16}, {-8, 0, 0}, {0, big, 0}}}, 16}}}},
    };
    return marks;
}

void addFilterRows()
{
    // The calling _data method must have added its one FilterMode column first, since each row
    // here streams exactly one value.
    for (const Filter& filter : filterRegistry)
        QTest::newRow(nameOf(filter).c_str()) << filter.mode;
}

// Values no image file gives but a grid may hold: halves, the int32 limits, the edge of
// exact rounding by adding 2^52, infinities, NaN.
const std::vector<double>& awkwardValues()
{
    // 0.49999999999999994 is the largest double below one half: adding 0.5 and taking the floor
    // would wrongly give 1. At the limits, 2147483647.4 still rounds into range while 2147483647.5
    // rounds to 2147483648 and has to saturate. 0x1p52 - 0.5 is still an exact half, whereas
    // doubles from 2^52 upward have no fraction left.
    static const std::vector<double> values = {
        0.5, 1.5, 2.5, -0.5, -1.5, -2.5, -0.0, 0x1p-1074, 0.49999999999999994,
        2147483646.5, 2147483647.0, 2147483647.4, 2147483647.5, 2147483648.0,
        -2147483648.0, -2147483648.4, -2147483648.5, -2147483649.0,
        0x1p52 - 0.5, 0x1p52 + 1, -0x1p52 - 1, 1e300, -1e300,
        std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN()};
    return values;
}

// Images the row-at-a-time path is held to the plain formula on.
enum class Fixture { Ramp, HalvesAndFractions, Awkward };

// Border cells are filled as well, because the outermost filtered cells read them as neighbours.
void fill(ImageGrid& imgdata, Fixture fixture)
{
    const std::vector<double>& awkward = awkwardValues();
    for (int y = 0; y <= lastRow; ++y)
        for (int x = 0; x <= lastColumn; ++x) {
            const int i = y * gridWidth + x;
            switch (fixture) {
            // The remainder keeps the ramp's whole numbers within 0 to 65535.
            case Fixture::Ramp: imgdata.at(x, y) = (x * 97 + y * 211) % 65536; break;
            // The periods 7 and 13 share no factor, so the pattern repeats after 91 cells. Values
            // run from -1 to 3.2; cell 15, for example, gets 1 * 0.5 - 1 + 2 * 0.1 = -0.3.
            case Fixture::HalvesAndFractions: imgdata.at(x, y) = (i % 7) * 0.5 - 1 + (i % 13) * 0.1; break;
            // Steps of 7 through the 26 values visit every one of them in 26 neighbouring cells,
            // since 7 and 26 share no factor. Cell (0, 0) takes entry 0 and cell (1, 0) entry 7.
            // Adding y shifts the sequence from row to row, which varies the neighbourhoods.
            case Fixture::Awkward: imgdata.at(x, y) = awkward[static_cast<std::size_t>(i * 7 + y) % awkward.size()]; break;
            }
        }
}

}  // namespace

class TestKernels : public QObject {
    Q_OBJECT
private slots:
    // The design's four filters: their modes, boxes and captions.
    void registryNamesTheFilters_data()
    {
        QTest::addColumn<FilterMode>("filtmode");
        QTest::addColumn<QString>("control");
        QTest::newRow("average") << FilterMode::Average << "Average";
        QTest::newRow("blur") << FilterMode::Blur << "Blur";
        QTest::newRow("crispen") << FilterMode::Crispen << "Crispen";
        QTest::newRow("sharpen") << FilterMode::Sharpen << "Sharpen";
    }
    void registryNamesTheFilters()
    {
        QFETCH(FilterMode, filtmode);
        QFETCH(QString, control);
        const Filter* filter = filterOf(filtmode);
        QVERIFY(filter);
        QCOMPARE(filter->mode, filtmode);
        QCOMPARE(QString::fromUtf8(filter->control.data(), filter->control.size()), control);
        QCOMPARE(QString::fromUtf8(filter->caption.data(), filter->caption.size()), control);
    }

    // The check box of row k chooses mode k + 1, and no mode has two rows.
    void rowsAreInModeOrder()
    {
        QVERIFY(filterOf(FilterMode::None) == nullptr);
        for (std::size_t k = 0; k < filterRegistry.size(); ++k) {
            QCOMPARE(static_cast<std::size_t>(filterRegistry[k].mode), k + 1);
            // Comparing addresses shows that the lookup returns this very entry. With a duplicated
            // mode, one of the two entries could not be the one found.
            QVERIFY(filterOf(filterRegistry[k].mode) == &filterRegistry[k]);
        }
        Run run;
        // With no filter to apply, filterRow reports false instead of filling the row.
        QVERIFY(!filterRow(FilterMode::None, *run.imgdata, *run.filtdata, 1));
    }

    // Each weight read back through a single cell of 90 on a zero background: the 3 x 3
    // block of stored cells around it, before the drawing step clamps them.
    void singleCellOfNinety_data()
    {
        QTest::addColumn<FilterMode>("filtmode");
        QTest::addColumn<Block>("expected");
        for (const Filter& filter : filterRegistry) {
            const auto marks = landmarks().find(filter.control);
            if (marks == landmarks().end())
                QTest::addRow("%s: no landmarks", nameOf(filter).c_str()) << filter.mode << Block{};
            else
                QTest::addRow("%s", nameOf(filter).c_str()) << filter.mode << marks->second.ninetyAlone;
        }
    }
    void singleCellOfNinety()
    {
        QFETCH(FilterMode, filtmode);
        QFETCH(Block, expected);
        QVERIFY2(landmarks().contains(filterOf(filtmode)->control), "a registered filter without landmarks in this test");
        Run run;
        run.imgdata->at(100, 50) = 90;
        const ImageGrid before = *run.imgdata;
        run.filter(filtmode);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                QCOMPARE(run.filtdata->at(100 + dx, 50 + dy), expected[dy + 1][dx + 1]);
        // Outside the 3 x 3 block nothing is touched by the single bright cell.
        QCOMPARE(run.filtdata->at(102, 50), 0);
        QCOMPARE(run.filtdata->at(100, 52), 0);
        QVERIFY(*run.imgdata == before);
    }

    void cellFromItsBlock_data()
    {
        QTest::addColumn<FilterMode>("filtmode");
        QTest::addColumn<Block>("block");
        QTest::addColumn<int>("expected");
        for (const Filter& filter : filterRegistry) {
            const auto marks = landmarks().find(filter.control);
            if (marks == landmarks().end() || marks->second.blocks.empty()) {
                QTest::addRow("%s: no landmarks", nameOf(filter).c_str()) << filter.mode << Block{} << -1;
                continue;
            }
            for (const BlockCase& block : marks->second.blocks)
                QTest::addRow("%s %s", nameOf(filter).c_str(), block.what) << filter.mode << block.block << block.stored;
        }
    }
    void cellFromItsBlock()
    {
        QFETCH(FilterMode, filtmode);
        QFETCH(Block, block);
        QFETCH(int, expected);
        QVERIFY2(expected >= 0, "a registered filter without block landmarks in this test");
        Run run;
        run.place(200, 120, block);
        run.filter(filtmode);
        QCOMPARE(run.filtdata->at(200, 120), expected);
    }

    void uniformImageIsKept_data()
    {
        QTest::addColumn<FilterMode>("filtmode");
        QTest::addColumn<double>("value");
        // Each filter's weights add up to one (9 / 9, 5 / 5, 5 - 4 and 9 - 8), so an even area
        // keeps its value. The values are whole, which makes the later cast to int exact.
        for (double value : {0.0, 1.0, 1234.0, 65535.0})
            for (const Filter& filter : filterRegistry)
                QTest::addRow("%s %g", nameOf(filter).c_str(), value) << filter.mode << value;
    }
    void uniformImageIsKept()
    {
        QFETCH(FilterMode, filtmode);
        QFETCH(double, value);
        Run run;
        // The border has to hold the value too; with zeros there, the outermost filtered cells
        // would differ from it.
        run.imgdata->fill(value);
        run.filter(filtmode);
        for (int y = firstFilterRow; y <= lastFilterRow; ++y)
            for (int x = firstFilterColumn; x <= lastFilterColumn; ++x)
                if (run.filtdata->at(x, y) != static_cast<int>(value))
                    QFAIL(qPrintable(QStringLiteral("cell %1,%2 is %3").arg(x).arg(y).arg(run.filtdata->at(x, y))));
    }

    void sharpenedFullScaleComputesNineTimes()
    {
        Run run;
        run.imgdata->at(10, 10) = 65535;
        run.filter(FilterMode::Sharpen);
        // The result grid keeps 589815, far above the largest pixel value, because filtering
        // itself does not clamp.
        QCOMPARE(run.filtdata->at(10, 10), 9 * 65535);  // the drawing step clamps it to 65535
    }

    void absurdValuesSaturate_data()
    {
        QTest::addColumn<FilterMode>("filtmode");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("expected");
        constexpr double huge = std::numeric_limits<double>::max();
        constexpr int top = std::numeric_limits<int>::max();
        constexpr int bottom = std::numeric_limits<int>::min();
        QTest::newRow("average huge") << FilterMode::Average << huge << top;
        QTest::newRow("blur huge") << FilterMode::Blur << huge << top;
        QTest::newRow("average minus huge") << FilterMode::Average << -huge << bottom;
        // Here 5e12 - 4e12 stays finite in a double but lies far above 2147483647, so the
        // conversion to an integer is what saturates.
        QTest::newRow("crispen 1e12") << FilterMode::Crispen << 1e12 << top;
        // The first terms overflow to minus infinity, the centre's nine times to plus
        // infinity: the undefined sum is stored as 0.
        QTest::newRow("sharpen huge") << FilterMode::Sharpen << huge << 0;
    }
    void absurdValuesSaturate()
    {
        QFETCH(FilterMode, filtmode);
        QFETCH(double, value);
        QFETCH(int, expected);
        Run run;
        run.place(50, 50, Block{{{value, value, value}, {value, value, value}, {value, value, value}}});
        run.imgdata->at(50, 50) = value;
        run.filter(filtmode);
        QCOMPARE(run.filtdata->at(50, 50), expected);
    }

    void bordersAreNeverWritten_data()
    {
        QTest::addColumn<FilterMode>("filtmode");
        addFilterRows();
    }
    void bordersAreNeverWritten()
    {
        QFETCH(FilterMode, filtmode);
        Run run;
        for (int y = 0; y <= lastRow; ++y)
            for (int x = 0; x <= lastColumn; ++x)
                run.imgdata->at(x, y) = (x * 7 + y * 13) % 500;
        // A marker value is needed because a border cell wrongly written with 0 would look the
        // same in a zeroed grid.
        run.filtdata->fill(-7);
        run.filter(filtmode);
        for (int x = 0; x <= lastColumn; ++x) {
            QCOMPARE(run.filtdata->at(x, 0), -7);
            QCOMPARE(run.filtdata->at(x, lastRow), -7);
        }
        for (int y = 0; y <= lastRow; ++y) {
            QCOMPARE(run.filtdata->at(0, y), -7);
            QCOMPARE(run.filtdata->at(lastColumn, y), -7);
        }
        // The edge cells use the unfiltered border as neighbours (average of a ramp).
        Block corner{};
        // The source cells (0, 0) to (2, 2) are copied into an otherwise empty grid, and cell (1,
        // 1) must come out the same. All four filters give 20 there. If the border counted as 0,
        // average would see 20 + 27 + 33 + 40 = 120 and give 13.
        for (int dy = 0; dy < 3; ++dy)
            for (int dx = 0; dx < 3; ++dx)
                corner[dy][dx] = run.imgdata->at(dx, dy);
        Run single;
        single.place(1, 1, corner);
        single.filter(filtmode);
        QCOMPARE(run.filtdata->at(1, 1), single.filtdata->at(1, 1));
    }

    void rowWritesItsInteriorCellsOnly_data()
    {
        QTest::addColumn<FilterMode>("filtmode");
        addFilterRows();
    }
    void rowWritesItsInteriorCellsOnly()
    {
        QFETCH(FilterMode, filtmode);
        // With 0 and 90 as the source values, results lie between -90 and 810, so this marker
        // cannot be mistaken for a filtered cell.
        constexpr std::int32_t untouched = std::numeric_limits<std::int32_t>::min() + 7;
        // The first and last filtered rows are where a write outside the row would reach the
        // border; 120 stands for the rows between.
        for (int ypos : {firstFilterRow, 120, lastFilterRow}) {
            Run run;
            run.imgdata->at(30, ypos) = 90;
            run.filtdata->fill(untouched);
            QVERIFY(filterRow(filtmode, *run.imgdata, *run.filtdata, ypos));
            for (int y = 0; y <= lastRow; ++y)
                for (int x = 0; x <= lastColumn; ++x) {
                    const bool written = y == ypos && x >= firstFilterColumn && x <= lastFilterColumn;
                    // Both sides are truth values, so this catches a missing write as well as a
                    // stray one. On a mismatch the cell's actual state is the opposite of the
                    // expected one, hence !written in the message.
                    if ((run.filtdata->at(x, y) != untouched) != written)
                        QFAIL(qPrintable(QStringLiteral("row %1: cell %2,%3 written: %4").arg(ypos).arg(x).arg(y).arg(!written)));
                }
        }
    }

    // Each filter's row-at-a-time path gives every cell as the formula and the rounding
    // applied to that one cell do.
    void rowMatchesPlainCells_data()
    {
        QTest::addColumn<FilterMode>("filtmode");
        QTest::addColumn<Fixture>("fixture");
        for (const Filter& filter : filterRegistry)
            for (auto [name, fixture] : {std::pair{"ramp", Fixture::Ramp}, {"halves and fractions", Fixture::HalvesAndFractions}, {"awkward values", Fixture::Awkward}})
                QTest::addRow("%s, %s", nameOf(filter).c_str(), name) << filter.mode << fixture;
    }
    void rowMatchesPlainCells()
    {
        QFETCH(FilterMode, filtmode);
        QFETCH(Fixture, fixture);
        Run run;
        fill(*run.imgdata, fixture);
        run.filter(filtmode);
        for (int y = firstFilterRow; y <= lastFilterRow; ++y)
            for (int x = firstFilterColumn; x <= lastFilterColumn; ++x)
                if (run.filtdata->at(x, y) != filterCell(*filterOf(filtmode), *run.imgdata, x, y))
                    QFAIL(qPrintable(QStringLiteral("cell %1,%2: %3, plainly %4").arg(x).arg(y).arg(run.filtdata->at(x, y)).arg(filterCell(*filterOf(filtmode), *run.imgdata, x, y))));
    }

    // A run rounds each value as toInt32 does, in either lane of a pair and in the tail.
    void runRoundsAsEachValue()
    {
        const std::vector<double>& values = awkwardValues();
        for (double value : values)
            for (std::size_t at = 0; at < 3; ++at) {
                // Three values make one pair and one left over: positions 0 and 1 are the lanes,
                // position 2 the tail. The fillers round to 2, 2 and 4, and they are checked too,
                // so a value that saturates in one lane must not disturb its neighbour.
                std::array<double, 3> run{1.5, 2.5, 3.5};
                run[at] = value;
                std::array<std::int32_t, 3> out{};
                toInt32Run(run.data(), run.size(), out.data());
                for (std::size_t k = 0; k < run.size(); ++k)
                    if (out[k] != toInt32(run[k]))
                        QFAIL(qPrintable(QStringLiteral("%1 at %2 gives %3, toInt32 %4").arg(run[k]).arg(k).arg(out[k]).arg(toInt32(run[k]))));
            }
    }

    void twoFiltersCompose()
    {
        Run first;
        first.imgdata->at(100, 100) = 900;
        first.filter(FilterMode::Blur);
        Run second;
        // The blurred integers become the second filter's source, border cells included. 900 / 5 =
        // 180 is whole, so the first rounding loses nothing.
        for (int y = 0; y <= lastRow; ++y)
            for (int x = 0; x <= lastColumn; ++x)
                second.imgdata->at(x, y) = first.filtdata->at(x, y);
        second.filter(FilterMode::Sharpen);
        // Blur: 180 at the cell and its edge neighbours. Sharpen of that at the cell:
        // 9 * 180 - 4 * 180.
        QCOMPARE(second.filtdata->at(100, 100), 900);
        // At the edge neighbour (101, 100): 9 * 180 less the three blurred 180s beside it,
        // (100, 99), (100, 100) and (100, 101); its other neighbours blurred to 0.
        QCOMPARE(second.filtdata->at(101, 100), 1080);
    }
};

// The tests need no application object or event loop. The moc output is included below because the
// Q_OBJECT class is defined in a source file.
QTEST_APPLESS_MAIN(TestKernels)
#include "tst_kernels.moc"
