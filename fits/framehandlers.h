#pragma once
// A FITS frame behind the grid: the grid shows a window of it, panned and binned from the
// keyboard and the wheel over the picture, and the caption names the frame pixel, its
// value and its sky position under the pointer. With an image from a text file there is no
// frame and all of this does nothing.

#include "core/imageextent.h"
#include "core/imagegrid.h"
#include "core/valueunits.h"
#include "fits/frame.h"
#include "fits/frameview.h"
#include "fits/pointertext.h"
#include "fits/skycoordinates.h"
#include "ui/latestjob.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class PictureSurface;
class StatusLine;

namespace crescent {

class FrameHandlers : public QObject {
    Q_OBJECT
public:
    // The wheel and the pointer over `picture` (Picture1); the keys are rows of the window's
    // key commands. `units` is set to what the grid's values stand for at each frame shown,
    // the identity when an image from a text file takes the grid.
    FrameHandlers(PictureSurface& picture, StatusLine& status, ImageGrid& imgdata,
                  ImageExtent& extent, ValueUnits& units);
    ~FrameHandlers() override;

    // A frame opened from its header, the rest of its opening read, and its first window.
    struct Opened {
        std::unique_ptr<fits::Frame> frame;
        std::optional<fits::FrameView> view;
        std::vector<double> cells;
        QString problem;  // why the frame cannot be read, when it cannot
    };
    // Reads what opening `frame` still needs and its first window: at once when that is
    // quick, else off the window's thread with "READING FRAME" and a star a tenth. `done`
    // gets the result on the window's thread, while the picture takes input (after a filter
    // preview, say), unless another load came first.
    void open(std::unique_ptr<fits::Frame> frame, std::function<void(Opened)> done);
    // A load's last part, once the frame and its first window's cells are read: the grid,
    // cleared, shows the window.
    void show(std::unique_ptr<fits::Frame> frame, const fits::FrameView& view, std::vector<double> cells);
    // An image from a text file took the grid.
    void forget();

    bool hasFrame() const { return frame_ != nullptr; }
    // The frame shown, shared with work off the window's thread; none for a text image.
    std::shared_ptr<const fits::Frame> sharedFrame() const { return frame_; }
    const fits::FrameView& view() const { return *view_; }
    const fits::Frame& frame() const { return *frame_; }
    // The frame's own value of grid cell (x, y) (top row 0), blank as NaN; nothing without a
    // frame or outside its window.
    std::optional<double> valueAt(int x, int y) const;
    // What is shown: "HDU 1 (SCI), plane 2 of 3, ...", empty without a frame.
    const QString& facts() const { return facts_; }
    // The same in parts; only with a frame.
    fits::FrameFacts frameFacts() const { return fits::frameFacts(*frame_, view_->window()); }
    // A frame is being opened or a step read off the window's thread.
    bool reading() const { return job_.busy(); }

    // The steps of the keys and the wheel. Each refills the grid and asks for a display pass;
    // without a frame, during the filter lock, while a frame opens, or at an edge they do
    // nothing. A step that reads much of a frame not held reads off the window's thread; a
    // newer step replaces it, and the grid changes when it is read.
    void pan(long long columns, long long rows);  // in cells; right and up are positive
    void centre();
    void binOut();
    void binIn();
    // Centres the grid's window on the FITS point (x, y), as near as the frame's edges let it.
    void centreOn(double x, double y);
    // The caption's words for the FITS point (x, y) of the frame shown, holding `value`.
    QString pointText(double x, double y, double value) const;
    // The next (`step` 1) or previous (-1) plane of a cube, in the same window, the display
    // settings kept: its values are mapped as the plane first shown, so a range means the
    // same values on every plane. Nothing at the first or last plane.
    void stepPlane(int step);

    void onPicture1MouseMove(double x, double y);
    void onPicture1Leave();

signals:
    // The grid holds another window of the frame: a display pass is wanted.
    void refilled();
    // "x 853 y 959 value 1234 RA ...", or empty when the pointer is off the frame's picture.
    void pointerTextChanged(const QString& text);
    // A frame being read off the window's thread was shown, could not be read, or gave way
    // to another load.
    void openEnded();
    // Another frame, HDU or plane is shown, or a text image took the grid.
    void frameChanged();
    // The facts of what is shown changed (another window, bin, plane or frame).
    void factsChanged(const QString& facts);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct CellsRead {
        std::vector<double> cells;
        QString problem;  // the status line's tooltip when the cells cannot be read
        QString status;
    };
    static CellsRead readCells(const fits::Frame& frame, const fits::Window& window, const fits::ReadWatch& watch);
    static Opened readOpening(std::unique_ptr<fits::Frame> frame, std::optional<fits::FrameView> view,
                              const fits::ReadWatch& watch);
    void openIn(std::unique_ptr<fits::Frame> frame, std::optional<fits::FrameView> view,
                std::function<void(Opened)> done);
    void present(std::unique_ptr<fits::Frame> frame, const fits::FrameView& view, std::vector<double> cells);
    void step(const std::function<bool(fits::FrameView&)>& move);
    void showStep(const fits::FrameView& moved, CellsRead read);
    void startReading();
    void whenFree(std::function<void()> apply);
    void stopOpening();
    void fill();
    void showPointerText();
    void showFacts();
    void wheel(int notches, Qt::KeyboardModifiers modifiers, bool sideways);

    PictureSurface& picture_;
    StatusLine& status_;
    ImageGrid& imgdata_;
    ImageExtent& extent_;
    ValueUnits& units_;
    std::shared_ptr<const fits::Frame> frame_;  // shared with a read off the window's thread
    std::optional<fits::FrameView> view_;
    std::optional<fits::FrameView> pending_;  // the view being read off the window's thread
    bool opening_ = false;
    std::function<void()> deferred_;  // a result that came while the picture took no input
    int starsShown_ = 0;
    std::unique_ptr<fits::SkyCoordinates> sky_;
    fits::ValuePrecision precision_ = fits::ValuePrecision::integers;  // of the frame's values
    std::vector<double> cells_;  // the window's cells, bottom row first
    std::optional<std::pair<double, double>> pointer_;  // where the pointer is over Picture1
    QString pointerText_;
    QString facts_;
    int wheelAngle_ = 0;  // eighths of a degree not yet a whole notch
    LatestJob job_;       // last, so a read under way stops before the rest goes
};

}  // namespace crescent
