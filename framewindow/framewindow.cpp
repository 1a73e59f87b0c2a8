/*
 * Draws the frame into a canvas and turns mouse input there into view changes or requests to move
 * the grid's window. The canvas forwards its events, and the state they act on is kept in
 * FrameWindow. A press chooses what a drag will do, moves carry it out, and the release decides
 * whether it was a click after all. Zoom, pan and fit end in viewMoved, which tells listeners,
 * repaints and reads the pixel under the pointer again. Dragging the rectangle only emits
 * centreRequested; the rectangle moves when setGridWindow is called in answer.
 */
#include "framewindow/framewindow.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>

namespace crescent {

namespace {

constexpr int notchAngle = 120;      // eighths of a degree
constexpr double zoomStep = 1.25;    // a notch
constexpr double dragThreshold = 3;  // screen pixels a click may move
const QSize startSize(640, 480);

}  // namespace

// The picture area: the frame drawn at device resolution, the grid's window over it.
class FrameCanvas : public QWidget {
public:
    explicit FrameCanvas(FrameWindow& window) : QWidget(&window), window_(window)
    {
        setObjectName(QStringLiteral("FrameCanvas"));
        setAccessibleName(QStringLiteral("Whole frame"));
        setAccessibleDescription(QStringLiteral(
            "The whole frame, with the grid's window as a rectangle. Click to move the grid's window there; "
            "wheel, plus and minus zoom, 0 fits, the arrow keys pan."));
        setFocusPolicy(Qt::StrongFocus);
        // Without tracking, Qt sends moves only while a button is down, and the foot line would
        // not follow a hovering pointer.
        setMouseTracking(true);
        setCursor(Qt::CrossCursor);
        setMinimumSize(64, 48);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        window_.paintCanvas(painter);
    }
    void resizeEvent(QResizeEvent*) override { window_.canvasResized(); }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        const QPointF at = event->position();
        if (event->buttons() & Qt::LeftButton)
            window_.dragTo(at.x(), at.y());
        // Read after the drag, so the foot line takes its pixel from the view as already panned.
        window_.pointerAt(at.x(), at.y());
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            window_.pressAt(event->position().x(), event->position().y());
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            window_.releaseAt(event->position().x(), event->position().y());
    }
    void wheelEvent(QWheelEvent* event) override
    {
        window_.wheelAt(event->angleDelta().y(), event->position().x(), event->position().y());
        event->accept();
    }
    // A negative x stands for no pointer, which empties the foot line and keeps it empty through
    // later view changes.
    void leaveEvent(QEvent*) override { window_.pointerAt(-1, -1); }

private:
    FrameWindow& window_;
};

FrameWindow::FrameWindow() : canvas_(new FrameCanvas(*this)), reading_(new QLabel(this))
{
    setObjectName(QStringLiteral("FrameWindow"));
    setWindowTitle(QStringLiteral("Crescent Frame"));
    setAccessibleName(QStringLiteral("Crescent Frame"));
    reading_->setObjectName(QStringLiteral("FrameReading"));
    reading_->setAccessibleName(QStringLiteral("Pixel under the pointer"));
    reading_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 4);
    layout->setSpacing(2);
    layout->addWidget(canvas_, 1);
    layout->addWidget(reading_);
    resize(startSize);
}

FrameWindow::~FrameWindow() = default;

void FrameWindow::showFrame(const QString& fileName, long long width, long long height)
{
    setWindowTitle(fileName.isEmpty() ? QStringLiteral("Crescent Frame") : QStringLiteral("Crescent Frame - ") + fileName);
    // Another plane or HDU of the same size keeps the view, so planes can be blinked through.
    if (width != viewport_.frameWidth() || height != viewport_.frameHeight())
        viewport_ = FrameViewport(width, height, canvas_->width(), canvas_->height());
    // Sent even when the view was kept, because the same view now shows another frame, whose
    // pixels a listener may have to read.
    emit viewChanged();
    refresh();
}

// update() only queues a paint event, so several refreshes in a row cost one painting.
void FrameWindow::refresh() { canvas_->update(); }

void FrameWindow::setGridWindow(long long left, long long bottom, long long columns, long long rows)
{
    gridLeft_ = left;
    gridBottom_ = bottom;
    gridColumns_ = columns;
    gridRows_ = rows;
    refresh();
}

void FrameWindow::setProgress(std::optional<int> percent)
{
    progress_ = percent;
    refresh();
}

void FrameWindow::zoomBy(double factor)
{
    viewport_.zoomAt(factor, viewport_.viewWidth() / 2, viewport_.viewHeight() / 2);
    viewMoved();
}

void FrameWindow::fit()
{
    viewport_.fit();
    viewMoved();
}

void FrameWindow::panBy(double screenDx, double screenDy)
{
    viewport_.panBy(screenDx, screenDy);
    viewMoved();
}

void FrameWindow::viewMoved()
{
    emit viewChanged();
    refresh();
    // Another pixel lies under a pointer that stayed put.
    pointerAt(pointerX_, pointerY_);
}

void FrameWindow::canvasResized()
{
    viewport_.resize(canvas_->width(), canvas_->height());
    emit viewChanged();
}

