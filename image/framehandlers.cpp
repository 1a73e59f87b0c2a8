/*
 * Moves a window over an open FITS frame and copies what it shows into the image grid, driven by
 * shortcuts, the mouse wheel and the pointer. Keys and wheel turns end in `step`, which tries the
 * move on a copy of the view, reads the cells, and only then replaces the view, refills the grid
 * and emits `refilled`. `show` must supply a frame before any of this has an effect, and `forget`
 * ends it. The frame, view, sky coordinates and cells are set and dropped together, and the
 * pointer text is worked out from all four.
 */
#include "image/framehandlers.h"

#include "core/numbers.h"
#include "fits/gridvalues.h"
#include "fits/pointertext.h"
#include "ui/picturesurface.h"
#include "ui/statusline.h"

#include <QEvent>
#include <QKeySequence>
#include <QShortcut>
#include <QWheelEvent>
#include <QWidget>

#include <cstdlib>
#include <new>

namespace crescent {

namespace {

// A quarter of the grid, rounded down, and the whole grid.
constexpr long long quarterColumns = gridWidth / 4;
// With 374 as the last column and 241 as the last row, a quarter step is 93 columns or 60 rows.
constexpr long long quarterRows = gridHeight / 4;
constexpr int notchAngle = 120;  // eighths of a degree

struct KeyStep {
    QKeyCombination key;
    void (*run)(FrameHandlers&);
};

// Positive rows lie towards the top of the picture, so Up adds rows and Down subtracts them. Plus
// and Equal both bin in, so the key works on layouts where plus needs Shift.
const KeyStep keySteps[] = {
    {Qt::CTRL | Qt::Key_Left, [](FrameHandlers& f) { f.pan(-quarterColumns, 0); }},
    {Qt::CTRL | Qt::Key_Right, [](FrameHandlers& f) { f.pan(quarterColumns, 0); }},
    {Qt::CTRL | Qt::Key_Up, [](FrameHandlers& f) { f.pan(0, quarterRows); }},
    {Qt::CTRL | Qt::Key_Down, [](FrameHandlers& f) { f.pan(0, -quarterRows); }},
    {Qt::CTRL | Qt::SHIFT | Qt::Key_Left, [](FrameHandlers& f) { f.pan(-gridWidth, 0); }},
    {Qt::CTRL | Qt::SHIFT | Qt::Key_Right, [](FrameHandlers& f) { f.pan(gridWidth, 0); }},
    {Qt::CTRL | Qt::SHIFT | Qt::Key_Up, [](FrameHandlers& f) { f.pan(0, gridHeight); }},
    {Qt::CTRL | Qt::SHIFT | Qt::Key_Down, [](FrameHandlers& f) { f.pan(0, -gridHeight); }},
    {Qt::CTRL | Qt::Key_Home, [](FrameHandlers& f) { f.centre(); }},
    {Qt::CTRL | Qt::Key_Minus, [](FrameHandlers& f) { f.binOut(); }},
    {Qt::CTRL | Qt::Key_Plus, [](FrameHandlers& f) { f.binIn(); }},
    {Qt::CTRL | Qt::Key_Equal, [](FrameHandlers& f) { f.binIn(); }},
};

}  // namespace

FrameHandlers::FrameHandlers(QWidget& window, PictureSurface& picture, StatusLine& status, ImageGrid& imgdata,
                             ImageExtent& extent)
    : picture_(picture), status_(status), imgdata_(imgdata), extent_(extent)
{
    for (const KeyStep& keyStep : keySteps) {
        // The window owns the shortcut, while the connection below has `this` as its context and
        // so ends with this object.
        auto* shortcut = new QShortcut(QKeySequence(keyStep.key), &window);
        connect(shortcut, &QShortcut::activated, this, [this, run = keyStep.run] { run(*this); });
    }
    connect(&picture_, &PictureSurface::mouseMoved, this,
            [this](Qt::MouseButtons, Qt::KeyboardModifiers, double x, double y) { onPicture1MouseMove(x, y); });
    // Leave and wheel events have no signal connected here; `eventFilter` picks them out.
    picture_.installEventFilter(this);
}

FrameHandlers::~FrameHandlers() = default;

// `cells` must already be the frame's cells for `view`'s window, as nothing is read here. Unlike
// `step`, this emits no `refilled`.
void FrameHandlers::show(std::unique_ptr<fits::Frame> frame, const fits::FrameView& view, std::vector<double> cells)
{
    // The header cards are read before the move on the next line leaves `frame` null.
    sky_ = std::make_unique<fits::SkyCoordinates>(frame->headerCards());
    frame_ = std::move(frame);
    view_ = view;
    cells_ = std::move(cells);
    fill();
    showPointerText();
}

// The grid and its extent keep their contents; only the pointer text is blanked, since it needs a
// frame.
void FrameHandlers::forget()
{
    frame_.reset();
    view_.reset();
    sky_.reset();
    cells_.clear();
    showPointerText();
}

void FrameHandlers::fill()
{
    extent_ = fits::fillGrid(imgdata_, cells_, view_->window(), frame_->values());
}

// `move` returns false when there is nothing to do, and then no cells are read and no signal is
// sent.
void FrameHandlers::step(const std::function<bool(fits::FrameView&)>& move)
{
    // The filter lock disables the picture; so does the zoom dialog, with the whole window.
    if (!frame_ || !picture_.isEnabled())
        return;
    fits::FrameView moved = *view_;
    if (!move(moved))
        return;
    try {
        // If the read throws, the assignment never happens, so `cells_` still matches `view_` and
        // the grid.
        cells_ = frame_->cells(moved.window());
    } catch (const fits::FileChanged& error) {
        status_.show(QStringLiteral("FILE CHANGED"),
                     QStringLiteral("FILE CHANGED: the frame's file is not the one opened (%1); the picture is kept. "
                                    "Load it again to see what it holds now.")
                         .arg(QString::fromStdString(error.what())));
        return;
    } catch (const fits::InputError& error) {
        status_.show(QStringLiteral("CANNOT READ FITS"), QStringLiteral("The frame cannot be read again: %1")
                                                              .arg(QString::fromStdString(error.what())));
        return;
    } catch (const std::bad_alloc&) {
        status_.show(QStringLiteral("CANNOT READ FITS"), QStringLiteral("Too little memory to read the frame."));
        return;
    }
    // The view is replaced only after the read succeeds, and the grid is filled before the signal,
    // so receivers find the new contents. The text comes last because a resting pointer now lies
    // over another value.
    view_ = moved;
    fill();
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

// Without a frame, a pointer inside the grid or a point in the view, the text is empty. A position
// of 374.3 is refused although it would round to column 374; 2.5 reads column 2 and 3.5 column 4.
void FrameHandlers::showPointerText()
{
    QString text;
    // The cell the readout reads: the position tested unrounded, then rounded halves to even.
    if (frame_ && pointer_ && pointer_->first >= 0 && pointer_->first <= lastColumn && pointer_->second >= 0
        && pointer_->second <= lastRow) {
        const auto point = view_->pointAt(roundHalfEven<int>(pointer_->first), roundHalfEven<int>(pointer_->second));
        if (point) {
            const double value = frame_->cellValue(view_->window(), point->column, point->row, cells_);
            text = QString::fromStdString(fits::pointerText(*point, value, *sky_));
        }
    }
    // Pointer moves within one cell mostly give the same text, so the signal goes out only when it
    // differs.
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
        // Each notch is its own step with its own read, whereas a pan covers all its notches in
        // one: two notches forward move 120 rows at once.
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
    if (watched == &picture_ && event->type() == QEvent::Wheel && frame_) {
        auto* wheelEvent = static_cast<QWheelEvent*>(event);
        // Some platforms turn Shift+wheel into a sideways turn; a tilt wheel turns sideways.
        const QPoint angle = wheelEvent->angleDelta();
        const bool sideways = angle.y() == 0;
        // Fine wheels send less than a notch at a time, so angles add up across events. After 100
        // and then 50 the sum is 150: one notch is taken and 30 is kept. Division truncates
        // towards zero, so -150 gives -1 and keeps -30.
        wheelAngle_ += sideways ? angle.x() : angle.y();
        const int notches = wheelAngle_ / notchAngle;
        wheelAngle_ -= notches * notchAngle;
        if (notches != 0)
            wheel(notches, wheelEvent->modifiers(), sideways);
        // With a frame open the wheel event is consumed even when it completes no notch; without
        // one it passes on below, as Leave does.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace crescent
