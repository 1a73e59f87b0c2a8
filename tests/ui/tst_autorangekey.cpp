// Ctrl+R: the display range from the loaded image's own values, the bars moved to it and
// the picture drawn again.
#include "surfacechecks.h"
#include "windowfixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>
#include <random>

using namespace crescent;

namespace {

const QKeySequence autoRangeKey(Qt::CTRL | Qt::Key_R);

// A .dat text of `columns` values a row holding `values` in a scrambled order.
QByteArray imageText(std::vector<double> values, int columns)
{
    std::shuffle(values.begin(), values.end(), std::mt19937(3));
    QByteArray text;
    for (std::size_t i = 0; i < values.size(); ++i) {
        text += QByteArray::number(values[i]);
        text += (i + 1) % static_cast<std::size_t>(columns) == 0 ? "\r\n" : "\t";
    }
    return text;
}

// 2000, 2003 ... 5000: 1001 values, so the 0.5 % and 99.5 % values are the 6th and the 996th.
std::vector<double> steps()
{
    std::vector<double> values;
    for (int k = 0; k <= 1000; ++k)
        values.push_back(2000 + 3 * k);
    return values;
}

void load(WindowFixture& f, const QByteArray& text)
{
    f.ui().Text1->setText(f.writeFile(QStringLiteral("image.dat"), text));
    f.ui().Loadbutton->click();
}

}  // namespace

class tst_AutoRangeKey : public QObject {
    Q_OBJECT
private slots:
    void ctrlRSetsTheRangeAndRedraws();
    void barsHoldToTheirScale_data();
    void barsHoldToTheirScale();
    void loadKeepsItsResets();
    void nothingWithoutAnImageOrUnderTheLock_data();
    void nothingWithoutAnImageOrUnderTheLock();
};

void tst_AutoRangeKey::ctrlRSetsTheRangeAndRedraws()
{
    WindowFixture f;
    f.showAndActivate();
    f.state().imgdata.fill(60000);  // an earlier, larger image: outside the new one's extent
    load(f, imageText(steps(), 13));
    QCOMPARE(f.state().extent.columns, 13);
    QCOMPARE(f.state().extent.rows, 77);
    QTest::keySequence(&f.window(), autoRangeKey);

    QCOMPARE(f.state().range.darkval, 2015.0);
    QCOMPARE(f.state().range.brightval, 4985.0);
    QCOMPARE(f.ui().Darkest->value(), 31);  // 2015 / 65535 thousandths, rounded
    QCOMPARE(f.ui().Brightest->value(), 76);
    QVERIFY(f.ui().Darkest->toolTip().startsWith(QStringLiteral("Darkest at pixel value 2015 and below")));
    QVERIFY(f.ui().Brightest->toolTip().startsWith(QStringLiteral("Brightest at pixel value 4985 and above")));
    QVERIFY(statusShows(f.window(), QStringLiteral("IMAGE FINISHED")));
    QCOMPARE(firstGreyMismatch(*f.ui().Picture1, f.state().imgdata, 2015, 4985), QString());
}

void tst_AutoRangeKey::barsHoldToTheirScale_data()
{
    QTest::addColumn<double>("from");  // the image's values: from, from + step, ... (1001 of them)
    QTest::addColumn<double>("step");
    QTest::addColumn<int>("darkest");
    QTest::addColumn<int>("brightest");
    QTest::newRow("below zero") << -3000.0 << 2.0 << 0 << 1;
    QTest::newRow("across zero") << -1000.0 << 60.0 << 0 << 896;
    QTest::newRow("beyond full scale") << 60000.0 << 10.0 << 916 << 1000;
    QTest::newRow("above full scale") << 70000.0 << 10.0 << 999 << 1000;
    QTest::newRow("across the whole scale") << -1000.0 << 100.0 << 0 << 1000;
    QTest::newRow("narrower than a bar step") << 1000.0 << 0.01 << 15 << 16;
}

void tst_AutoRangeKey::barsHoldToTheirScale()
{
    // The range is the image's values wherever they lie; a bar stops at the end of its
    // scale and stays above the other.
    QFETCH(double, from);
    QFETCH(double, step);
    std::vector<double> values;
    for (int k = 0; k <= 1000; ++k)
        values.push_back(from + step * k);
    WindowFixture f;
    f.showAndActivate();
    load(f, imageText(values, 13));
    f.window().range().applyAutoRange();
    QCOMPARE(f.state().range.darkval, values[5]);
    QCOMPARE(f.state().range.brightval, std::max(values[995], values[5] + 1));
    QTEST(f.ui().Darkest->value(), "darkest");
    QTEST(f.ui().Brightest->value(), "brightest");
}

void tst_AutoRangeKey::loadKeepsItsResets()
{
    // The auto range is only ever asked for: a load sets the bars to 0 and 1000 as ever.
    WindowFixture f;
    f.showAndActivate();
    load(f, imageText(steps(), 13));
    QCOMPARE(f.state().range.darkval, 0.0);
    QCOMPARE(f.state().range.brightval, 65535.0);
    QTest::keySequence(&f.window(), autoRangeKey);
    QCOMPARE(f.ui().Brightest->value(), 76);
    load(f, imageText(steps(), 13));
    QCOMPARE(f.ui().Darkest->value(), 0);
    QCOMPARE(f.ui().Brightest->value(), 1000);
    QCOMPARE(f.state().range.darkval, 0.0);
    QCOMPARE(f.state().range.brightval, 65535.0);
}

void tst_AutoRangeKey::nothingWithoutAnImageOrUnderTheLock_data()
{
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<bool>("filterLock");
    QTest::newRow("no image loaded") << false << false;
    QTest::newRow("filter preview") << true << true;
}

void tst_AutoRangeKey::nothingWithoutAnImageOrUnderTheLock()
{
    QFETCH(bool, loaded);
    QFETCH(bool, filterLock);
    WindowFixture f;
    f.showAndActivate();
    if (loaded)
        load(f, imageText(steps(), 13));
    if (filterLock) {
        f.ui().Blur->click();
        f.ui().UseFilter->click();
        QVERIFY(f.ui().CancelFilt->isEnabled());
    }
    const QImage picture = f.ui().Picture1->image();
    const QImage status = f.ui().LStext->image();
    QTest::keySequence(&f.window(), autoRangeKey);
    QCOMPARE(f.state().range.darkval, 0.0);
    QCOMPARE(f.state().range.brightval, 65535.0);
    QCOMPARE(f.ui().Darkest->value(), 0);
    QCOMPARE(f.ui().Brightest->value(), 1000);
    QCOMPARE(f.ui().Picture1->image(), picture);
    QCOMPARE(f.ui().LStext->image(), status);
}

QTEST_MAIN(tst_AutoRangeKey)
#include "tst_autorangekey.moc"
