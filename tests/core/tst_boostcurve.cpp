// The boost gain, the curve's points and the value-to-level rule built on them.
#include "core/levelrule.h"
#include "range/boostcurve.h"

#include <QTest>

#include <cmath>
#include <limits>

using namespace crescent;

// Checks how three boost exponents are mixed along a position r from 0 to 1: first as a gain, then
// as plotted points, and last inside the conversion of a pixel value to a level from 0 to 1000.
// Ten raised to the mixed exponent is the gain. A slot ending in _data builds the rows, and the
// slot of the same name then runs once for each row and fetches the columns by their names, so a
// renamed column has to change in both. The class has no fields, so no test depends on another.
class tst_BoostCurve : public QObject {
    Q_OBJECT
private slots:
    void gain_data();
    void gain();
    void curveFollowsTheExponent();
    void flatCurveIsTheMiddleLine();
    void level_data();
    void level();
    void gainIsHeldInSinglePrecision();
    void factorText_data();
    void factorText();
};

// The dark exponent fades out between r 0 and 0.5, the mid one peaks at 0.5, and the bright one
// fades in from there to 1. Outside its own stretch a boost counts for nothing, which is why a
// dark boost leaves gain 1 at r 0.75.
void tst_BoostCurve::gain_data()
{
    QTest::addColumn<double>("darkexp");
    QTest::addColumn<double>("midexp");
    QTest::addColumn<double>("brightexp");
    QTest::addColumn<double>("r");
    QTest::addColumn<double>("expected");

    QTest::newRow("dark top, r 0") << 1.0 << 0.0 << 0.0 << 0.0 << 10.0;
    // At r 0.25 the angle is 45 degrees and its squared cosine is 0.5, so half of the exponent 1
    // remains: 10 to the power 0.5, about 3.16.
    QTest::newRow("dark top, r 0.25") << 1.0 << 0.0 << 0.0 << 0.25 << std::pow(10.0, 0.5);
    QTest::newRow("dark top, r 0.5") << 1.0 << 0.0 << 0.0 << 0.5 << 1.0;
    QTest::newRow("dark top, r 0.75") << 1.0 << 0.0 << 0.0 << 0.75 << 1.0;
    QTest::newRow("mid bottom, r 0.5") << 0.0 << -1.0 << 0.0 << 0.5 << 0.1;
    QTest::newRow("mid bottom, r 0") << 0.0 << -1.0 << 0.0 << 0.0 << 1.0;
    QTest::newRow("mid bottom, r 1") << 0.0 << -1.0 << 0.0 << 1.0 << 1.0;
    QTest::newRow("bright top, r 0.9") << 0.0 << 0.0 << 1.0 << 0.9 << 8.0261;
    QTest::newRow("bright top, r 1") << 0.0 << 0.0 << 1.0 << 1.0 << 10.0;
    QTest::newRow("flat, r 0.3") << 0.0 << 0.0 << 0.0 << 0.3 << 1.0;
}

// The tolerance scales with the expected gain: 0.00001 for a gain of 0.1, but 0.001 for a gain of
// 10.
void tst_BoostCurve::gain()
{
    QFETCH(double, darkexp);
    QFETCH(double, midexp);
    QFETCH(double, brightexp);
    QFETCH(double, r);
    QFETCH(double, expected);
    // pival is 3.14159, so the gains are close to, not exactly at, the round values.
    QVERIFY2(std::abs(Boostgain(r, {darkexp, midexp, brightexp}) - expected) < 1e-4 * expected,
             qPrintable(QString::number(Boostgain(r, {darkexp, midexp, brightexp}), 'g', 10)));
}

void tst_BoostCurve::curveFollowsTheExponent()
{
    const Boosts boosts{0.4, -0.6, 1.0};
    const auto points = boostCurvePoints(boosts);
    QCOMPARE(points.size(), std::size_t(101));
    QCOMPARE(points[0].curvex, 0.0);
    QCOMPARE(points[100].curvex, 1.0);
    QCOMPARE(points[37].curvex, 0.37);
    QVERIFY(std::abs(points[0].curvey - 0.4) < 1e-12);
    // The short pival keeps the sine from quite reaching 1 here, or 0 at the last point. The error
    // is squared but still exceeds 1e-12, so these two points get a wider tolerance than the
    // first, where the sine of 0 is exact.
    QVERIFY(std::abs(points[50].curvey - -0.6) < 1e-9);
    QVERIFY(std::abs(points[100].curvey - 1.0) < 1e-9);
    const double s = std::sin(pival * 0.25);
    QVERIFY(std::abs(points[25].curvey - (0.4 * (1 - s * s) - 0.6 * s * s)) < 1e-12);
}

