// The scheme buttons, the contour count, the colour bar, the range bars and the boosts as
// the window runs them: what each control repaints, and that none touches the image.
#include "windowfixture.h"

#include "display/colourbar.h"
#include "display/colourschemes.h"
#include "range/boostcurve.h"
#include "ui/picturesurface.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <cmath>

using namespace crescent;

// Qt's meta-type system has to know both types before QTest::addColumn and QFETCH can carry them
// through the data tables below. The macro has to stand outside any namespace, hence the qualified
// names.
Q_DECLARE_METATYPE(crescent::ColourTable)
Q_DECLARE_METATYPE(crescent::Boosts)

namespace {

QRgb toQRgb(Colour c) { return qRgb(redOf(c), greenOf(c), blueOf(c)); }

// What the bar must show: positions are painted from the right end to the left, so a pixel
// shared by several positions shows the leftmost of them.
void verifyColourBar(const PictureSurface& bar, const WindowState& state)
{
    // The expected columns come from the live table and the range's two ends, so this check holds
    // for whatever scheme and range the test has set.
    const ColourTable columns = colourBarColumns(state.colortab, state.range.darkval, state.range.brightval);
    const QImage& image = bar.image();
    const int width = image.width();
    int position = 0;
    // Finds the smallest position whose pixel is px; position carries over from pixel to pixel
    // because it can only grow. With a bar 375 pixels wide a position covers 0.375 pixel: pixel 1
    // takes position 3 (1.125), since position 2 still falls in pixel 0 (0.75), and the last
    // pixel, 374, takes position 998 (374.25).
    for (int px = 0; px < width; ++px) {
        while (std::floor(position * (width / 1000.0)) < px)
            ++position;
        // Every row is compared, so a bar painted over part of its height fails too.
        for (int py = 0; py < image.height(); ++py)
            QCOMPARE(image.pixel(px, py), toQRgb(columns[position]));
    }
}

// The pixels the curve's 101 dots land on.
QSet<QPoint> curvePixels(const PictureSurface& picture, const Boosts& boosts)
{
    QSet<QPoint> pixels;
    const QSize size = picture.insideSize();
    // Maps curvex 0..1 across the width and curvey 1..-1 from top to bottom. In an area 127 by 63,
    // curvey 0 gives 31.5 and so row 31. The far edges fall just outside: curvex 1 gives column
    // 127 and curvey -1 gives row 63, and such dots are left out. Dots sharing a pixel merge in
    // the set.
    for (const CurvePoint& point : boostCurvePoints(boosts)) {
        const double px = point.curvex * size.width();
        const double py = (1 - point.curvey) * (size.height() / 2.0);
        if (px >= 0 && py >= 0 && px < size.width() && py < size.height())
            pixels.insert(QPoint(int(px), int(py)));
    }
    return pixels;
}

// Collects the pixels that match the colour exactly. As a set it compares directly with
// curvePixels, so a missing dot and a stray one both fail.
QSet<QPoint> pixelsOf(const QImage& image, QRgb colour)
{
    QSet<QPoint> pixels;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == colour)
                pixels.insert(QPoint(x, y));
    return pixels;
}

}  // namespace

// Drives the window's scheme, level, range and boost controls and compares the resulting state and
// painted pixels with values worked out separately. Each test builds its own WindowFixture, so it
// starts from the start-up values and a fresh random generator. Slots ending in _data fill a
// table, and Qt Test runs the slot of the same name once for each row. The helpers above recompute
// what the colour bar and the boost curve must show, from the window's state or from the expected
// boosts. Many checks rely on Qt signalling a control's change only when its value really changes.
class tst_SchemesAndRange : public QObject {
    Q_OBJECT
private slots:
    void startsGreyWithNoSchemeSelected();
    void schemeButtons_data();
    void schemeButtons();
    void schemeButtonsAreExclusive();
    void optionButtonsAreTheRegisteredSchemes();
    void randomIsTheSameAfterEveryStart();
    void randomChangesOnTheNextChoice();
    void typingLevelsSelectsContour();
    void emptyLevelsGiveOneBand();
    void colourBarFollowsTheRange_data();
    void colourBarFollowsTheRange();
    void rangeBarsStayApart_data();
    void rangeBarsStayApart();
    void collapseGuard_data();
    void collapseGuard();
    void boostBarsSetExponentsAndCurve_data();
    void boostBarsSetExponentsAndCurve();
    void boostresetFlattensTheCurve();
    void controlsLeaveTheImageAlone();
};