void FrameWindow::paintCanvas(QPainter& painter)
{
    const double ratio = canvas_->devicePixelRatioF();
    const QSize deviceSize = (QSizeF(canvas_->size()) * ratio).toSize();
    // The image is in device pixels and made again only when that size changes: a 640 x 480 canvas
    // at ratio 1.5 needs 960 x 720.
    if (image_.size() != deviceSize)
        image_ = QImage(deviceSize, QImage::Format_ARGB32);
    // With the ratio set, drawImage lays the image over the canvas at its logical size, one image
    // pixel to a device pixel.
    image_.setDevicePixelRatio(ratio);
    // The last argument is the row step in 32-bit pixels, hence the bytes divided by 4.
    painter_.paint(viewport_, ratio, reinterpret_cast<std::uint32_t*>(image_.bits()), image_.width(),
                   image_.height(), int(image_.bytesPerLine() / 4));
    painter.drawImage(QPointF(0, 0), image_);
    if (gridColumns_ > 0 && gridRows_ > 0) {
        // FITS pixel i covers i - 1 .. i, so a grid window with left 101 and 200 columns has its
        // edges at 100 and 300. The top edge is the larger frame y.
        const FramePosition topLeft = viewport_.screenAt(double(gridLeft_ - 1), double(gridBottom_ - 1 + gridRows_));
        const FramePosition bottomRight = viewport_.screenAt(double(gridLeft_ - 1 + gridColumns_), double(gridBottom_ - 1));
        painter.setPen(QPen(QColor(255, 255, 0), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(QPointF(topLeft.x, topLeft.y), QPointF(bottomRight.x, bottomRight.y)));
    }
    if (progress_) {
        painter.setPen(Qt::white);
        painter.drawText(canvas_->rect().adjusted(8, 8, -8, -8), Qt::AlignLeft | Qt::AlignTop,
                         QStringLiteral("Building the overview: %1 %").arg(*progress_));
    }
}

void FrameWindow::pointerAt(double x, double y)
{
    pointerX_ = x;
    pointerY_ = y;
    // A std::function not yet set would throw when called, so the text is asked for only when both
    // it and a reading exist.
    const std::optional<FrameReading> reading =
        x < 0 ? std::nullopt : painter_.readingAt(viewport_, canvas_->devicePixelRatioF(), x, y);
    reading_->setText(reading && readingText_ ? readingText_(*reading) : QString());
}

bool FrameWindow::onRectangle(double x, double y) const
{
    const FramePosition at = viewport_.frameAt(x, y);
    return gridColumns_ > 0 && at.x >= double(gridLeft_ - 1) && at.x <= double(gridLeft_ - 1 + gridColumns_)
        && at.y >= double(gridBottom_ - 1) && at.y <= double(gridBottom_ - 1 + gridRows_);
}

void FrameWindow::pressAt(double x, double y)
{
    pressX_ = lastX_ = x;
    pressY_ = lastY_ = y;
    moved_ = false;
    drag_ = onRectangle(x, y) ? Drag::Rectangle : Drag::Pan;
    const FramePosition at = viewport_.frameAt(x, y);
    // Keeping the pointer's offset from the centre stops the rectangle from jumping to centre
    // itself on the pointer when a drag begins.
    rectangleGrip_ = {at.x - (double(gridLeft_ - 1) + double(gridColumns_) / 2),
                      at.y - (double(gridBottom_ - 1) + double(gridRows_) / 2)};
}

void FrameWindow::dragTo(double x, double y)
{
    // Once set, moved_ stays set until the next press, so a drag that returns to its start does
    // not end as a click.
    moved_ = moved_ || std::hypot(x - pressX_, y - pressY_) >= dragThreshold;
    if (!moved_)
        return;
    if (drag_ == Drag::Rectangle) {
        const FramePosition at = viewport_.frameAt(x, y);
        // Pixel i has its centre at i in FITS coordinates but at i - 0.5 in frame coordinates, so
        // 99.5 is sent as 100.
        emit centreRequested(at.x - rectangleGrip_.x + 0.5, at.y - rectangleGrip_.y + 0.5);
    } else if (drag_ == Drag::Pan) {
        panBy(x - lastX_, y - lastY_);
    }
    // Not reached below the threshold, so the first pan step covers the whole distance since the
    // press and the picture does not lag behind.
    lastX_ = x;
    lastY_ = y;
}

void FrameWindow::releaseAt(double x, double y)
{
    if (drag_ != Drag::None && !moved_) {
        const FramePosition at = viewport_.frameAt(x, y);
        // The view may show margins around the frame; a click there asks for nothing.
        if (at.x >= 0 && at.y >= 0 && at.x < double(viewport_.frameWidth()) && at.y < double(viewport_.frameHeight()))
            emit centreRequested(at.x + 0.5, at.y + 0.5);
    }
    drag_ = Drag::None;
}

void FrameWindow::wheelAt(int angle, double x, double y)
{
    // Fine-grained wheels send parts of a notch, which add up here: three steps of 50 make 150,
    // one notch, with 30 kept. Division truncates towards zero, so turning back works alike: -150
    // gives -1 and keeps -30.
    wheelAngle_ += angle;
    const int notches = wheelAngle_ / notchAngle;
    wheelAngle_ -= notches * notchAngle;
    if (notches == 0)
        return;
    // Negative notches zoom out by the same ratio: one notch back scales by 1 / 1.25 = 0.8.
    viewport_.zoomAt(std::pow(zoomStep, notches), x, y);
    // Stored before viewMoved, which reads the pixel at the stored position.
    pointerX_ = x;
    pointerY_ = y;
    viewMoved();
}

void FrameWindow::closeEvent(QCloseEvent* event)
{
    // Sent for a close() from code as well as for the window's own close button.
    emit closedByUser();
    QWidget::closeEvent(event);
}

}  // namespace crescent