// The points hold the exponent and not the gain, so no boost is height 0 rather than 1.
void tst_BoostCurve::flatCurveIsTheMiddleLine()
{
    for (const CurvePoint& point : boostCurvePoints({}))
        QCOMPARE(point.curvey, 0.0);
}

// The inRange column tells whether v lies between the dark and bright ends, both included. It says
// nothing about the level having been clipped.
void tst_BoostCurve::level_data()
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    QTest::addColumn<double>("v");
    QTest::addColumn<double>("darkval");
    QTest::addColumn<double>("brightval");
    QTest::addColumn<double>("brightexp");
    QTest::addColumn<int>("expected");
    QTest::addColumn<bool>("inRange");

    QTest::newRow("dark end") << 0.0 << 0.0 << 65535.0 << 0.0 << 0 << true;
    QTest::newRow("bright end") << 65535.0 << 0.0 << 65535.0 << 0.0 << 1000 << true;
    QTest::newRow("middle") << 32767.5 << 0.0 << 65535.0 << 0.0 << 500 << true;
    QTest::newRow("half goes to even") << 2.5 << 0.0 << 1000.0 << 0.0 << 2 << true;
    QTest::newRow("below range") << -5.0 << 0.0 << 100.0 << 0.0 << 0 << false;
    QTest::newRow("above range") << 1e6 << 0.0 << 100.0 << 0.0 << 1000 << false;
    // The plain level would be 900 and the gain is about 8, so the product is cut to 1000, yet v
    // itself is still in range.
    QTest::newRow("bright boost clips") << 90.0 << 0.0 << 100.0 << 1.0 << 1000 << true;
    // Scaling 1e308 by 1000 / 100 overflows a double, so the result has to be limited before it
    // becomes an integer.
    QTest::newRow("huge") << 1e308 << 0.0 << 100.0 << 0.0 << 1000 << false;
    QTest::newRow("minus huge") << -1e308 << 0.0 << 100.0 << 0.0 << 0 << false;
    QTest::newRow("infinite") << inf << 0.0 << 100.0 << 0.0 << 1000 << false;
    QTest::newRow("minus infinite") << -inf << 0.0 << 100.0 << 0.0 << 0 << false;
    QTest::newRow("NaN") << std::nan("") << 0.0 << 100.0 << 0.0 << 0 << false;
}

void tst_BoostCurve::level()
{
    QFETCH(double, v);
    QFETCH(double, darkval);
    QFETCH(double, brightval);
    QFETCH(double, brightexp);
    QFETCH(int, expected);
    QFETCH(bool, inRange);
    const Level result = valueToLevel(v, darkval, brightval, {0, 0, brightexp});
    QCOMPARE(result.level, expected);
    QCOMPARE(result.inRange, inRange);
    // The shortcut without gain must agree with the full rule when the boosts are zero, as the
    // gain is then 1.
    if (brightexp == 0)
        QCOMPARE(levelWithoutGain(v, darkval, brightval), expected);
}

void tst_BoostCurve::gainIsHeldInSinglePrecision()
{
    const Boosts boosts{0.37, 0, 0};
    const Level result = valueToLevel(10, 0, 100, boosts);
    QCOMPARE(result.frac, 0.1);
    QCOMPARE(result.gain, static_cast<float>(Boostgain(0.1, boosts)));
    // The expected level starts from the stored float, so a level computed from the unrounded
    // double gain would break the rule. Here the gain is about 2.16 and the level 216.
    QCOMPARE(result.level, static_cast<std::int32_t>(std::nearbyint(double(result.gain) * (1000.0 / 100) * 10)));
}

// The text keeps three significant digits, so the number of decimals drops as the factor grows:
// 0.891, 1.58, 10.0.
void tst_BoostCurve::factorText_data()
{
    QTest::addColumn<int>("barValue");
    QTest::addColumn<QString>("text");
    QTest::newRow("bottom") << -100 << "x 0.100";
    QTest::newRow("one small step down") << -5 << "x 0.891";
    QTest::newRow("just below the middle") << -1 << "x 0.977";
    QTest::newRow("middle") << 0 << "x 1.00";
    QTest::newRow("0.2") << 20 << "x 1.58";
    QTest::newRow("0.35") << 35 << "x 2.24";
    QTest::newRow("just below the top") << 99 << "x 9.77";
    QTest::newRow("top") << 100 << "x 10.0";
}

void tst_BoostCurve::factorText()
{
    QFETCH(int, barValue);
    // The bar counts in hundredths of an exponent. Dividing by 100.0 keeps the fraction, where an
    // integer division would turn -5 into 0.
    QTEST(QString::fromStdString(boostFactorText(barValue / 100.0)), "text");
}

QTEST_APPLESS_MAIN(tst_BoostCurve)
#include "tst_boostcurve.moc"
