// A frame's values as the viewer gives them: the grid's counts for values spanning more
// than the largest double.
#include "fits/frame.h"
#include "fits/gridvalues.h"

#include "fitsframes.h"

#include <QTemporaryDir>
#include <QTest>

#include <limits>

using namespace crescent;
using namespace crescent::fits;

namespace {

constexpr double largest = 1.7e308;

}  // namespace

class tst_FrameValues : public QObject {
    Q_OBJECT
private slots:
    void spanWiderThanTheLargestDouble_data();
    void spanWiderThanTheLargestDouble();

private:
    QTemporaryDir dir_;
};

void tst_FrameValues::spanWiderThanTheLargestDouble_data()
{
    QTest::addColumn<std::vector<double>>("stored");  // one row
    QTest::addColumn<std::vector<double>>("counts");
    QTest::newRow("alternating ends") << std::vector<double>{-largest, largest, -largest, largest}
                                      << std::vector<double>{0, 65535, 0, 65535};
    QTest::newRow("the middle") << std::vector<double>{-largest, 0, largest, largest / 2}
                                << std::vector<double>{0, 32768, 65535, 49151};
    QTest::newRow("the largest doubles")
        << std::vector<double>{-std::numeric_limits<double>::max(), std::numeric_limits<double>::max(), 0, 1}
        << std::vector<double>{0, 65535, 32768, 32768};
}

void tst_FrameValues::spanWiderThanTheLargestDouble()
{
    QFETCH(std::vector<double>, stored);
    QFETCH(std::vector<double>, counts);
    const long columns = long(stored.size());
    const QString path = dir_.filePath(QStringLiteral("wide.fits"));
    QVERIFY(writeFitsFrame(path, frameOf(-64, columns, 1, [&](long x, long) { return stored[size_t(x - 1)]; })));

    const Frame frame(path.toStdString());
    const Window window{1, 1, columns, 1, 1};
    ImageGrid grid;
    fillGrid(grid, frame.cells(window), window, frame.values());
    std::vector<double> shown(grid.row(0), grid.row(0) + columns);
    QCOMPARE(shown, counts);
}

QTEST_APPLESS_MAIN(tst_FrameValues)
#include "tst_framevalues.moc"
