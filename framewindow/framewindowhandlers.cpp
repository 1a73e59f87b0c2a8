/*
 * Feeds the frame window from the frame handlers, or from the grid when there is no frame. A new
 * frame cancels running jobs, hands the painter its held pixels and colours, and starts the
 * pyramid job once the window is visible. For a frame not held, each view change may start a
 * second job that reads the part in view. The painter works on bare pointers into pixels_,
 * pyramid_ and the frame's own storage, so whatever replaces one of these must hand over the new
 * pointer before control returns to the event loop and a paint can run.
 */
#include "framewindow/framewindowhandlers.h"

#include "fits/frame.h"
#include "fits/framehandlers.h"

#include <QApplication>
#include <QFileInfo>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace crescent {

namespace {

// A frame not held shows at most this many pixels a side at full resolution at once.
constexpr long long mostPartSide = 2048;

// The returned function refers to the watch and must not outlive it; here it is used only inside
// the job's own call. Its false result asks the reader to stop.
fits::ReadWatch readWatch(const JobWatch& watch)
{
    return [&watch](double done) {
        watch.report(done);
        return !watch.stopped();
    };
}

}  // namespace

FrameWindowHandlers::FrameWindowHandlers(QWidget& mainWindow, FrameHandlers& frames, const ColourTable& colortab,
                                         const DisplayRange& range, const ValueUnits& units,
                                         const ImageGrid& imgdata)
    : mainWindow_(mainWindow)
    , frames_(frames)
    , colortab_(colortab)
    , range_(range)
    , units_(units)
    , imgdata_(imgdata)
    , window_(std::make_unique<FrameWindow>())
{
    // It never keeps the program running on its own.
    window_->setAttribute(Qt::WA_QuitOnClose, false);
    window_->setReadingText([this](const FrameReading& reading) { return readingText(reading); });
    connect(window_.get(), &FrameWindow::centreRequested, this,
            [this](double x, double y) { frames_.centreOn(x, y); });
    connect(window_.get(), &FrameWindow::closedByUser, this, [this] { closedByUser_ = true; });
    connect(window_.get(), &FrameWindow::viewChanged, this, &FrameWindowHandlers::readShownPart);
    // Capped at 99, so the text never claims to be complete while the result is still on its way;
    // showPyramid then removes it.
    connect(&pyramidJob_, &LatestJob::progressed, this,
            [this](int tenths) { window_->setProgress(std::min(tenths * 10, 99)); });
    window_->showFrame(QString(), gridWidth, gridHeight);
    showGridImage();
}

FrameWindowHandlers::~FrameWindowHandlers() = default;

void FrameWindowHandlers::toggle()
{
    if (window_->isVisible()) {
        // Closing this way also sets closedByUser_ through the window's signal, after which
        // showFrame no longer opens the window by itself.
        window_->close();
        // Nothing else gives the main window the keyboard back where no window manager runs.
        mainWindow_.activateWindow();
        return;
    }
    showBeside();
    window_->raise();
    window_->activateWindow();
    // A frame that came while the window was hidden has its pyramid built only now, when it is
    // first needed.
    if (pyramidWanted_)
        startPyramid();
}

void FrameWindowHandlers::onLoaded(const QString& name)
{
    fileName_ = QFileInfo(name).fileName();
    // Without a frame the pointers are both null and say nothing about the grid, so a newly loaded
    // text image always goes through showFrame.
    if (frame_ && frames_.sharedFrame() == frame_)
        window_->showFrame(fileName_, frame_->width(), frame_->height());  // shown already: named now
    else
        showFrame();
}

void FrameWindowHandlers::onFrameChanged()
{
    if (frames_.sharedFrame() != frame_)
        showFrame();
}

