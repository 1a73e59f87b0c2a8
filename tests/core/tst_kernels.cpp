// The four filters on small patterns: values, rounding, borders, and the per-cell report.
#include "filters/kernels.h"

#include <QTest>

#include <array>

#include <limits>
#include <memory>
#include <vector>

using namespace crescent;

namespace {

using Block = std::array<std::array<double, 3>, 3>;  // [row][column], top-left first

struct Run {
    std::unique_ptr<ImageGrid> imgdata = std::make_unique<ImageGrid>();
    std::unique_ptr<FilterGrid> filtdata = std::make_unique<FilterGrid>();

    void filter(RowFilter kernel)
    {
        auto ignore = [](int, int) {};
        for (int y = firstFilterRow; y <= lastFilterRow; ++y)
            kernel(*imgdata, *filtdata, y, ignore);
    }
    void place(int cx, int cy, const Block& block)
    {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                imgdata->at(cx + dx, cy + dy) = block[dy + 1][dx + 1];
    }
};

void addFilterRows()
{
    QTest::newRow("average") << FilterMode::Average;
    QTest::newRow("blur") << FilterMode::Blur;
    QTest::newRow("crispen") << FilterMode::Crispen;
    QTest::newRow("sharpen") << FilterMode::Sharpen;
}

}  // namespace

class TestKernels : public QObject {
    Q_OBJECT
private slots:
    void modesNameTheFilters()
    {
        QVERIFY(rowFilterFor(FilterMode::Average) == &averagefilt);
        QVERIFY(rowFilterFor(FilterMode::Blur) == &blurfilt);
        QVERIFY(rowFilterFor(FilterMode::Crispen) == &crispenfilt);
        QVERIFY(rowFilterFor(FilterMode::Sharpen) == &sharpenfilt);
        QVERIFY(rowFilterFor(FilterMode::None) == nullptr);
    }

    void singleCellOfNinety_data()
    {
        QTest::addColumn<FilterMode>("filtmode");
        QTest::addColumn<int>("centre");
        QTest::addColumn<int>("edge");      // the four edge neighbours
        QTest::addColumn<int>("diagonal");  // the four diagonal neighbours
        QTest::newRow("average") << FilterMode::Average << 10 << 10 << 10;
        QTest::newRow("blur") << FilterMode::Blur << 18 << 18 << 0;
        QTest::newRow("crispen") << FilterMode::Crispen << 450 << -90 << 0;
        QTest::newRow("sharpen") << FilterMode::Sharpen << 810 << -90 << -90;
    }
    void singleCellOfNinety()
    {
        QFETCH(FilterMode, filtmode);
        const RowFilter kernel = rowFilterFor(filtmode);
        QFETCH(int, centre);
        QFETCH(int, edge);
        QFETCH(int, diagonal);
        Run run;
        run.imgdata->at(100, 50) = 90;
        const ImageGrid before = *run.imgdata;
        run.filter(kernel);
        QCOMPARE(run.filtdata->at(100, 50), centre);
        for (auto [dx, dy] : {std::pair{0, -1}, {-1, 0}, {1, 0}, {0, 1}})
            QCOMPARE(run.filtdata->at(100 + dx, 50 + dy), edge);
        for (auto [dx, dy] : {std::pair{-1, -1}, {1, -1}, {-1, 1}, {1, 1}})
            QCOMPARE(run.filtdata->at(100 + dx, 50 + dy), diagonal);
        // Outside the 3 x 3 block nothing is touched by the single bright cell.
        QCOMPARE(run.filtdata->at(102, 50), 0);
        QCOMPARE(run.filtdata->at(100, 52), 0);
        QVERIFY(*run.imgdata == before);
    }

    void roundsHalvesToEven_data()
    {
        QTest::addColumn<FilterMode>("filtmode");
        QTest::addColumn<Block>("block");
        QTest::addColumn<int>("expected");
        QTest::newRow("average 10/9") << FilterMode::Average << Block{{{1, 1, 1}, {1, 2, 1}, {1, 1, 1}}} << 1;
        QTest::newRow("average 14/9") << FilterMode::Average << Block{{{1, 2, 1}, {2, 2, 2}, {1, 1, 2}}} << 2;
        QTest::newRow("blur 7/5") << FilterMode::Blur << Block{{{0, 1, 0}, {1, 3, 1}, {0, 1, 0}}} << 1;
        QTest::newRow("blur 8/5") << FilterMode::Blur << Block{{{0, 1, 0}, {2, 2, 2}, {0, 1, 0}}} << 2;
        QTest::newRow("blur 12.5 to 12") << FilterMode::Blur << Block{{{0, 12.5, 0}, {12.5, 12.5, 12.5}, {0, 12.5, 0}}} << 12;
        QTest::newRow("blur 13.5 to 14") << FilterMode::Blur << Block{{{0, 13.5, 0}, {13.5, 13.5, 13.5}, {0, 13.5, 0}}} << 14;
        QTest::newRow("crispen 2.5 to 2") << FilterMode::Crispen << Block{{{0, 0, 0}, {0, 0.5, 0}, {0, 0, 0}}} << 2;
        QTest::newRow("sharpen 4.5 to 4") << FilterMode::Sharpen << Block{{{0, 0, 0}, {0, 0.5, 0}, {0, 0, 0}}} << 4;
    }
    void roundsHalvesToEven()
    {
        QFETCH(FilterMode, filtmode);
        const RowFilter kernel = rowFilterFor(filtmode);
        QFETCH(Block, block);
        QFETCH(int, expected);
        Run run;
        run.place(200, 120, block);
        run.filter(kernel);
        QCOMPARE(run.filtdata->at(200, 120), expected);
    }