void tst_SchemesAndRange::startsGreyWithNoSchemeSelected()
{
    WindowFixture f;
    for (const ColourScheme& scheme : colourSchemes())
        QVERIFY2(!f.window().findChild<QRadioButton*>(scheme.control)->isChecked(), scheme.control);
    // The table starts as one uniform grey, so the bar looks the same for any range. Tests that
    // want to see the range in the bar therefore choose a scheme first.
    for (Colour c : f.state().colortab)
        QCOMPARE(c, rgb(100, 100, 100));
    verifyColourBar(*f.ui().Colorbar, f.state());
    // The empty braces are default Boosts, the state of a window whose boost bars are untouched.
    QCOMPARE(pixelsOf(f.ui().Picture3->image(), qRgb(255, 0, 0)), curvePixels(*f.ui().Picture3, {}));
}

void tst_SchemesAndRange::schemeButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<ColourTable>("expected");
    // The first choice after start-up: a fresh generator and the contour count as laid out.
    for (const ColourScheme& scheme : colourSchemes()) {
        // A new generator for every row: sharing one would let the draws of one scheme shift the
        // expected colours of a later one. The text "10" is what the level box holds at start.
        std::mt19937 fresh;
        SchemeInputs inputs{fresh, "10"};
        QTest::newRow(scheme.control) << scheme.control << scheme.caption << scheme.fill(inputs);
    }
}

void tst_SchemesAndRange::schemeButtons()
{
    QFETCH(QString, button);
    QFETCH(ColourTable, expected);
    WindowFixture f;
    // This test sends a real mouse click, so the window is shown first; most others set the
    // button's state directly and need no visible window.
    f.showAndActivate();
    auto* radio = f.window().findChild<QRadioButton*>(button);
    QVERIFY(radio);
    // QTEST compares with the named data column itself, which is why caption has no QFETCH.
    QTEST(radio->text(), "caption");
    QTest::mouseClick(radio, Qt::LeftButton);
    QVERIFY(radio->isChecked());
    QVERIFY(f.state().colortab == expected);
    verifyColourBar(*f.ui().Colorbar, f.state());
}

void tst_SchemesAndRange::schemeButtonsAreExclusive()
{
    WindowFixture f;
    f.ui().Falserainbow->setChecked(true);
    // No code here unchecks the first button; checking the second must do that and also replace
    // the table.
    f.ui().BlackonWhite->setChecked(true);
    QVERIFY(!f.ui().Falserainbow->isChecked());
    QVERIFY(f.state().colortab == negativeGrey());
}

void tst_SchemesAndRange::optionButtonsAreTheRegisteredSchemes()
{
    // Every option button of the window is a registered scheme, listed from the top of the
    // panel down, and each one chosen clears all the others.
    WindowFixture f;
    // findChildren returns the buttons in object order, which says nothing about the screen, so
    // they are sorted by their y position. That position is relative to the parent, so the
    // comparison means something for buttons sharing one parent.
    QList<QRadioButton*> options = f.window().findChildren<QRadioButton*>();
    std::ranges::sort(options, {}, [](const QRadioButton* option) { return option->y(); });
    QStringList laidOut, registered;
    for (const QRadioButton* option : options)
        laidOut << option->objectName();
    for (const ColourScheme& scheme : colourSchemes())
        registered << scheme.control;
    QCOMPARE(laidOut, registered);
    // Runs through the buttons in one window, so each choice is made while the previous one is
    // still selected.
    for (QRadioButton* chosen : options) {
        chosen->click();
        for (const QRadioButton* option : options)
            QCOMPARE(option->isChecked(), option == chosen);
    }
}