void FrameWindowHandlers::showFrame()
{
    // Both jobs work for the former frame, so they are cancelled before frame_ changes and their
    // results would be taken for the new one's.
    pyramidJob_.cancel();
    partJob_.cancel();
    window_->setProgress(std::nullopt);
    frame_ = frames_.sharedFrame();
    pyramid_.reset();
    window_->painter().setPyramid(nullptr);
    if (!frame_) {
        window_->showFrame(fileName_, gridWidth, gridHeight);
        showGridImage();
        return;
    }
    pixels_.clear();
    const fits::Frame::HeldPixels held = frame_->heldPixels();
    FramePixels pixels;
    pixels.shorts = held.shorts;
    pixels.floats = held.floats;
    pixels.doubles = held.doubles;
    pixels.offset = held.offset;
    // Only a held frame offers all its pixels here; for another, readShownPart hands over a part
    // when the view comes close enough.
    if (frame_->held()) {
        pixels.columns = frame_->width();
        pixels.rows = frame_->height();
    }
    window_->painter().setPixels(pixels);
    window_->painter().setColours(colortab_, range_, units_);
    window_->showFrame(fileName_, frame_->width(), frame_->height());
    showGridWindow();
    // Set before the window may open, and cleared by startPyramid. If the window stays hidden, the
    // flag leaves the work to toggle.
    pyramidWanted_ = true;
    // A frame no larger than the grid does not open the window, nor does any frame once the user
    // has closed it.
    if (!window_->isVisible() && !closedByUser_ && (frame_->width() > gridWidth || frame_->height() > gridHeight)) {
        // Opening by itself, it leaves the keyboard where it was, where the platform would not.
        QWidget* active = QApplication::activeWindow();
        showBeside();
        if (active)
            active->activateWindow();
    }
    if (window_->isVisible())
        startPyramid();
}

void FrameWindowHandlers::onRefilled() { showGridWindow(); }

void FrameWindowHandlers::onPassFinished()
{
    // A text image has its values copied from the grid again, so the window follows what the pass
    // has just drawn.
    if (!frame_)
        showGridImage();
    window_->painter().setColours(colortab_, range_, units_);
    window_->refresh();
}

void FrameWindowHandlers::showBeside()
{
    // Right of the main window where the screen has room, else below it, else where it fits.
    if (!placed_) {
        placed_ = true;
        const QRect main = mainWindow_.frameGeometry();
        const QScreen* screen = mainWindow_.screen();
        // With no screen known, a square of 4096 from the main window's corner serves as the room.
        const QRect room = screen ? screen->availableGeometry() : QRect(main.topLeft(), QSize(4096, 4096));
        const QSize size = window_->frameGeometry().size();
        QPoint at(main.right() + 1, main.top());
        // QRect::right() is the last column inside, hence the - 1: a window 640 wide placed at 800
        // ends at 1439 and just fits a room 1440 wide.
        if (at.x() + size.width() - 1 > room.right())
            at = QPoint(main.left(), main.bottom() + 1);
        // The inner max keeps the bounds in order for a window wider than the room, which then
        // starts at the room's left edge.
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - size.width() + 1)));
        at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() - size.height() + 1)));
        window_->move(at);
    }
    window_->show();
}

void FrameWindowHandlers::showGridImage()
{
    // A text image is the grid itself, its top row at the top; its pyramid is quick to make.
    pixels_.resize(std::size_t(gridWidth) * gridHeight);
    // Frame rows run upwards, so the grid's bottom row, lastRow, is copied first and becomes row 0
    // of pixels_.
    for (int y = 0; y < gridHeight; ++y)
        std::copy_n(imgdata_.row(lastRow - y), gridWidth, pixels_.begin() + std::ptrdiff_t(y) * gridWidth);
    FramePixels pixels;
    pixels.doubles = pixels_.data();
    pixels.columns = gridWidth;
    pixels.rows = gridHeight;
    auto pyramid = std::make_shared<fits::FramePyramid>(gridWidth, gridHeight, true);
    pyramid->addRows(pixels_.data(), gridHeight);
    pyramid_ = std::move(pyramid);
    // The pyramid is already made here, so toggle has no job to start.
    pyramidWanted_ = false;
    window_->painter().setPixels(pixels);
    window_->painter().setPyramid(pyramid_.get());
    window_->setGridWindow(1, 1, gridWidth, gridHeight);
    window_->refresh();
}

