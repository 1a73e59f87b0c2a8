#pragma once
// The frame window beside the main window: it shows the frame the grid shows a window of
// (or the grid itself, for a text image) in the colours of the last display pass, the
// grid's window as a rectangle, and moves that window where it is clicked or dragged. Its
// pyramid of block means is built off the window's thread, once a frame; for a frame too
// large to hold, in one pass over its file, and the part it shows at full resolution is
// read from the file as the view comes to it.

#include "core/colourtable.h"
#include "core/imageextent.h"
#include "core/imagegrid.h"
#include "core/levelrule.h"
#include "core/valueunits.h"
#include "fits/framepyramid.h"
#include "framewindow/framewindow.h"
#include "ui/latestjob.h"

#include <QObject>

#include <memory>
#include <vector>

namespace crescent {

class FrameHandlers;

namespace fits {
class Frame;
}

class FrameWindowHandlers : public QObject {
    Q_OBJECT
public:
    // The window opens beside `mainWindow`, where the screen has room.
    // `units`: what the grid's values stand for, as the frame handlers set them.
    FrameWindowHandlers(QWidget& mainWindow, FrameHandlers& frames, const ColourTable& colortab,
                        const DisplayRange& range, const ValueUnits& units, const ImageGrid& imgdata);
    ~FrameWindowHandlers() override;

    FrameWindow& window() { return *window_; }
    const fits::FramePyramid* pyramid() const { return pyramid_.get(); }

    // F6: opens the window, or closes it.
    void toggle();
    // A load put a new image or frame into the grid.
    void onLoaded(const QString& name);
    // Another frame, HDU or plane is shown.
    void onFrameChanged();
    // The grid shows another window of the frame.
    void onRefilled();
    // A display pass drew the picture: the window takes its colours.
    void onPassFinished();

private:
    void showFrame();
    void showBeside();
    void showGridImage();
    void startPyramid();
    void showPyramid(std::shared_ptr<fits::FramePyramid> pyramid);
    void readShownPart();
    void showGridWindow();
    QString readingText(const FrameReading& reading) const;

    QWidget& mainWindow_;
    FrameHandlers& frames_;
    const ColourTable& colortab_;
    const DisplayRange& range_;
    const ValueUnits& units_;
    const ImageGrid& imgdata_;
    std::unique_ptr<FrameWindow> window_;
    std::shared_ptr<const fits::Frame> frame_;       // none for a text image
    std::shared_ptr<fits::FramePyramid> pyramid_;
    std::vector<double> pixels_;  // a text image's grid, or the part of a frame read from its file
    QString fileName_;
    bool closedByUser_ = false;
    bool placed_ = false;  // put beside the main window once; the user's moves are kept after
    bool pyramidWanted_ = false;  // a new frame whose pyramid is not built yet
    LatestJob pyramidJob_;
    LatestJob partJob_;
};

}  // namespace crescent