void tst_SchemesAndRange::randomIsTheSameAfterEveryStart()
{
    // The inner block destroys the first window before the second is built, making these two
    // separate starts. Both make their first random choice, so the tables must agree.
    ColourTable first;
    {
        WindowFixture f;
        f.ui().Falserandom->setChecked(true);
        first = f.state().colortab;
    }
    WindowFixture f;
    f.ui().Falserandom->setChecked(true);
    QVERIFY(f.state().colortab == first);
}

void tst_SchemesAndRange::randomChangesOnTheNextChoice()
{
    WindowFixture f;
    f.ui().Falserandom->setChecked(true);
    const ColourTable first = f.state().colortab;
    // Another scheme has to come in between: checking a button that is already checked changes
    // nothing and would build no new table.
    f.ui().Whiteonblack->setChecked(true);
    f.ui().Falserandom->setChecked(true);
    QVERIFY(f.state().colortab != first);
    // Replays the window's draws with a default generator. The first table is thrown away because
    // it matches the first choice; the next one must match the second choice. This also shows that
    // Whiteonblack drew nothing from the window's generator in between.
    std::mt19937 generator;
    randomColours(generator);
    QVERIFY(f.state().colortab == randomColours(generator));
    verifyColourBar(*f.ui().Colorbar, f.state());
}

void tst_SchemesAndRange::typingLevelsSelectsContour()
{
    WindowFixture f;
    f.ui().Whiteonblack->setChecked(true);
    QStringList tablesBuiltFor;
    // Records the text at every change. The box starts with "10", so clearing it counts as a
    // change and gives the empty entry at the head of the list.
    connect(f.ui().numlevels, &QLineEdit::textChanged, [&](const QString& text) { tablesBuiltFor << text; });
    f.ui().numlevels->clear();
    // Emptying the box is enough to select Contour, before any digit is typed.
    QVERIFY(f.ui().Contour->isChecked());
    QTest::keyClicks(f.ui().numlevels, "25");
    QCOMPARE(tablesBuiltFor, QStringList({"", "2", "25"}));
    QVERIFY(f.ui().Contour->isChecked());
    QVERIFY(!f.ui().Whiteonblack->isChecked());
    // 25 levels divide the scale of 1000 into steps of 1000 / 25 = 40, the value passed here.
    QVERIFY(f.state().colortab == contourBands(40));
    verifyColourBar(*f.ui().Colorbar, f.state());
}

void tst_SchemesAndRange::emptyLevelsGiveOneBand()
{
    WindowFixture f;
    // The text used is a negative number. It must yield a usable table: grey 175 at both ends, 0
    // and 1000, and white at the 999 levels between.
    f.ui().numlevels->setText(QStringLiteral("-4"));
    QVERIFY(f.ui().Contour->isChecked());
    const ColourTable& table = f.state().colortab;
    QCOMPARE(table[0], rgb(175, 175, 175));
    QCOMPARE(table[1000], rgb(175, 175, 175));
    for (int level = 1; level < 1000; ++level)
        QCOMPARE(table[level], rgb(255, 255, 255));
}

void tst_SchemesAndRange::colourBarFollowsTheRange_data()
{
    QTest::addColumn<int>("darkest");
    QTest::addColumn<int>("brightest");
    QTest::newRow("full") << 0 << 1000;
    QTest::newRow("narrow") << 250 << 750;
    QTest::newRow("one step") << 600 << 601;
}

