/*
 * Keeps a frame, its view and the cells of that view's window, and replaces them together once a
 * read has succeeded. Steps move a copy of the view and read its window, either at once or in the
 * one job `job_`; `showStep` then stores the result and refills the grid. Loads go through
 * `openIn` and end in `present`. A result from the job passes `whenFree`, which parks it in
 * `deferred_` while the picture is disabled, and the event filter releases it later. A new load
 * first drops the job, the pending view and the parked result, so nothing read for the old frame
 * lands on the new one.
 */
#include "fits/framehandlers.h"

#include "core/numbers.h"
#include "fits/gridvalues.h"
#include "fits/pointertext.h"
#include "ui/picturesurface.h"
#include "ui/statusline.h"

#include <QEvent>
#include <QWheelEvent>
#include <QWidget>

#include <cstdlib>
#include <new>
#include <stdexcept>
#include <utility>

namespace crescent {

namespace {

// A quarter of the grid, rounded down, and the whole grid.
constexpr long long quarterColumns = gridWidth / 4;
constexpr long long quarterRows = gridHeight / 4;
// A turn of 15 degrees; smaller turns add up in `wheelAngle_` until they reach it.
constexpr int notchAngle = 120;  // eighths of a degree
// The bin counts too: the same corner and size at another bin covers other pixels.
bool sameWindow(const fits::Window& a, const fits::Window& b)
{
    return a.left == b.left && a.bottom == b.bottom && a.columns == b.columns && a.rows == b.rows && a.bin == b.bin;
}

// Pixels read from a frame's file at once on the window's thread, a few tens of
// milliseconds; more is read off it.
constexpr long long quickPixels = 1LL << 21;

// A frame's read told to the job it runs in: its progress goes to the job, which can stop it.
fits::ReadWatch readWatch(const JobWatch& watch)
{
    // The result refers to `watch`, so it must not outlive the job's call. Returning false is what
    // makes the read stop.
    return [&watch](double part) {
        watch.report(part);
        return !watch.stopped();
    };
}

}  // namespace

FrameHandlers::FrameHandlers(PictureSurface& picture, StatusLine& status, ImageGrid& imgdata,
                             ImageExtent& extent, ValueUnits& units)
    : picture_(picture), status_(status), imgdata_(imgdata), extent_(extent), units_(units)
{
    connect(&picture_, &PictureSurface::mouseMoved, this,
            [this](Qt::MouseButtons, Qt::KeyboardModifiers, double x, double y) { onPicture1MouseMove(x, y); });
    // Leave, enable and wheel events of the picture reach this object through the filter.
    picture_.installEventFilter(this);
    // Progress may skip tenths, so the loop catches up: going from 2 to 5 adds three stars.
    connect(&job_, &LatestJob::progressed, this, [this](int tenths) {
        for (; starsShown_ < tenths; ++starsShown_)
            status_.append(QStringLiteral("*"));
    });
}

FrameHandlers::~FrameHandlers() = default;

// Turns the exceptions of a read into words, so both ways of reading end alike in `showStep`. It
// is static and touches no member, which lets it run off the window's thread.
FrameHandlers::CellsRead FrameHandlers::readCells(const fits::Frame& frame, const fits::Window& window,
                                                  const fits::ReadWatch& watch)
{
    CellsRead read;
    try {
        read.cells = frame.cells(window, watch);
    } catch (const fits::FileChanged& error) {
        // Caught ahead of `InputError` so that a replaced file gets its own message.
        read.status = QStringLiteral("FILE CHANGED");
        read.problem = QStringLiteral("FILE CHANGED: the frame's file is not the one opened (%1); the picture is kept. "
                                      "Load it again to see what it holds now.")
                           .arg(QString::fromStdString(error.what()));
    } catch (const fits::InputError& error) {
        read.status = QStringLiteral("CANNOT READ FITS");
        read.problem = QStringLiteral("The frame cannot be read again: %1").arg(QString::fromStdString(error.what()));
    } catch (const std::bad_alloc&) {
        read.status = QStringLiteral("CANNOT READ FITS");
        read.problem = QStringLiteral("Too little memory to read the frame.");
    }
    return read;
}

// Reads the pixels, settles the view, then reads its first window. The frame is handed over last,
// so after a failure `opened.frame` is null and `problem` is set; the view may be set all the
// same, so test `problem` first.
FrameHandlers::Opened FrameHandlers::readOpening(std::unique_ptr<fits::Frame> frame,
                                                 std::optional<fits::FrameView> view, const fits::ReadWatch& watch)
{
    Opened opened;
    try {
        frame->readPixels(watch);
        if (view)
            opened.view = view;
        else
            opened.view.emplace(frame->width(), frame->height());
        opened.cells = frame->cells(opened.view->window(), watch);
        opened.frame = std::move(frame);
    } catch (const fits::InputError& error) {
        opened.problem = QString::fromStdString(error.what());
    } catch (const std::bad_alloc&) {
        opened.problem = QStringLiteral("too large to read in this memory");
    } catch (const std::length_error&) {
        // A vector asked for more elements than it can ever hold throws this instead of
        // `bad_alloc`.
        opened.problem = QStringLiteral("too large to read in this memory");
    }
    return opened;
}

void FrameHandlers::open(std::unique_ptr<fits::Frame> frame, std::function<void(Opened)> done)
{
    openIn(std::move(frame), std::nullopt, std::move(done));
}

// For a small frame `done` has already run when this returns, and `openEnded` is not emitted for
// that opening. For a large one both follow later, on the window's thread.
void FrameHandlers::openIn(std::unique_ptr<fits::Frame> frame, std::optional<fits::FrameView> view,
                           std::function<void(Opened)> done)
{
    job_.cancel();
    pending_.reset();
    deferred_ = nullptr;
    // An opening that gives way is announced here, before the new one sets the flag again.
    stopOpening();
    // The limit is 2,097,152 pixels: 1024 x 2048 still to read is done here, 2048 x 2048 goes to
    // the job.
    if (frame->pixelsToRead() <= quickPixels) {
        done(readOpening(std::move(frame), view, {}));
        return;
    }
    opening_ = true;
    startReading();
    // The frame moves to the worker and back with the result.
    auto moved = std::make_shared<std::unique_ptr<fits::Frame>>(std::move(frame));
    // A captured `unique_ptr` would make the lambda impossible to copy; the shared pointer around
    // it avoids that.
    job_.start<Opened>(
        [moved, view](const JobWatch& watch) {
            return readOpening(std::move(*moved), view, readWatch(watch));
        },
        [this, done = std::move(done)](Opened opened) {
            // `whenFree` takes a `std::function`, which needs a callable that can be copied, and
            // `Opened` holds a `unique_ptr`. Hence the shared result.
            auto result = std::make_shared<Opened>(std::move(opened));
            whenFree([this, done, result] {
                // The flag falls before `done`, so steps are accepted again from there on, and
                // `openEnded` comes after it, when the outcome has been dealt with.
                opening_ = false;
                done(std::move(*result));
                emit openEnded();
            });
        });
}

void FrameHandlers::show(std::unique_ptr<fits::Frame> frame, const fits::FrameView& view, std::vector<double> cells)
{
    // Must precede `present`, whose `fill` maps the cells by these units. `present` leaves them
    // alone, which is how `stepPlane` keeps the mapping of the plane first shown.
    units_ = fits::gridUnits(frame->values(), fits::significantDigits(fits::valuePrecision(frame->headerCards())));
    present(std::move(frame), view, std::move(cells));
}

void FrameHandlers::present(std::unique_ptr<fits::Frame> frame, const fits::FrameView& view,
                            std::vector<double> cells)
{
    job_.cancel();
    pending_.reset();
    deferred_ = nullptr;
    // The header is read for the sky and the precision before the frame is moved away below.
    sky_ = std::make_unique<fits::SkyCoordinates>(frame->headerCards());
    precision_ = fits::valuePrecision(frame->headerCards());
    frame_ = std::move(frame);
    view_ = view;
    cells_ = std::move(cells);
    // Needs the new view, cells and units in place; the pointer text and the facts are then worked
    // out from the same state.
    fill();
    showPointerText();
    showFacts();
    emit frameChanged();
}

// Leaves the grid itself alone. With `frame_` gone, the two show calls below work out empty texts
// and announce them if they were not empty before.
void FrameHandlers::forget()
{
    job_.cancel();
    pending_.reset();
    deferred_ = nullptr;
    stopOpening();
    frame_.reset();
    view_.reset();
    sky_.reset();
    cells_.clear();
    units_ = {};
    showPointerText();
    showFacts();
    emit frameChanged();
}

void FrameHandlers::stopOpening()
{
    // The exchange lowers the flag before listeners run and makes a second call silent.
    if (std::exchange(opening_, false))
        emit openEnded();
}

void FrameHandlers::startReading()
{
    status_.show(QStringLiteral("READING FRAME"));
    starsShown_ = 0;
}

// One result is held at most: a later one replaces it.
void FrameHandlers::whenFree(std::function<void()> apply)
{
    // The filter preview and the zoom dialog hold the grid as it is.
    if (picture_.isEnabled())
        apply();
    else
        deferred_ = std::move(apply);
}

// `cells_` must be those of `view_`'s window, so set both before calling this.
void FrameHandlers::fill()
{
    extent_ = fits::fillGrid(imgdata_, cells_, view_->window(), units_);
}

// The common path of the steps: `move` changes a copy of the view and returns false when there is
// nothing to do, so a refused step leaves no trace.
void FrameHandlers::step(const std::function<bool(fits::FrameView&)>& move)
{
    // The filter lock disables the picture; so does the zoom dialog, with the whole window.
    if (!frame_ || !picture_.isEnabled() || opening_)
        return;
    // While a read is under way the next step starts from where that one leads. Two pans of a
    // quarter grid during one read thus end half a grid on, though the first is not shown.
    fits::FrameView moved = pending_ ? *pending_ : *view_;
    if (!move(moved))
        return;
    const fits::Window& window = moved.window();
    // A step that keeps the window re-presents the cells read; only another window reads.
    if (!pending_ && sameWindow(window, view_->window())) {
        // Skipped while a read is pending, even if the move leads back to the window shown,
        // because that read has to be replaced. The cells are copied since `showStep` moves its
        // argument back into `cells_`.
        showStep(moved, CellsRead{cells_, {}, {}});
        return;
    }
    // The cost follows the frame pixels under the window, not its cells: at bin 8 a cell takes 64
    // pixels. A held frame is in memory and is read at once at any bin.
    if (frame_->held() || window.pixelColumns() * window.pixelRows() <= quickPixels) {
        // Drops an older, slower read, which would otherwise arrive later and put its window over
        // this one.
        job_.cancel();
        pending_.reset();
        showStep(moved, readCells(*frame_, window, {}));
        return;
    }
    pending_ = moved;
    startReading();
    // The job shares ownership of the frame, so the frame outlives the read even if another is
    // shown meanwhile. The window is captured by value, as `moved` ends with this call.
    job_.start<CellsRead>(
        [frame = frame_, window](const JobWatch& watch) {
            return readCells(*frame, window, readWatch(watch));
        },
        [this, moved](CellsRead read) {
            auto result = std::make_shared<CellsRead>(std::move(read));
            whenFree([this, moved, result] { showStep(moved, std::move(*result)); });
        });
}

// On failure the view, cells and grid stay as they were, and with the pending view dropped the
// next step starts from what is on screen.
void FrameHandlers::showStep(const fits::FrameView& moved, CellsRead read)
{
    pending_.reset();
    if (!read.problem.isEmpty()) {
        status_.show(read.status, read.problem);
        return;
    }
    view_ = moved;
    cells_ = std::move(read.cells);
    fill();
    showFacts();  // first: the display pass's picture is of what they say
    emit refilled();
    showPointerText();
}

void FrameHandlers::pan(long long columns, long long rows)
{
    step([=](fits::FrameView& view) { return view.pan(columns, rows); });
}

void FrameHandlers::centre()
{
    step([](fits::FrameView& view) { return view.centre(); });
}

void FrameHandlers::binOut()
{
    step([](fits::FrameView& view) { return view.binOut(); });
}

void FrameHandlers::binIn()
{
    step([](fits::FrameView& view) { return view.binIn(); });
}

void FrameHandlers::centreOn(double x, double y)
{
    step([=](fits::FrameView& view) { return view.centreOn(x, y); });
}

// The value comes from the caller, so the point may lie outside the window shown.
QString FrameHandlers::pointText(double x, double y, double value) const
{
    if (!frame_)
        return {};
    return QString::fromStdString(fits::pointerText(fits::FramePoint{x, y, 0, 0}, value, *sky_, precision_));
}

void FrameHandlers::stepPlane(int step)
{
    if (!frame_ || !picture_.isEnabled() || opening_)
        return;
    // Counted from the plane shown; planes run from 1 to `planes()`, so in a frame of 3 a step up
    // from 3 stops here.
    const long long plane = frame_->plane() + step;
    if (plane < 1 || plane > frame_->planes())
        return;
    std::unique_ptr<fits::Frame> other;
    try {
        other = frame_->otherPlane(plane);
    } catch (const fits::InputError& error) {
        status_.show(QStringLiteral("CANNOT READ FITS"),
                     QStringLiteral("Plane %1 cannot be read: %2").arg(plane).arg(QString::fromStdString(error.what())));
        return;
    }
    // Copied before `openIn` clears `pending_`, so a pan still being read carries over to the new
    // plane.
    const fits::FrameView view = pending_ ? *pending_ : *view_;
    openIn(std::move(other), view, [this](Opened opened) {
        if (!opened.problem.isEmpty()) {
            status_.show(QStringLiteral("CANNOT READ FITS"),
                         QStringLiteral("The plane cannot be read: %1").arg(opened.problem));
            return;
        }
        present(std::move(opened.frame), *opened.view, std::move(opened.cells));
        // `present` reports another frame but asks for no display pass, so it is asked for here.
        emit refilled();
    });
}

// Taken from the frame and the cells read, not from the grid, whose values are mapped by the
// units.
std::optional<double> FrameHandlers::valueAt(int x, int y) const
{
    if (!frame_)
        return std::nullopt;
    const auto point = view_->pointAt(x, y);
    if (!point)
        return std::nullopt;
    return frame_->cellValue(view_->window(), point->column, point->row, cells_);
}

void FrameHandlers::showFacts()
{
    const QString facts = frame_ ? QString::fromStdString(fits::factsText(frameFacts())) : QString();
    if (facts != facts_) {
        facts_ = facts;
        emit factsChanged(facts_);
    }
}

void FrameHandlers::onPicture1MouseMove(double x, double y)
{
    pointer_ = std::pair{x, y};
    showPointerText();
}

void FrameHandlers::onPicture1Leave()
{
    pointer_.reset();
    showPointerText();
}

void FrameHandlers::showPointerText()
{
    QString text;
    // The cell the readout reads: the position tested unrounded, then rounded halves to even.
    if (frame_ && pointer_ && pointer_->first >= 0 && pointer_->first <= lastColumn && pointer_->second >= 0
        && pointer_->second <= lastRow) {
        // A position of -0.3 would round to column 0 but has been refused above, being off the
        // picture. Halves go to the even cell: 2.5 gives 2, 3.5 gives 4.
        const auto point = view_->pointAt(roundHalfEven<int>(pointer_->first), roundHalfEven<int>(pointer_->second));
        if (point) {
            const double value = frame_->cellValue(view_->window(), point->column, point->row, cells_);
            text = QString::fromStdString(fits::pointerText(*point, value, *sky_, precision_));
        }
    }
    if (text != pointerText_) {
        pointerText_ = text;
        emit pointerTextChanged(text);
    }
}

void FrameHandlers::wheel(int notches, Qt::KeyboardModifiers modifiers, bool sideways)
{
    // Forward (away from the user) shows what lies above, or to the left with Shift or a
    // sideways turn, and bins in with Ctrl, as a wheel zooms in.
    if (modifiers & Qt::ControlModifier) {
        // One bin step a notch; once the view refuses to go further, the remaining turns of the
        // loop change nothing.
        for (int i = 0; i < std::abs(notches); ++i)
            notches > 0 ? binIn() : binOut();
    } else if ((modifiers & Qt::ShiftModifier) || sideways) {
        pan(-notches * quarterColumns, 0);
    } else {
        pan(0, notches * quarterRows);
    }
}

bool FrameHandlers::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &picture_ && event->type() == QEvent::Leave)
        onPicture1Leave();
    if (watched == &picture_ && event->type() == QEvent::EnabledChange && picture_.isEnabled() && deferred_) {
        // What was read while the picture took no input shows once it does, after the
        // handler that freed it has finished.
        QMetaObject::invokeMethod(this, [this] {
            // Tested again because the picture may have been disabled, or the result dropped,
            // since this was queued; a result still parked waits for the next enabling. The
            // exchange empties `deferred_` before the call, so the function run may park another.
            if (deferred_ && picture_.isEnabled())
                std::exchange(deferred_, nullptr)();
        }, Qt::QueuedConnection);
    }
    if (watched == &picture_ && event->type() == QEvent::Wheel && frame_) {
        auto* wheelEvent = static_cast<QWheelEvent*>(event);
        // Some platforms turn Shift+wheel into a sideways turn; a tilt wheel turns sideways.
        const QPoint angle = wheelEvent->angleDelta();
        const bool sideways = angle.y() == 0;
        // Fine wheels send parts of a notch. Three turns of 50 make 150: one notch, 30 kept.
        // Division rounds toward zero, so -150 gives -1 and keeps -30.
        wheelAngle_ += sideways ? angle.x() : angle.y();
        const int notches = wheelAngle_ / notchAngle;
        wheelAngle_ -= notches * notchAngle;
        if (notches != 0)
            wheel(notches, wheelEvent->modifiers(), sideways);
        // Swallowed even when no whole notch has come together yet; without a frame the wheel goes
        // on to the picture.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace crescent
