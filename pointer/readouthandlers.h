#pragma once
// Everything the mouse does over the image: the pixel readout and its mark on the curve,
// click-set, the range message and the zoom request.

#include "core/imagegrid.h"
#include "core/levelrule.h"
#include "core/valueunits.h"
#include "display/view.h"
#include "range/clickset.h"

#include <QObject>

#include <chrono>
#include <functional>
#include <optional>
#include <utility>

class PictureSurface;
class QCheckBox;
class QLabel;
class QLineEdit;
class QScrollBar;

namespace crescent {

class BoostCurve;

// What holds the thread while the range message shows, given how long. The program's own
// measures elapsed time and keeps the window painting; a test puts in one that returns at once.
using WaitClock = std::function<void(std::chrono::milliseconds)>;
void waitPainting(std::chrono::milliseconds wait);

// The values of the FITS frame behind the grid, where there is one: the frame's own value
// of grid cell (x, y), NaN when blank; nothing for an image from a text file.
class FrameValues {
public:
    virtual std::optional<double> frameValueAt(int x, int y) const = 0;

protected:
    ~FrameValues() = default;
};

struct ReadoutControls {
    PictureSurface* Picture1;
    QLabel* labX;
    QLineEdit* Xbox;
    QLabel* labY;
    QLineEdit* Ybox;
    QLabel* labPIXVAL;
    QLineEdit* VALUEbox;
    QCheckBox* ClickMax;
    QCheckBox* ClickMin;
    PictureSurface* Picture4;  // the range message
    PictureSurface* Picture3;  // the enhancement curve, marked at the value under the pointer
    QScrollBar* Darkest;       // moved by click-set, which raises their own handlers
    QScrollBar* Brightest;
};

class ReadoutHandlers : public QObject {
    Q_OBJECT
public:
    // The Pixel Value box shows the frame's own value where `frameValues` has one, else the
    // grid's; `units` turn the range ends into the values shown.
    ReadoutHandlers(const ReadoutControls& controls, const ImageGrid& imgdata, const ValueUnits& units,
                    const FrameValues& frameValues, DisplayRange& range, ZoomView& zoom, double& frac,
                    BoostCurve& curve);

    void onPicture1MouseMove(double x, double y);
    // The grid holds other values (a frame's window moved): the boxes read the point last read again.
    void onImageRefilled();
    void onPicture1MouseDown(Qt::MouseButton button, double x, double y);
    void markcurve();
    void onClickMaxClick();
    void onClickMinClick();

    ClickMode clickmode() const { return clickmode_; }
    // How long the range message stays, and what waits it out; tests shorten or replace it.
    void setRangeMessageWait(std::chrono::milliseconds wait) { rangeMessageWait_ = wait; }
    void setWaitClock(WaitClock clock) { waitClock_ = std::move(clock); }

signals:
    // A click with another button than the left: the centre is set, the dialog is wanted.
    void zoomRequested();

private:
    std::optional<std::pair<double, double>> lastRead_;  // where the pointer was last read
    // The range end the value in the Pixel Value box gives, in grid units; nothing for a blank.
    std::optional<double> clickedValue() const;

    ReadoutControls ui;
    const ImageGrid& imgdata_;
    const ValueUnits& units_;
    const FrameValues& frameValues_;
    DisplayRange& range_;
    ZoomView& zoom_;
    double& frac_;
    BoostCurve& curve_;
    ClickMode clickmode_ = ClickMode::None;
    std::chrono::milliseconds rangeMessageWait_{4000};
    WaitClock waitClock_ = waitPainting;
};

}  // namespace crescent