void tst_SchemesAndRange::colourBarFollowsTheRange()
{
    QFETCH(int, darkest);
    QFETCH(int, brightest);
    WindowFixture f;
    // Black to white gives the two ends different colours, so a shifted range shows in the bar.
    f.ui().Whiteonblack->setChecked(true);
    // Darkest moves first while Brightest is still at 1000, so even the "one step" row, 600 and
    // 601, never makes the bars meet on the way.
    f.ui().Darkest->setValue(darkest);
    f.ui().Brightest->setValue(brightest);
    // A scroll position is a thousandth of the 16-bit scale: 250 gives 16383.75 and 750 gives
    // 49151.25.
    QCOMPARE(f.state().range.darkval, darkest / 1000.0 * 65535);
    QCOMPARE(f.state().range.brightval, brightest / 1000.0 * 65535);
    verifyColourBar(*f.ui().Colorbar, f.state());

    // Level 0's colour left of the dark end, level 1000's right of the bright end; with the
    // full range the last pixel shows position 998, the leftmost one it holds.
    const QImage& bar = f.ui().Colorbar->image();
    // Steps one pixel past each end, since the pixel at the end itself may show a colour from
    // inside the range. With 375 pixels, 250 falls in pixel 93 and pixel 92 is tested; 750 falls
    // in pixel 281 and pixel 282 is tested. The clamps keep the full range inside the image.
    const double perPosition = bar.width() / 1000.0;
    const int lastPixel = bar.width() - 1;
    const QRgb brightEnd = brightest == 1000 ? qRgb(254, 254, 254) : qRgb(255, 255, 255);
    QCOMPARE(bar.pixel(0, 0), qRgb(0, 0, 0));
    QCOMPARE(bar.pixel(std::max(int(darkest * perPosition) - 1, 0), 3), qRgb(0, 0, 0));
    QCOMPARE(bar.pixel(std::min(int(brightest * perPosition) + 1, lastPixel), 3), brightEnd);
    QCOMPARE(bar.pixel(lastPixel, 3), brightEnd);
}

void tst_SchemesAndRange::rangeBarsStayApart_data()
{
    QTest::addColumn<int>("darkestFirst");
    QTest::addColumn<int>("brightestFirst");
    QTest::addColumn<QString>("moved");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("darkest");
    QTest::addColumn<int>("brightest");

    // The rows give the start positions, the bar moved and its target, then the final positions.
    // The moved bar gives way, stopping one step from the other, and the other keeps its place.
    QTest::newRow("Brightest to 0") << 0 << 1000 << "Brightest" << 0 << 0 << 1;
    QTest::newRow("Darkest to 1000") << 0 << 1000 << "Darkest" << 1000 << 999 << 1000;
    QTest::newRow("Brightest onto Darkest") << 300 << 1000 << "Brightest" << 300 << 300 << 301;
    QTest::newRow("Brightest below Darkest") << 300 << 1000 << "Brightest" << 120 << 300 << 301;
    QTest::newRow("Darkest onto Brightest") << 0 << 700 << "Darkest" << 700 << 699 << 700;
}

void tst_SchemesAndRange::rangeBarsStayApart()
{
    QFETCH(int, darkestFirst);
    QFETCH(int, brightestFirst);
    QFETCH(QString, moved);
    QFETCH(int, to);
    QFETCH(int, darkest);
    QFETCH(int, brightest);
    WindowFixture f;
    // A scheme with differing colours, because the uniform start grey would hide a wrong range.
    f.ui().Falserainbow->setChecked(true);
    f.ui().Brightest->setValue(brightestFirst);
    f.ui().Darkest->setValue(darkestFirst);

    QList<int> seen;  // values the bar announced, each once its handling has finished
    auto* bar = moved == "Brightest" ? f.ui().Brightest : f.ui().Darkest;
    // Connected after the window's own handler, so it runs after it. Moving Brightest to 120 with
    // Darkest at 300 makes the handler set 301 first; that inner change is recorded before the
    // outer one, giving 301, 120.
    connect(bar, &QScrollBar::valueChanged, [&](int value) { seen << value; });
    bar->setValue(to);

    QCOMPARE(f.ui().Darkest->value(), darkest);
    QCOMPARE(f.ui().Brightest->value(), brightest);
    QCOMPARE(f.state().range.darkval, darkest / 1000.0 * 65535);
    QCOMPARE(f.state().range.brightval, brightest / 1000.0 * 65535);
    // The handling re-entered itself for the corrected value and finished that first.
    QCOMPARE(seen, QList<int>({bar->value(), to}));
    verifyColourBar(*f.ui().Colorbar, f.state());
}

