/*
 * Ties the range and boost bars to one DisplayRange: a moved bar writes its end or exponent there,
 * and the tips and the colour bar or boost curve are then refreshed from it. The automatic rules
 * run the other way, from image values to bars, and set off the same handlers. Bars hold only
 * thousandths of full scale while the range holds exact values, so setRangeBy writes the ends
 * again once the bars stand.
 */
#include "range/rangehandlers.h"

#include "core/numbers.h"
#include "display/colourbar.h"
#include "range/autorange.h"
#include "range/boostcurve.h"
#include "range/zscale.h"
#include "ui/picturesurface.h"
#include "ui/scaledbar.h"

#include <QPushButton>
#include <QScrollBar>

namespace crescent {

namespace {

// Keeps the range at least 1 wide, so no level mapping divides by zero.
void collapseGuard(DisplayRange& range)
{
    // Neighbouring bar steps lie about 65.5 values apart, but an end left by setRangeBy can lie
    // closer to the other: 500 and 500.4 become 499.4 and 500.4.
    if (intFloor(range.brightval - range.darkval) != 0)
        return;
    if (range.darkval == 0)
        range.brightval = range.darkval + 1;
    else
        range.darkval = range.brightval - 1;
}

// A boost bar shows only its exponent's place; the tip gives the factor it stands for.
void showBoostFactor(QScrollBar& bar, double exponent)
{
    bar.setToolTip(QString::fromStdString(boostFactorText(exponent)));
}

}  // namespace

void showRangeEnds(QScrollBar& Darkest, QScrollBar& Brightest, const DisplayRange& range, const ValueUnits& units)
{
    // The texts come from the range, not the bars, because a bar position holds an exact end only
    // to its nearest step.
    const QString darkText = QString::fromStdString(units.gridText(range.darkval));
    const QString brightText = QString::fromStdString(units.gridText(range.brightval));
    Darkest.setToolTip(QStringLiteral("Darkest at pixel value %1 and below (Ctrl+R sets it to the image's 0.5 % "
                                          "value, Ctrl+Shift+R by zscale)")
                           .arg(darkText));
    Brightest.setToolTip(
        QStringLiteral("Brightest at pixel value %1 and above (Ctrl+R sets it to the image's 99.5 % value, "
                       "Ctrl+Shift+R by zscale)")
            .arg(brightText));
    const double lowest = units.shown(0), highest = units.shown(maxval);
    showScaledValue(Darkest, units.shown(range.darkval), darkText, lowest, highest);
    showScaledValue(Brightest, units.shown(range.brightval), brightText, lowest, highest);
}

RangeHandlers::RangeHandlers(const RangeControls& controls, DisplayRange& range, ColourBar& colourBar,
                             const ImageGrid& imgdata, const ImageExtent& extent, const ValueUnits& units)
    : ui(controls), range_(range), colourBar_(colourBar), imgdata_(imgdata), extent_(extent), units_(units)
{
    // valueChanged is delivered at once, so a handler that moves its own bar re-enters
    // itself before it goes on, and setting the same value again raises nothing.
    connect(ui.Darkest, &QScrollBar::valueChanged, this, &RangeHandlers::onDarkestChange);
    connect(ui.Brightest, &QScrollBar::valueChanged, this, &RangeHandlers::onBrightestChange);
    connect(ui.Dboost, &QScrollBar::valueChanged, this, &RangeHandlers::onDboostChange);
    connect(ui.Mboost, &QScrollBar::valueChanged, this, &RangeHandlers::onMboostChange);
    connect(ui.Bboost, &QScrollBar::valueChanged, this, &RangeHandlers::onBboostChange);
    connect(ui.Boostreset, &QPushButton::clicked, this, &RangeHandlers::onBoostresetClick);
    // Connecting raises no signal, so the tips are filled here from what the range already holds.
    showRangeEnds(*ui.Darkest, *ui.Brightest, range_, units_);
    showBoostFactor(*ui.Dboost, range_.boosts.darkexp);
    showBoostFactor(*ui.Mboost, range_.boosts.midexp);
    showBoostFactor(*ui.Bboost, range_.boosts.brightexp);
}

void RangeHandlers::onDarkestChange()
{
    // With Brightest at 600, Darkest moved to 700 goes back to 599. The nested call stores that,
    // and the lines below read the bar again, so they store the same value.
    if (ui.Darkest->value() >= ui.Brightest->value())
        ui.Darkest->setValue(ui.Brightest->value() - 1);
    range_.darkval = (ui.Darkest->value() / 1000.0) * maxval;
    collapseGuard(range_);
    showRangeEnds(*ui.Darkest, *ui.Brightest, range_, units_);
    colourBar_.Paintcolorbar();
}

void RangeHandlers::onBrightestChange()
{
    if (ui.Brightest->value() <= ui.Darkest->value())
        ui.Brightest->setValue(ui.Darkest->value() + 1);
    range_.brightval = (ui.Brightest->value() / 1000.0) * maxval;
    collapseGuard(range_);
    showRangeEnds(*ui.Darkest, *ui.Brightest, range_, units_);
    colourBar_.Paintcolorbar();
}

void RangeHandlers::onDboostChange()
{
    range_.boosts.darkexp = ui.Dboost->value() / 100.0;
    showBoostFactor(*ui.Dboost, range_.boosts.darkexp);
    Boostcurve();
}

void RangeHandlers::onMboostChange()
{
    range_.boosts.midexp = ui.Mboost->value() / 100.0;
    showBoostFactor(*ui.Mboost, range_.boosts.midexp);
    Boostcurve();
}

void RangeHandlers::onBboostChange()
{
    range_.boosts.brightexp = ui.Bboost->value() / 100.0;
    showBoostFactor(*ui.Bboost, range_.boosts.brightexp);
    Boostcurve();
}

void RangeHandlers::onBoostresetClick()
{
    // A bar already at 0 raises nothing, so the boosts are cleared and the curve redrawn below
    // whichever bars moved.
    ui.Dboost->setValue(0);
    ui.Mboost->setValue(0);
    ui.Bboost->setValue(0);
    range_.boosts = {};
    Boostcurve();
}

void RangeHandlers::applyAutoRange()
{
    // When the rule finds no ends, as with no finite pixel value, the range stays as it was and
    // Display is not clicked.
    if (setAutoRange())
        ui.Display->click();
}

bool RangeHandlers::setAutoRange() { return setRangeBy(autoRange); }

void RangeHandlers::applyZscaleRange()
{
    if (setRangeBy(zscaleRange))
        ui.Display->click();
}

bool RangeHandlers::setRangeBy(RangeRule rule)
{
    const std::optional<RangeEnds> ends = rule(imgdata_, extent_);
    if (!ends)
        return false;
    // Setting the bars runs their handlers. The one moved first never meets the other, so
    // neither order rule shifts a bar from where it is put.
    const RangeBarPositions bars = rangeBarPositionsFor(*ends);
    // From bars at 100 and 200 to 300 and 400, Brightest has to go first: Darkest moved first
    // would be held at 199. When the new Darkest lies below the present Brightest, it can go
    // first, and Brightest then lands above it.
    if (bars.darkest < ui.Brightest->value()) {
        ui.Darkest->setValue(bars.darkest);
        ui.Brightest->setValue(bars.brightest);
    } else {
        ui.Brightest->setValue(bars.brightest);
        ui.Darkest->setValue(bars.darkest);
    }
    // A bar that moved set its end to its own thousandths; the ends are the image's values.
    range_.darkval = ends->darkval;
    // An end of 1000 puts its bar at 15, whose handler stores 983.025; writing the end after the
    // bars brings back 1000.
    range_.brightval = ends->brightval;
    // Needed even when neither bar moved, since then no handler has shown the new ends.
    showRangeEnds(*ui.Darkest, *ui.Brightest, range_, units_);
    colourBar_.Paintcolorbar();
    return true;
}

void RangeHandlers::Boostcurve()
{
    ui.Picture3->cls();
    for (const CurvePoint& point : boostCurvePoints(range_.boosts))
        ui.Picture3->pset(point.curvex, point.curvey);
}

}  // namespace crescent
