// Everything the mouse does over the image: readout, click-set, range message, zoom request.
#include "app/mainwindow.h"

#include "core/numbers.h"
#include "core/zlevelfile.h"
#include "range/clickset.h"
#include "range/readout.h"
#include "ui/picturesurface.h"
#include "zoom/magnification.h"
#include "zoom/zoomdialog.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTimer>
#include <QWindow>

using namespace crescent;

namespace {

QString toText(const std::string& text) { return QString::fromStdString(text); }

double readBox(const QLineEdit* box) { return parsenum(box->text().toStdString()); }

// Keeps the window painting while nothing the user does is handled; that input waits
// until the handler returns. Elapsed time is measured, so clock changes do not matter.
void waitPainting(std::chrono::milliseconds wait)
{
    QElapsedTimer waitstart;
    waitstart.start();
    for (qint64 left = wait.count(); left > 0; left = wait.count() - waitstart.elapsed()) {
        QEventLoop loop;
        QTimer::singleShot(std::chrono::milliseconds(left), Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
}

}  // namespace

void MainWindow::connectReadoutHandlers()
{
    connect(ui.Picture1, &PictureSurface::mouseMoved, this,
            [this](Qt::MouseButtons, Qt::KeyboardModifiers, double x, double y) { onPicture1MouseMove(x, y); });
    connect(ui.Picture1, &PictureSurface::mousePressed, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers, double x, double y) { onPicture1MouseDown(button, x, y); });
    // toggled, unlike clicked, also fires when code changes a box; click-set relies on that to
    // reset the mode.
    connect(ui.ClickMax, &QCheckBox::toggled, this, &MainWindow::onClickMaxClick);
    connect(ui.ClickMin, &QCheckBox::toggled, this, &MainWindow::onClickMinClick);
}

void MainWindow::onPicture1MouseMove(double x, double y)
{
    ui.Xbox->setText(toText(singleText(static_cast<float>(x))));
    ui.Ybox->setText(toText(singleText(static_cast<float>(y))));
    const auto cell = cellUnder(x, y);
    if (!cell) {
        ui.VALUEbox->setText(QString());
        // Leaves frac and the curve as they were, so a move outside the grid does not shift the
        // mark.
        return;
    }
    const double value = state_.imgdata.at(cell->x, cell->y);
    ui.VALUEbox->setText(toText(numberText(value)));
    // The value's place in the range: with ends 1000 and 3000, a value of 1500 gives 0.25. Values
    // beyond an end fall below 0 or above 1.
    state_.frac = (value - state_.darkval) / (state_.brightval - state_.darkval);
    markcurve();
}

void MainWindow::markcurve()
{
    // Redrawing clears Picture3 first, which removes the previous mark; without it the green lines
    // would pile up.
    Boostcurve();
    if (state_.frac >= 0 && state_.frac <= 1)
        ui.Picture3->line(state_.frac, -1, state_.frac, 1, qRgb(0, 255, 0));
}

// Works from the boxes that the last move filled, not from the position of the press. A button
// other than the left asks for the zoom whatever the click mode is; a left click sets the chosen
// range end, or shows the range message when none is chosen.
void MainWindow::onPicture1MouseDown(Qt::MouseButton button, double, double)
{
    if (button != Qt::LeftButton) {
        // The zoom request: the centre is the position last shown in the boxes.
        state_.zoomx = readBox(ui.Xbox);
        state_.zoomy = static_cast<float>(readBox(ui.Ybox));
        closingStep();
        ZoomDialog& dialog = *ccdZoom_;
        dialog.move(ZoomDialog::screenPosition);
        dialog.show();
        // A window has no handle until it has been created, so this comes after show().
        if (windowHandle() && dialog.windowHandle())
            dialog.windowHandle()->setTransientParent(windowHandle());  // kept in front of Form1
        dialog.raise();
        dialog.activateWindow();
        // show() returns at once; disabling this window keeps the user in the dialog, and it is
        // still disabled when this handler returns.
        setEnabled(false);
        writeMagnification(state_.zoomfac);
        return;
    }

    if (state_.clickmode == "Bright") {
        const std::int32_t clickval = toInt32(readBox(ui.VALUEbox));
        state_.brightval = brightEndFor(clickval, state_.darkval);
        // Moving the bar runs onBrightestChange, which replaces brightval with the bar's own
        // value: at 458 it becomes 0.458 of maxval. If the bar already stands there, no handler
        // runs and the value from the click stays.
        ui.Brightest->setValue(scrollPositionFor(state_.brightval));
        if (ui.Brightest->value() <= ui.Darkest->value())
            ui.Brightest->setValue(ui.Darkest->value() + 1);
        // Unchecking runs onClickMaxClick, which sets the mode back to None, so one tick serves
        // one click.
        ui.ClickMax->setChecked(false);
        return;
    }
    if (state_.clickmode == "Dark") {
        const std::int32_t clickval = toInt32(readBox(ui.VALUEbox));
        state_.darkval = darkEndFor(clickval, state_.brightval);
        ui.Darkest->setValue(scrollPositionFor(state_.darkval));
        if (ui.Darkest->value() >= ui.Brightest->value())
            ui.Darkest->setValue(ui.Brightest->value() - 1);
        ui.ClickMin->setChecked(false);
        return;
    }

    // The range message, over the readout controls.
    QWidget* const covered[] = {ui.labX, ui.labY, ui.labPIXVAL, ui.Xbox, ui.Ybox, ui.VALUEbox, ui.ClickMax, ui.ClickMin};
    for (QWidget* control : covered)
        control->hide();
    ui.Picture4->cls();
    ui.Picture4->show();
    ui.Picture4->print(toText(brightMessageLine(state_.brightval)));
    ui.Picture4->print(toText(darkMessageLine(state_.darkval)));
    closingStep();
    waitPainting(rangeMessageWait_);
    ui.Picture4->hide();
    for (QWidget* control : covered)
        control->show();
}

void MainWindow::onClickMaxClick()
{
    if (ui.ClickMax->isChecked()) {
        // Unchecking ClickMin can run onClickMinClick, which sets None; the mode is therefore
        // assigned after it, or the choice would be lost.
        ui.ClickMin->setChecked(false);
        state_.clickmode = "Bright";
    } else {
        state_.clickmode = "None";
    }
}

void MainWindow::onClickMinClick()
{
    if (ui.ClickMin->isChecked()) {
        ui.ClickMax->setChecked(false);
        state_.clickmode = "Dark";
    } else {
        state_.clickmode = "None";
    }
}