void tst_SchemesAndRange::collapseGuard_data()
{
    // A click-set may leave an end between two scroll positions; then a bar moves.
    QTest::addColumn<double>("darkvalBefore");
    QTest::addColumn<double>("brightvalBefore");
    QTest::addColumn<int>("darkestFirst");
    QTest::addColumn<QString>("moved");
    QTest::addColumn<int>("to");
    QTest::addColumn<double>("darkval");
    QTest::addColumn<double>("brightval");

    // Brightest at 1 is 65.535, only 0.535 above the dark end at 65, so the dark end drops to
    // 64.535 to keep a distance of 1. In the next row the dark end is already at 0, so the bright
    // end rises from 0.5 to 1.
    QTest::newRow("dark end moves down") << 65.0 << 65535.0 << 0 << "Brightest" << 1 << 64.535 << 65.535;
    QTest::newRow("bright end moves up from 0") << 0.0 << 0.5 << 5 << "Darkest" << 0 << 0.0 << 1.0;
}

void tst_SchemesAndRange::collapseGuard()
{
    QFETCH(double, darkvalBefore);
    QFETCH(double, brightvalBefore);
    QFETCH(int, darkestFirst);
    QFETCH(QString, moved);
    QFETCH(int, to);
    QFETCH(double, darkval);
    QFETCH(double, brightval);
    WindowFixture f;
    // Darkest needs a start other than its target: the second row moves it to 0, and a bar already
    // at 0 would signal nothing.
    f.ui().Darkest->setValue(darkestFirst);
    // Written after the scroll, whose handler would otherwise overwrite it. The bars keep their
    // positions, so state and bars now differ as the test wants.
    f.state().range.darkval = darkvalBefore;
    f.state().range.brightval = brightvalBefore;
    (moved == "Brightest" ? f.ui().Brightest : f.ui().Darkest)->setValue(to);
    // A small tolerance, as values such as 65.535 - 1 have no exact binary form.
    QVERIFY(std::abs(f.state().range.darkval - darkval) < 1e-9);
    QVERIFY(std::abs(f.state().range.brightval - brightval) < 1e-9);
    QVERIFY(f.state().range.brightval - f.state().range.darkval >= 1 - 1e-9);
    verifyColourBar(*f.ui().Colorbar, f.state());
}

void tst_SchemesAndRange::boostBarsSetExponentsAndCurve_data()
{
    QTest::addColumn<QString>("bar");
    QTest::addColumn<int>("value");
    QTest::addColumn<Boosts>("expected");
    // A bar's value is a hundredth of its exponent: 100 gives 1, -100 gives -1 and 35 gives 0.35.
    // The other two exponents must stay 0.
    QTest::newRow("Dboost top") << "Dboost" << 100 << Boosts{1, 0, 0};
    QTest::newRow("Mboost bottom") << "Mboost" << -100 << Boosts{0, -1, 0};
    QTest::newRow("Bboost small steps") << "Bboost" << 35 << Boosts{0, 0, 0.35};
}

