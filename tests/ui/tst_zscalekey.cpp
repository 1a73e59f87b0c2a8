// The zscale range as the window sets it: the range from the loaded image's sky, not its
// stars, the bars moved to it and the picture drawn again by Ctrl+Shift+R, as Ctrl+R does with
// percentiles.
#include "surfacechecks.h"
#include "windowfixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include <tuple>

using namespace crescent;

namespace {

// 120 x 50 cells of a sky 1000..1052 with 62 stars of 30000: Ctrl+R's 99.5 % value is a
// star; astropy's ZScaleInterval() gives 1000 .. 1133.067959377616.
QByteArray skyWithStars()
{
    QByteArray text;
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 120; ++x) {
            if (x > 0)
                text += '\t';
            text += QByteArray::number((x * 7 + y * 3) % 97 == 0 ? 30000 : 1000 + (x * 37 + y * 91) % 53);
        }
        text += "\r\n";
    }
    return text;
}

const QKeySequence zscaleKey(Qt::CTRL | Qt::SHIFT | Qt::Key_R);

constexpr double zscaleLow = 1000;
constexpr double zscaleHigh = 1133.067959377616;

void load(WindowFixture& f, const QByteArray& text)
{
    f.ui().Text1->setText(f.writeFile(QStringLiteral("image.dat"), text));
    f.ui().Loadbutton->click();
}

}  // namespace

class tst_ZscaleKey : public QObject {
    Q_OBJECT
private slots:
    void setsTheSkysRangeAndRedraws();
    void nothingWithoutAnImageOrUnderTheLock_data();
    void nothingWithoutAnImageOrUnderTheLock();
};

void tst_ZscaleKey::setsTheSkysRangeAndRedraws()
{
    WindowFixture f;
    f.showAndActivate();
    f.state().imgdata.fill(60000);  // an earlier, larger image: outside the new one's extent
    load(f, skyWithStars());
    f.window().range().applyAutoRange();
    QCOMPARE(f.state().range.brightval, 30000.0);  // the percentiles reach the stars

    QTest::keySequence(&f.window(), zscaleKey);
    const double tolerance = 0.001 * (zscaleHigh - zscaleLow);
    QVERIFY(std::abs(f.state().range.darkval - zscaleLow) <= tolerance);
    QVERIFY(std::abs(f.state().range.brightval - zscaleHigh) <= tolerance);
    QCOMPARE(f.ui().Darkest->value(), 15);  // 1000 / 65535 thousandths, rounded
    QCOMPARE(f.ui().Brightest->value(), 17);
    QVERIFY(f.ui().Darkest->toolTip().startsWith(QStringLiteral("Darkest at pixel value 1000 and below")));
    QVERIFY(f.ui().Brightest->toolTip().startsWith(QStringLiteral("Brightest at pixel value 1133.")));
    QVERIFY(statusShows(f.window(), QStringLiteral("IMAGE FINISHED")));
    QCOMPARE(firstGreyMismatch(*f.ui().Picture1, f.state().imgdata, f.state().range.darkval,
                               f.state().range.brightval),
             QString());
}

void tst_ZscaleKey::nothingWithoutAnImageOrUnderTheLock_data()
{
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<bool>("filterLock");
    QTest::newRow("no image loaded") << false << false;
    QTest::newRow("filter preview") << true << true;
}

void tst_ZscaleKey::nothingWithoutAnImageOrUnderTheLock()
{
    QFETCH(bool, loaded);
    QFETCH(bool, filterLock);
    WindowFixture f;
    f.showAndActivate();
    if (loaded)
        load(f, skyWithStars());
    if (filterLock) {
        f.ui().Blur->click();
        f.ui().UseFilter->click();
        QVERIFY(f.ui().CancelFilt->isEnabled());
    }
    const auto shown = [&f] {
        return std::tuple(f.state().range.darkval, f.state().range.brightval, f.ui().Darkest->value(),
                          f.ui().Brightest->value(), f.ui().Picture1->image(), f.ui().LStext->image());
    };
    const auto before = shown();
    QTest::keySequence(&f.window(), zscaleKey);
    QVERIFY(shown() == before);
    QCOMPARE(f.state().range.brightval, 65535.0);
}

QTEST_MAIN(tst_ZscaleKey)
#include "tst_zscalekey.moc"