void FrameWindowHandlers::startPyramid()
{
    pyramidWanted_ = false;
    window_->setProgress(0);
    // The job holds its own shared pointer to the frame, which stays alive until the job ends even
    // if another frame is shown meanwhile.
    pyramidJob_.start<std::shared_ptr<fits::FramePyramid>>(
        [frame = frame_](const JobWatch& watch) {
            return std::shared_ptr<fits::FramePyramid>(fits::pyramidOf(*frame, readWatch(watch)));
        },
        [this](std::shared_ptr<fits::FramePyramid> pyramid) { showPyramid(std::move(pyramid)); });
}

void FrameWindowHandlers::showPyramid(std::shared_ptr<fits::FramePyramid> pyramid)
{
    // Cleared before the null check, so a build that gave no pyramid does not leave its progress
    // text standing.
    window_->setProgress(std::nullopt);
    if (!pyramid)
        return;
    pyramid_ = std::move(pyramid);
    window_->painter().setPyramid(pyramid_.get());
    window_->refresh();
    readShownPart();
}

void FrameWindowHandlers::readShownPart()
{
    // A frame not held shows its own pixels only where the view comes close: that part is read.
    if (!frame_ || frame_->held() || !window_->isVisible())
        return;
    const FrameViewport& view = window_->viewport();
    const double ratio = window_->devicePixelRatioF();
    // This is the number of frame pixels to a device pixel; from 2 upwards nothing is read. A
    // scale of 0.5 gives 2 at ratio 1 and returns, but gives 1 at ratio 2 and reads.
    if (1 / (view.scale() * ratio) >= 2)
        return;
    const FramePosition topLeft = view.frameAt(0, 0);
    const FramePosition bottomRight = view.frameAt(view.viewWidth(), view.viewHeight());
    // One pixel more is taken on each side and the result kept inside the frame: a view from 100.3
    // to 740.3 starts at 99 and takes 643 columns. The bottom comes from the view's lower right
    // corner, since frame y runs upwards.
    const long long left = std::clamp(static_cast<long long>(std::floor(topLeft.x)) - 1, 0LL, frame_->width() - 1);
    const long long bottom = std::clamp(static_cast<long long>(std::floor(bottomRight.y)) - 1, 0LL, frame_->height() - 1);
    const long long columns = std::min({static_cast<long long>(std::ceil(bottomRight.x)) + 1 - left, mostPartSide,
                                        frame_->width() - left});
    const long long rows = std::min({static_cast<long long>(std::ceil(topLeft.y)) + 1 - bottom, mostPartSide,
                                     frame_->height() - bottom});
    partJob_.start<std::vector<double>>(
        [frame = frame_, left, bottom, columns, rows](const JobWatch& watch) {
            // A failed read becomes an empty vector, which the receiver below ignores, so the
            // pixels already shown stay.
            try {
                // A newer view stops a part not read yet.
                return frame->cells(fits::Window{left + 1, bottom + 1, columns, rows, 1},
                                    [&watch](double) { return !watch.stopped(); });
            } catch (const std::exception&) {
                return std::vector<double>();
            }
        },
        [this, left, bottom, columns, rows](std::vector<double> cells) {
            if (cells.empty())
                return;
            // The place and size come from the request, not from the view, which may have moved
            // while the part was read.
            pixels_ = std::move(cells);
            FramePixels pixels;
            pixels.doubles = pixels_.data();
            pixels.left = left;
            pixels.bottom = bottom;
            pixels.columns = columns;
            pixels.rows = rows;
            window_->painter().setPixels(pixels);
            window_->refresh();
        });
}

void FrameWindowHandlers::showGridWindow()
{
    if (!frame_)
        return;
    const fits::Window& window = frames_.view().window();
    window_->setGridWindow(window.left, window.bottom, window.pixelColumns(), window.pixelRows());
}

QString FrameWindowHandlers::readingText(const FrameReading& reading) const
{
    // Readings count from 1 at the bottom left, so in a text image y equal to gridHeight is shown
    // as row 0 and x 1 as column 0.
    if (frame_)
        return frames_.pointText(reading.x, reading.y, reading.value);
    // A text image by its grid cell, top row 0, as the readout boxes name it.
    return QStringLiteral("x %1 y %2 value %3")
        .arg(reading.x - 1)
        .arg(gridHeight - reading.y)
        .arg(reading.value);
}

}  // namespace crescent
