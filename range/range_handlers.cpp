// The display range scroll bars and the brightness boosts.
#include "app/mainwindow.h"

#include "core/numbers.h"
#include "range/boostcurve.h"
#include "ui/picturesurface.h"

#include <QPushButton>
#include <QScrollBar>

using namespace crescent;

namespace {

// Keeps the range at least 1 wide, so no level mapping divides by zero.
void collapseGuard(WindowState& state)
{
    if (intFloor(state.brightval - state.darkval) != 0)
        return;
    if (state.darkval == 0)
        state.brightval = state.darkval + 1;
    else
        state.darkval = state.brightval - 1;
}

}  // namespace

void MainWindow::connectRangeHandlers()
{
    // valueChanged is delivered at once, so a handler that moves its own bar re-enters
    // itself before it goes on, and setting the same value again raises nothing.
    connect(ui.Darkest, &QScrollBar::valueChanged, this, &MainWindow::onDarkestChange);
    connect(ui.Brightest, &QScrollBar::valueChanged, this, &MainWindow::onBrightestChange);
    connect(ui.Dboost, &QScrollBar::valueChanged, this, &MainWindow::onDboostChange);
    connect(ui.Mboost, &QScrollBar::valueChanged, this, &MainWindow::onMboostChange);
    connect(ui.Bboost, &QScrollBar::valueChanged, this, &MainWindow::onBboostChange);
    connect(ui.Boostreset, &QPushButton::clicked, this, &MainWindow::onBoostresetClick);
}

void MainWindow::onDarkestChange()
{
    if (ui.Darkest->value() >= ui.Brightest->value())
        ui.Darkest->setValue(ui.Brightest->value() - 1);
    state_.darkval = (ui.Darkest->value() / 1000.0) * maxval;
    collapseGuard(state_);
    Paintcolorbar();
}

void MainWindow::onBrightestChange()
{
    if (ui.Brightest->value() <= ui.Darkest->value())
        ui.Brightest->setValue(ui.Darkest->value() + 1);
    state_.brightval = (ui.Brightest->value() / 1000.0) * maxval;
    collapseGuard(state_);
    Paintcolorbar();
}

void MainWindow::onDboostChange()
{
    state_.boosts.darkexp = ui.Dboost->value() / 100.0;
    Boostcurve();
}

void MainWindow::onMboostChange()
{
    state_.boosts.midexp = ui.Mboost->value() / 100.0;
    Boostcurve();
}

void MainWindow::onBboostChange()
{
    state_.boosts.brightexp = ui.Bboost->value() / 100.0;
    Boostcurve();
}

void MainWindow::onBoostresetClick()
{
    ui.Dboost->setValue(0);
    ui.Mboost->setValue(0);
    ui.Bboost->setValue(0);
    state_.boosts = {};
    Boostcurve();
}

void MainWindow::Boostcurve()
{
    ui.Picture3->cls();
    for (const CurvePoint& point : boostCurvePoints(state_.boosts))
        ui.Picture3->pset(point.curvex, point.curvey);
}
