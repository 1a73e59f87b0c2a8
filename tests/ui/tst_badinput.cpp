// Bad input through the real main window: the program stays responsive, the status line says
// what went wrong, and the image, the settings and the picture stay as they were.
#include "windowfixture.h"

#include "app/numbers.h"
#include "display/colourschemes.h"
#include "ui/picturesurface.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include <limits>
#include <memory>

using namespace crescent;

namespace {

// True when the status line shows exactly `text`, as printed on a cleared line.
bool statusShows(const PictureSurface& status, const QString& text)
{
    PictureSurface expected(nullptr, false);
    expected.setInsideSize(status.insideSize());
    expected.setFont(status.font());
    expected.setBackColor(QColor::fromRgb(status.backColor()));
    expected.setForeColor(QColor::fromRgb(status.foreColor()));
    expected.cls();
    expected.print(text);
    return expected.image() == status.image();
}

// What bad input must leave alone.
struct Kept {
    explicit Kept(WindowFixture& f)
        : imgdata(f.state().imgdata), colortab(f.state().colortab), darkval(f.state().darkval),
          brightval(f.state().brightval), boosts(f.state().boosts), zoomfac(f.state().zoomfac),
          darkest(f.ui().Darkest->value()), brightest(f.ui().Brightest->value()),
          picture(f.ui().Picture1->image())
    {
    }
    ImageGrid imgdata;
    ColourTable colortab;
    double darkval, brightval;
    Boosts boosts;
    float zoomfac;
    int darkest, brightest;
    QImage picture;
};

void verifyKept(WindowFixture& f, const Kept& before)
{
    QVERIFY(f.state().imgdata == before.imgdata);
    QVERIFY(f.state().colortab == before.colortab);
    QCOMPARE(f.state().darkval, before.darkval);
    QCOMPARE(f.state().brightval, before.brightval);
    QCOMPARE(f.state().boosts.darkexp, before.boosts.darkexp);
    QCOMPARE(f.state().boosts.midexp, before.boosts.midexp);
    QCOMPARE(f.state().boosts.brightexp, before.boosts.brightexp);
    QCOMPARE(f.state().zoomfac, before.zoomfac);
    QCOMPARE(f.ui().Darkest->value(), before.darkest);
    QCOMPARE(f.ui().Brightest->value(), before.brightest);
    QVERIFY(f.ui().Picture1->image() == before.picture);
}

}  // namespace

class tst_BadInput : public QObject {
    Q_OBJECT
private slots:
    void contourCount_data();
    void contourCount();
    void extremeValuesDisplay_data();
    void extremeValuesDisplay();
    void extremeValuesThroughFilters_data();
    void extremeValuesThroughFilters();
};

void tst_BadInput::contourCount_data()
{
    QTest::addColumn<QString>("numlevels");
    QTest::addColumn<int>("contstep");
    QTest::newRow("0") << "0" << 1000;
    QTest::newRow("-5") << "-5" << 1000;
    QTest::newRow("abc") << "abc" << 1000;
    QTest::newRow("empty") << "" << 1000;
    QTest::newRow("1e9") << "1e9" << 1;
    QTest::newRow("1e400") << "1e400" << 1;
    QTest::newRow("-1e400") << "-1e400" << 1000;
    QTest::newRow("&HFFFFFFFFFFFFFFFFFFFF") << "&HFFFFFFFFFFFFFFFFFFFF" << 1;
}

// No message for a count that is no count: one level, or bands one level wide.
void tst_BadInput::contourCount()
{
    QFETCH(QString, numlevels);
    QFETCH(int, contstep);
    WindowFixture f;
    f.showAndActivate();
    f.ui().Contour->setChecked(true);
    QTest::mouseClick(f.ui().Display, Qt::LeftButton);
    const QImage picture = f.ui().Picture1->image();
    f.ui().numlevels->selectAll();
    QTest::keyClicks(f.ui().numlevels, numlevels);
    if (numlevels.isEmpty())
        f.ui().numlevels->clear();
    QVERIFY(f.state().colortab == contourBands(static_cast<std::int16_t>(contstep)));
    QVERIFY(f.ui().Picture1->image() == picture);
    QVERIFY(statusShows(*f.ui().LStext, QStringLiteral("IMAGE FINISHED")));
    QTest::mouseClick(f.ui().Display, Qt::LeftButton);
    QVERIFY(statusShows(*f.ui().LStext, QStringLiteral("IMAGE FINISHED")));
}