    void uniformImageIsKept_data()
    {
        QTest::addColumn<FilterMode>("filtmode");
        QTest::addColumn<double>("value");
        for (double value : {0.0, 1.0, 1234.0, 65535.0})
            for (auto [name, filtmode] : {std::pair{"average", FilterMode::Average}, {"blur", FilterMode::Blur}, {"crispen", FilterMode::Crispen}, {"sharpen", FilterMode::Sharpen}})
                QTest::addRow("%s %g", name, value) << filtmode << value;
    }
    void uniformImageIsKept()
    {
        QFETCH(FilterMode, filtmode);
        const RowFilter kernel = rowFilterFor(filtmode);
        QFETCH(double, value);
        Run run;
        run.imgdata->fill(value);
        run.filter(kernel);
        for (int y = firstFilterRow; y <= lastFilterRow; ++y)
            for (int x = firstFilterColumn; x <= lastFilterColumn; ++x)
                if (run.filtdata->at(x, y) != static_cast<int>(value))
                    QFAIL(qPrintable(QStringLiteral("cell %1,%2 is %3").arg(x).arg(y).arg(run.filtdata->at(x, y))));
    }

    void sharpenedFullScaleComputesNineTimes()
    {
        Run run;
        run.imgdata->at(10, 10) = 65535;
        run.filter(&sharpenfilt);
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
        QTest::newRow("crispen 1e12") << FilterMode::Crispen << 1e12 << top;
        // The first terms overflow to minus infinity, the centre's nine times to plus
        // infinity: the undefined sum is stored as 0.
        QTest::newRow("sharpen huge") << FilterMode::Sharpen << huge << 0;
    }
    void absurdValuesSaturate()
    {
        QFETCH(FilterMode, filtmode);
        const RowFilter kernel = rowFilterFor(filtmode);
        QFETCH(double, value);
        QFETCH(int, expected);
        Run run;
        run.place(50, 50, Block{{{value, value, value}, {value, value, value}, {value, value, value}}});
        run.imgdata->at(50, 50) = value;
        run.filter(kernel);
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
        const RowFilter kernel = rowFilterFor(filtmode);
        Run run;
        for (int y = 0; y <= lastRow; ++y)
            for (int x = 0; x <= lastColumn; ++x)
                run.imgdata->at(x, y) = (x * 7 + y * 13) % 500;
        run.filtdata->fill(-7);
        run.filter(kernel);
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
        for (int dy = 0; dy < 3; ++dy)
            for (int dx = 0; dx < 3; ++dx)
                corner[dy][dx] = run.imgdata->at(dx, dy);
        Run single;
        single.place(1, 1, corner);
        single.filter(kernel);
        QCOMPARE(run.filtdata->at(1, 1), single.filtdata->at(1, 1));
    }

    void everyInteriorCellIsReportedOnceAfterStoring_data()
    {
        QTest::addColumn<FilterMode>("filtmode");
        addFilterRows();
    }
    void everyInteriorCellIsReportedOnceAfterStoring()
    {
        QFETCH(FilterMode, filtmode);
        const RowFilter kernel = rowFilterFor(filtmode);
        Run run;
        run.imgdata->at(30, 30) = 90;
        run.filtdata->fill(-1);
        std::vector<int> reports(static_cast<std::size_t>(gridWidth) * gridHeight, 0);
        std::vector<std::int32_t> seen(reports.size(), 0);
        int lastX = 0;
        bool inOrder = true;
        auto report = [&](int x, int y) {
            const auto index = static_cast<std::size_t>(y) * gridWidth + static_cast<std::size_t>(x);
            ++reports[index];
            seen[index] = run.filtdata->at(x, y);
            inOrder = inOrder && x == lastX + 1;
            lastX = x == lastFilterColumn ? 0 : x;
        };
        for (int y = firstFilterRow; y <= lastFilterRow; ++y)
            kernel(*run.imgdata, *run.filtdata, y, report);
        QVERIFY(inOrder);
        for (int y = 0; y <= lastRow; ++y)
            for (int x = 0; x <= lastColumn; ++x) {
                const bool interior = x >= 1 && x <= 373 && y >= 1 && y <= 240;
                const auto index = static_cast<std::size_t>(y) * gridWidth + static_cast<std::size_t>(x);
                QCOMPARE(reports[index], interior ? 1 : 0);
                if (interior)
                    QCOMPARE(seen[index], run.filtdata->at(x, y));  // stored before the report
            }
    }

    void twoFiltersCompose()
    {
        Run first;
        first.imgdata->at(100, 100) = 900;
        first.filter(&blurfilt);
        Run second;
        for (int y = 0; y <= lastRow; ++y)
            for (int x = 0; x <= lastColumn; ++x)
                second.imgdata->at(x, y) = first.filtdata->at(x, y);
        second.filter(&sharpenfilt);
        // Blur: 180 at the cell and its edge neighbours. Sharpen of that at the cell:
        // 9 * 180 - 4 * 180.
        QCOMPARE(second.filtdata->at(100, 100), 900);
        // At the edge neighbour (101, 100): 9 * 180 less the three blurred 180s beside it,
        // (100, 99), (100, 100) and (100, 101); its other neighbours blurred to 0.
        QCOMPARE(second.filtdata->at(101, 100), 1080);
    }
};

QTEST_APPLESS_MAIN(TestKernels)
#include "tst_kernels.moc"