void tst_SchemesAndRange::boostBarsSetExponentsAndCurve()
{
    QFETCH(QString, bar);
    QFETCH(int, value);
    QFETCH(Boosts, expected);
    WindowFixture f;
    f.window().findChild<QScrollBar*>(bar)->setValue(value);
    const Boosts& boosts = f.state().range.boosts;
    QCOMPARE(boosts.darkexp, expected.darkexp);
    QCOMPARE(boosts.midexp, expected.midexp);
    QCOMPARE(boosts.brightexp, expected.brightexp);
    const QImage& curve = f.ui().Picture3->image();
    QCOMPARE(pixelsOf(curve, qRgb(255, 0, 0)), curvePixels(*f.ui().Picture3, expected));
    // Red and background pixels together must fill the picture, so nothing of an earlier curve or
    // any third colour is left. The cast makes both sides the same type for QCOMPARE.
    QCOMPARE(pixelsOf(curve, qRgb(255, 0, 0)).size() + pixelsOf(curve, f.ui().Picture3->backColor()).size(),
             qsizetype(curve.width()) * curve.height());
}

void tst_SchemesAndRange::boostresetFlattensTheCurve()
{
    WindowFixture f;
    f.ui().Dboost->setValue(60);
    f.ui().Bboost->setValue(-20);
    QList<QString> order;
    // Mboost is still at 0, so resetting it signals nothing and its name is missing from the
    // expected order.
    for (QScrollBar* bar : {f.ui().Dboost, f.ui().Mboost, f.ui().Bboost})
        connect(bar, &QScrollBar::valueChanged, [&order, bar] { order << bar->objectName(); });
    QTest::mouseClick(f.ui().Boostreset, Qt::LeftButton);
    QCOMPARE(order, QList<QString>({"Dboost", "Bboost"}));
    QVERIFY(f.state().range.boosts.flat());
    QCOMPARE(pixelsOf(f.ui().Picture3->image(), qRgb(255, 0, 0)), curvePixels(*f.ui().Picture3, {}));

    // With every bar already at 0 the curve is still redrawn.
    f.ui().Picture3->pset(0.5, 0.5, qRgb(0, 0, 255));
    QTest::mouseClick(f.ui().Boostreset, Qt::LeftButton);
    QVERIFY(pixelsOf(f.ui().Picture3->image(), qRgb(0, 0, 255)).isEmpty());
    QCOMPARE(pixelsOf(f.ui().Picture3->image(), qRgb(255, 0, 0)), curvePixels(*f.ui().Picture3, {}));
}

void tst_SchemesAndRange::controlsLeaveTheImageAlone()
{
    WindowFixture f;
    PictureSurface& picture1 = *f.ui().Picture1;
    picture1.pset(10, 10, qRgb(1, 2, 3));
    // A separate copy of the pixels, to compare with once every control has been used.
    const QImage before = picture1.image().copy();
    const QImage barBefore = f.ui().Colorbar->image().copy();

    f.ui().FalseTricolor->setChecked(true);
    // The inequality checks show that the controls did repaint their own areas; without them the
    // final comparison would also pass if nothing had happened.
    QVERIFY(f.ui().Colorbar->image() != barBefore);
    f.ui().numlevels->setText(QStringLiteral("7"));
    f.ui().Falserandom->setChecked(true);
    const QImage barAfterSchemes = f.ui().Colorbar->image().copy();
    f.ui().Darkest->setValue(100);
    QVERIFY(f.ui().Colorbar->image() != barAfterSchemes);
    // 50 lies below Darkest at 100, so this also runs the correction that pushes Brightest up to
    // 101.
    f.ui().Brightest->setValue(50);
    const QImage curveBefore = f.ui().Picture3->image().copy();
    f.ui().Mboost->setValue(40);
    QVERIFY(f.ui().Picture3->image() != curveBefore);
    const QImage barBeforeBoosts = f.ui().Colorbar->image().copy();
    f.ui().Dboost->setValue(-80);
    f.ui().Boostreset->click();
    QCOMPARE(f.ui().Colorbar->image(), barBeforeBoosts);  // the bar never shows the boosts
    QCOMPARE(picture1.image(), before);
}

QTEST_MAIN(tst_SchemesAndRange)
#include "tst_schemesandrange.moc"