void tst_BadInput::extremeValuesDisplay_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::newRow("1E999") << QByteArray("1E999");
    QTest::newRow("-1E999") << QByteArray("-1E999");
    QTest::newRow("1D308") << QByteArray("1D308");
    QTest::newRow("&HFFFFFFFFFFFFFFFFFFFF") << QByteArray("&HFFFFFFFFFFFFFFFFFFFF");
    QTest::newRow("1e15") << QByteArray("1e15");
    QTest::newRow("-1e15") << QByteArray("-1e15");
}

// Any value the reader can give draws at level 0 or 1000, magnified or not.
void tst_BadInput::extremeValuesDisplay()
{
    QFETCH(QByteArray, field);
    const double value = parsenum(std::string_view(field.constData(), field.size()));
    WindowFixture f;
    f.showAndActivate();
    f.ui().Whiteonblack->setChecked(true);
    f.state().imgdata.fill(value);
    const QRgb expected = value > 0 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
    for (const float zoomfac : {1.0f, 10.0f}) {
        f.state().zoomfac = zoomfac;
        f.state().zoomx = 187;
        f.state().zoomy = 121;
        QTest::mouseClick(f.ui().Display, Qt::LeftButton);
        QVERIFY(statusShows(*f.ui().LStext, QStringLiteral("IMAGE FINISHED")));
        QCOMPARE(f.ui().Picture1->image().pixel(50, 50), expected);
    }
}

void tst_BadInput::extremeValuesThroughFilters_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("checkerboard");
    QTest::addColumn<int>("centre");  // the filtered centre cell, -1 where sums overflow
    const double largest = std::numeric_limits<double>::max();
    for (const char* filter : {"Average", "Blur", "Crispen", "Sharpen"}) {
        QTest::addRow("%s 1e15", filter) << filter << 1e15 << false << 65535;
        QTest::addRow("%s -1e15", filter) << filter << -1e15 << false << 0;
        QTest::addRow("%s 1e15 against -1e15", filter) << filter << 1e15 << true << -1;
        QTest::addRow("%s 1E999", filter) << filter << largest << false << -1;
        QTest::addRow("%s -1E999", filter) << filter << -largest << false << -1;
        QTest::addRow("%s 1E999 against -1E999", filter) << filter << largest << true << -1;
    }
}

// A flat image filters to itself, clamped to the display scale; sums that overflow to
// infinity or cancel to NaN still give a value of the scale, and the filter ends as usual.
void tst_BadInput::extremeValuesThroughFilters()
{
    QFETCH(QString, filter);
    QFETCH(double, value);
    QFETCH(bool, checkerboard);
    QFETCH(int, centre);
    WindowFixture f;
    f.showAndActivate();
    for (int y = 0; y <= lastRow; ++y)
        for (int x = 0; x <= lastColumn; ++x)
            f.state().imgdata.at(x, y) = checkerboard && (x + y) % 2 ? -value : value;
    QTest::mouseClick(f.ui().Display, Qt::LeftButton);
    f.window().findChild<QCheckBox*>(filter)->setChecked(true);
    QTest::mouseClick(f.ui().UseFilter, Qt::LeftButton);
    QVERIFY(statusShows(*f.ui().LStext, QStringLiteral("Filter finished")));
    const std::int32_t filtered = f.state().filtdata.at(187, 121);
    if (centre >= 0)
        QCOMPARE(filtered, centre);
    QVERIFY(filtered >= 0 && filtered <= 65535);
    QTest::mouseClick(f.ui().MakePerm, Qt::LeftButton);
    QVERIFY(statusShows(*f.ui().LStext, QStringLiteral("Filter permanent")));
    QCOMPARE(f.state().imgdata.at(187, 121), double(filtered));
    QTest::mouseClick(f.ui().Display, Qt::LeftButton);
    QVERIFY(statusShows(*f.ui().LStext, QStringLiteral("IMAGE FINISHED")));
}

QTEST_MAIN(tst_BadInput)
#include "tst_badinput.moc"
