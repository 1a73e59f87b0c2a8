/*
 * Turns pointer movement and clicks over the image into box text, range ends, a curve mark and
 * zoom requests. A move fills the boxes, and a later click takes its value or zoom centre from
 * that box text, not from the grid or the click's own coordinates. What a left click does depends
 * on the click mode set by the two check boxes: it sets one range end, or shows the range message
 * when neither is ticked. The range, zoom centre and curve fraction are held by reference, so
 * changes reach their owners at once and those objects must outlive the handler.
 */
#include "pointer/readouthandlers.h"

#include "core/numbers.h"
#include "range/rangehandlers.h"
#include "pointer/readout.h"
#include "ui/closingstep.h"
#include "ui/picturesurface.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTimer>

#include <cmath>

namespace crescent {

namespace {

// Both written to the value box and compared against it in clickedValue, so the two uses must
// share one text.
const QString blankText = QStringLiteral("blank");

QString toText(const std::string& text) { return QString::fromStdString(text); }

double readBox(const QLineEdit* box) { return parsenum(box->text().toStdString()); }

// A readout wider than its box shows its leading digits; the whole of it is the tip.
void showInBox(QLineEdit* box, const QString& text)
{
    box->setText(text);
    // setText leaves the cursor at the end, which would scroll a long number to its last digits.
    box->setCursorPosition(0);
    box->setToolTip(text);
}

}  // namespace

// Keeps the window painting while nothing the user does is handled; that input waits
// until the handler returns. Elapsed time is measured, so clock changes do not matter.
void waitPainting(std::chrono::milliseconds wait)
{
    QElapsedTimer waitstart;
    waitstart.start();
    // The time left is worked out again after each pass, so a loop that ends early is followed by
    // another for the remainder. A wait of zero or less returns at once.
    for (qint64 left = wait.count(); left > 0; left = wait.count() - waitstart.elapsed()) {
        QEventLoop loop;
        QTimer::singleShot(std::chrono::milliseconds(left), Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
}

ReadoutHandlers::ReadoutHandlers(const ReadoutControls& controls, const ImageGrid& imgdata, const ValueUnits& units,
                                 const FrameValues& frameValues, DisplayRange& range, ZoomView& zoom, double& frac,
                                 BoostCurve& curve)
    : ui(controls), imgdata_(imgdata), units_(units), frameValues_(frameValues), range_(range), zoom_(zoom),
      frac_(frac), curve_(curve)
{
    ui.Picture1->setKeyboardPointer(true);  // the arrow keys read, Enter clicks, the Menu key zooms
    connect(ui.Picture1, &PictureSurface::mouseMoved, this,
            [this](Qt::MouseButtons, Qt::KeyboardModifiers, double x, double y) { onPicture1MouseMove(x, y); });
    connect(ui.Picture1, &PictureSurface::mousePressed, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers, double x, double y) { onPicture1MouseDown(button, x, y); });
    // toggled also fires when code changes the box, which the handlers rely on to clear the click
    // mode.
    connect(ui.ClickMax, &QCheckBox::toggled, this, &ReadoutHandlers::onClickMaxClick);
    connect(ui.ClickMin, &QCheckBox::toggled, this, &ReadoutHandlers::onClickMinClick);
}

void ReadoutHandlers::onImageRefilled()
{
    if (lastRead_)
        onPicture1MouseMove(lastRead_->first, lastRead_->second);
}

void ReadoutHandlers::onPicture1MouseMove(double x, double y)
{
    // Kept before the bounds test, so a refill also repeats a reading outside the grid.
    lastRead_ = std::pair{x, y};
    showInBox(ui.Xbox, toText(singleText(static_cast<float>(x))));
    showInBox(ui.Ybox, toText(singleText(static_cast<float>(y))));
    const auto cell = cellUnder(x, y);
    if (!cell) {
        showInBox(ui.VALUEbox, QString());
        return;
    }
    const double value = imgdata_.at(cell->x, cell->y);
    if (const std::optional<double> own = frameValues_.frameValueAt(cell->x, cell->y))
        showInBox(ui.VALUEbox, std::isnan(*own) ? blankText : toText(units_.text(*own)));
    else
        showInBox(ui.VALUEbox, toText(units_.gridText(value)));
    // Uses the grid value, in the same units as the range ends, even when the box shows the
    // frame's own. With ends 100 and 300, a value of 150 gives 0.25. Equal ends give an infinity
    // or NaN, which markcurve does not draw.
    frac_ = (value - range_.darkval) / (range_.brightval - range_.darkval);
    markcurve();
}

void ReadoutHandlers::markcurve()
{
    curve_.Boostcurve();
    if (frac_ >= 0 && frac_ <= 1)
        ui.Picture3->line(frac_, -1, frac_, 1, qRgb(0, 255, 0));
}

void ReadoutHandlers::onPicture1MouseDown(Qt::MouseButton button, double, double)
{
    if (button != Qt::LeftButton) {
        // The zoom request: the centre is the position last shown in the boxes.
        zoom_.zoomx = readBox(ui.Xbox);
        zoom_.zoomy = static_cast<float>(readBox(ui.Ybox));
        closingStep();
        emit zoomRequested();
        return;
    }

    // The box is read only in a click-set mode, so a plain click over a blank cell still shows the
    // message.
    const std::optional<double> clickval = clickmode_ == ClickMode::None ? std::nullopt : clickedValue();
    if (clickmode_ != ClickMode::None && !clickval)
        return;  // a blank cell stands for no value
    if (clickmode_ == ClickMode::Bright) {
        range_.brightval = brightEndFor(*clickval, range_.darkval);
        ui.Brightest->setValue(scrollPositionFor(range_.brightval));
        // Keeps the bright bar above the dark one: with both at 40, it moves to 41.
        if (ui.Brightest->value() <= ui.Darkest->value())
            ui.Brightest->setValue(ui.Darkest->value() + 1);
        showRangeEnds(*ui.Darkest, *ui.Brightest, range_, units_);  // the bar may have kept its place
        // Unticking runs onClickMaxClick, which returns the mode to None, so each tick sets one
        // end only.
        ui.ClickMax->setChecked(false);
        return;
    }
    if (clickmode_ == ClickMode::Dark) {
        range_.darkval = darkEndFor(*clickval, range_.brightval);
        ui.Darkest->setValue(scrollPositionFor(range_.darkval));
        if (ui.Darkest->value() >= ui.Brightest->value())
            ui.Darkest->setValue(ui.Brightest->value() - 1);
        showRangeEnds(*ui.Darkest, *ui.Brightest, range_, units_);
        ui.ClickMin->setChecked(false);
        return;
    }

    // The range message, over the readout controls.
    QWidget* const covered[] = {ui.labX, ui.labY, ui.labPIXVAL, ui.Xbox, ui.Ybox, ui.VALUEbox, ui.ClickMax, ui.ClickMin};
    for (QWidget* control : covered)
        control->hide();
    ui.Picture4->cls();
    ui.Picture4->show();
    ui.Picture4->print(toText(brightMessageLine(range_.brightval, units_)));
    ui.Picture4->print(toText(darkMessageLine(range_.darkval, units_)));
    ui.Picture4->announceText();
    closingStep();
    // The default clock holds back user input, so no second click can enter this handler before
    // the controls return.
    waitClock_(rangeMessageWait_);
    ui.Picture4->hide();
    for (QWidget* control : covered)
        control->show();
}

std::optional<double> ReadoutHandlers::clickedValue() const
{
    // Read from the box as the user saw it: an image from a text file gives whole values.
    if (ui.VALUEbox->text() == blankText)
        return std::nullopt;
    const double shown = readBox(ui.VALUEbox);
    // With no digits the shown number is rounded to a whole one; otherwise it is converted from
    // shown units back to grid units.
    return units_.digits == 0 ? double(toInt32(shown)) : units_.gridValue(shown);
}

void ReadoutHandlers::onClickMaxClick()
{
    if (ui.ClickMax->isChecked()) {
        // Must come before the mode is set: unticking a ticked ClickMin runs onClickMinClick,
        // which sets the mode to None.
        ui.ClickMin->setChecked(false);
        clickmode_ = ClickMode::Bright;
    } else {
        clickmode_ = ClickMode::None;
    }
}

void ReadoutHandlers::onClickMinClick()
{
    if (ui.ClickMin->isChecked()) {
        ui.ClickMax->setChecked(false);
        clickmode_ = ClickMode::Dark;
    } else {
        clickmode_ = ClickMode::None;
    }
}

}  // namespace crescent
