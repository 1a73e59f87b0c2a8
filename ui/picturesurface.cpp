/*
 * Keeps a drawing in an image of one pixel per logical pixel and, on displays with a higher pixel
 * ratio, a second, finer image beside it. The drawing methods write to both, and paintEvent()
 * shows the fine one when there is one. Lines are given in a user scale that is turned into pixels
 * by two factors, and mouse and keyboard positions go back through the same factors before they
 * are emitted. The plain image is also reached through a cached raw pointer, which has to be
 * renewed whenever that image is replaced.
 */
#include "ui/picturesurface.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <utility>

namespace {
constexpr double twipsPerPixel = 15;
}

PictureSurface::PictureSurface(QWidget* parent, bool border)
    : QWidget(parent), border_(border)
{
    // Qt no longer clears the widget before painting, so paintEvent() has to cover all of it,
    // frame and image together.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    deviceRatio_ = devicePixelRatioF();
    // Even before a real size is known there is a 1 x 1 image, so the cached pixel pointer is
    // valid from the start.
    setInsideSize(QSize(1, 1));
    keyPoint_ = QPointF(borderWidth(), borderWidth());  // the area's first pixel
}

// Starts an empty drawing of this size: the old picture is dropped and the scale returns to
// pixels, so a caller sets its own scale afterwards. A size of zero still gives a 1 x 1 image.
void PictureSurface::setInsideSize(QSize size)
{
    backing_ = QImage(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    backing_.fill(backColor_);
    fine_ = QImage();
    adoptBacking();
    setPixelScale();
    const int b = 2 * borderWidth();
    // The image already has its new size when this resize arrives, so resizeEvent() finds nothing
    // to change and does not copy it again.
    if (this->size() != size + QSize(b, b))
        resize(size + QSize(b, b));
    update();
}

// Must follow each replacement of backing_, or direct pixel writes would go to the old image's
// memory. bits() first detaches an image that shares its data.
void PictureSurface::adoptBacking()
{
    width_ = backing_.width();
    height_ = backing_.height();
    pixels_ = backing_.bits();
    bytesPerLine_ = backing_.bytesPerLine();
}

void PictureSurface::setScale(double left, double top, double width, double height)
{
    scaleLeft_ = left;
    scaleTop_ = top;
    scaleWidth_ = width;
    scaleHeight_ = height;
    updateFactors();
}

void PictureSurface::setPixelScale()
{
    setScale(0, 0, backing_.width(), backing_.height());
}

void PictureSurface::setTwipScale()
{
    setScale(0, 0, backing_.width() * twipsPerPixel, backing_.height() * twipsPerPixel);
}

// Factors are pixels per user unit. A negative extent turns an axis round: 100 pixels high with
// top 50 and height -50 gives -2, so y = 50 falls on pixel 0 and y = 0 on pixel 100. A zero extent
// gives factor 0 instead of a division by zero.
void PictureSurface::updateFactors()
{
    xFactor_ = scaleWidth_ != 0 ? backing_.width() / scaleWidth_ : 0;
    yFactor_ = scaleHeight_ != 0 ? backing_.height() / scaleHeight_ : 0;
}

// Takes effect at the next clearing or for area added by a resize; what is already drawn keeps its
// colours.
void PictureSurface::setBackColor(QColor colour)
{
    backColor_ = colour.rgb();
}

// Gives the fine image brought up to date with backing_, or null when the plain one is enough. The
// drawing methods call it before they touch backing_: a fine image rebuilt after that would
// already hold the new figure in its coarse, enlarged form.
QImage* PictureSurface::fineBacking()
{
    const double ratio = deviceRatio_;
    if (sharpCells_ || ratio <= 1) {
        fine_ = QImage();
        return nullptr;
    }
    // An area of 198 x 98 at ratio 1.5 gives 297 x 147 device pixels.
    const QSize deviceSize = (QSizeF(backing_.size()) * ratio).toSize();
    if (fine_.size() != deviceSize || fine_.devicePixelRatio() != ratio) {
        // Started, or moved to another display: what was drawn so far shows enlarged.
        fine_ = backing_.scaled(deviceSize, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        // With the ratio set, painters on this image take the same logical coordinates as on
        // backing_, so the callers need no scaling of their own.
        fine_.setDevicePixelRatio(ratio);
    } else if (firstRowToCarry_ <= lastRowToCarry_) {
        // Rows marked as changed in backing_ alone are copied over, enlarged and at full width.
        // Both ends count: 10 to 12 is three rows.
        const QRect rows(0, firstRowToCarry_, width_, lastRowToCarry_ - firstRowToCarry_ + 1);
        QPainter painter(&fine_);
        painter.drawImage(rows, backing_, rows);
    }
    // First above last is the empty range, which the test above reads as nothing to carry.
    firstRowToCarry_ = std::numeric_limits<int>::max();
    lastRowToCarry_ = -1;
    return &fine_;
}

// Also puts the text position back to the top left and forgets the printed text. The last
// announced text is kept, so announceText() can still tell that something changed.
void PictureSurface::cls()
{
    if (QImage* fine = fineBacking())
        fine->fill(backColor_);
    backing_.fill(backColor_);
    current_ = QPointF();
    shownText_.clear();
    changed();
}

void PictureSurface::fillSquare(double px, double py, QRgb colour)
{
    // Spans are half open, with `end` just past the last pixel. An empty one in either direction
    // means there is nothing to draw.
    const PixelSpan columns = dotSpan(px, width_);
    const PixelSpan rows = dotSpan(py, height_);
    if (columns.empty() || rows.empty())
        return;
    if (QImage* fine = fineBacking())
        QPainter(fine).fillRect(QRect(columns.first, rows.first, columns.end - columns.first, rows.end - rows.first),
                                QColor::fromRgb(colour));
    for (int y = rows.first; y < rows.end; ++y)
        std::fill_n(pixelsOfRow(y) + columns.first, columns.end - columns.first, colour);
    changed();
}

void PictureSurface::line(double x1, double y1, double x2, double y2, QRgb colour)
{
    const double px1 = (x1 - scaleLeft_) * xFactor_, py1 = (y1 - scaleTop_) * yFactor_;
    const double px2 = (x2 - scaleLeft_) * xFactor_, py2 = (y2 - scaleTop_) * yFactor_;
    // Written as a negated test so that NaN is refused too. The bound also keeps the conversions
    // to int below within range.
    if (!(std::abs(px1) < 1e9 && std::abs(py1) < 1e9 && std::abs(px2) < 1e9 && std::abs(py2) < 1e9))
        return;
    // Vertical one-pixel lines are the progress marks and the curve mark: write them directly.
    if (drawWidth_ == 1 && std::floor(px1) == std::floor(px2)) {
        const int x = static_cast<int>(std::floor(px1));
        if (x < 0 || x >= width_)
            return;
        // The end point is left out whichever way the line runs. From 2 to 6 the rows are 2 to 5;
        // from 6 to 2 both bounds move down by one and the rows are 3 to 6. Equal ends draw
        // nothing.
        int top = static_cast<int>(std::floor(std::min(py1, py2)));
        int bottom = static_cast<int>(std::floor(std::max(py1, py2)));  // last point excluded
        if (py1 > py2)
            ++top, ++bottom;
        top = std::max(top, 0);
        bottom = std::min(bottom, height_);
        if (top >= bottom)
            return;
        if (QImage* fine = fineBacking())
            QPainter(fine).fillRect(QRect(x, top, 1, bottom - top), QColor::fromRgb(colour));
        for (int y = top; y < bottom; ++y)
            pixelsOfRow(y)[x] = colour;
        changed();
        return;
    }
    const QPen pen(QColor::fromRgb(colour), drawWidth_, Qt::SolidLine, Qt::SquareCap);
    // Half a pixel moves the ends from pixel corners to pixel centres. Only the fine image is
    // smoothed; the plain one keeps hard edges.
    const QLineF centres(px1 + 0.5, py1 + 0.5, px2 + 0.5, py2 + 0.5);
    if (QImage* fine = fineBacking()) {
        QPainter painter(fine);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(pen);
        painter.drawLine(centres);
    }
    QPainter painter(&backing_);
    painter.setPen(pen);
    painter.drawLine(centres);
    changed();
}

// Text images are kept by text, colour and font, so printing the same words again skips the
// drawing. The reference returned holds only until its slot is reused by a later call.
const PictureSurface::RenderedText& PictureSurface::render(const QString& text)
{
    for (const RenderedText& kept : rendered_)
        if (kept.text == text && kept.colour == foreColor_ && !kept.image.isNull() && kept.font == font())
            return kept;
    RenderedText& rendered = rendered_[nextRendered_];
    // Slots are refilled in turn, so the one filled longest ago is replaced, however often it was
    // used.
    nextRendered_ = (nextRendered_ + 1) % rendered_.size();
    const QFontMetricsF metrics(font());
    rendered.text = text;
    rendered.font = font();
    rendered.colour = foreColor_;
    rendered.advance = metrics.horizontalAdvance(text);
    rendered.lineHeight = metrics.height();
    const QRectF bounds = metrics.boundingRect(text);
    // Takes the larger of the ink's right edge and the advance, since slanted letters can reach
    // beyond their advance; empty text still gets a valid image.
    const int width = std::max(1, static_cast<int>(std::ceil(std::max(bounds.right(), rendered.advance))) + 2);
    const int height = std::max(1, static_cast<int>(std::ceil(metrics.height())) + 1);
    rendered.image = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
    rendered.image.fill(Qt::transparent);
    QPainter painter(&rendered.image);
    painter.setFont(font());
    painter.setPen(QColor::fromRgb(foreColor_));
    // drawText() takes the baseline, so the ascent puts the top of the line at row 0.
    painter.drawText(QPointF(0, metrics.ascent()), text);
    return rendered;
}

void PictureSurface::print(const QString& text, bool endLine)
{
    const RenderedText& shown = render(text);
    // Blend the rendered text onto the backing at the current position.
    const int left = static_cast<int>(std::floor(current_.x()));
    const int top = static_cast<int>(std::floor(current_.y()));
    // The fine image gets the text drawn afresh at its own resolution, not an enlarged copy of the
    // blended pixels.
    if (QImage* fine = fineBacking()) {
        QPainter painter(fine);
        painter.setFont(font());
        painter.setPen(QColor::fromRgb(foreColor_));
        painter.drawText(QPointF(left, top + QFontMetricsF(font()).ascent()), text);
    }
    const QImage& glyphs = shown.image;
    // Limits are counted in the text image's own rows and columns. With top at -3 the loop starts
    // at row 3, and text wholly outside runs no loop at all.
    const int rows = std::min(glyphs.height(), height_ - top);
    const int columns = std::min(glyphs.width(), width_ - left);
    const uchar* glyphBits = glyphs.constBits();
    const qsizetype glyphStride = glyphs.bytesPerLine();
    for (int y = std::max(0, -top); y < rows; ++y) {
        const QRgb* source = reinterpret_cast<const QRgb*>(glyphBits + y * glyphStride);
        QRgb* target = pixelsOfRow(top + y);
        for (int x = std::max(0, -left); x < columns; ++x) {
            const QRgb s = source[x];
            const int alpha = qAlpha(s);
            if (alpha == 0)
                continue;
            const QRgb d = target[left + x];
            // The source is premultiplied, so it is added whole and only the old pixel is
            // weighted. Half-covered white (128, alpha 128) over 255 gives 128 + 127 = 255, so the
            // sum cannot pass 255.
            const int keep = 255 - alpha;
            target[left + x] = qRgb(qRed(s) + (qRed(d) * keep + 127) / 255, qGreen(s) + (qGreen(d) * keep + 127) / 255,
                                    qBlue(s) + (qBlue(d) * keep + 127) / 255);
        }
    }
    shownText_ += text;
    if (endLine) {
        shownText_ += QLatin1Char('\n');
        // The position is in pixels, not user units. It keeps its fraction between calls and is
        // rounded down only for drawing, so rounding does not build up along a line.
        current_ = QPointF(0, current_.y() + shown.lineHeight);
    } else {
        current_.rx() += shown.advance;
    }
    changed();
}

// Tells assistive tools about the text as one replacement from position 0, followed by a value
// change. A redraw that ends with the same text stays silent.
void PictureSurface::announceText()
{
    const QString now = shownText();
    if (now == announcedText_)
        return;
    QAccessibleTextUpdateEvent textEvent(this, 0, announcedText_, now);
    QAccessible::updateAccessibility(&textEvent);
    QAccessibleValueChangeEvent valueEvent(this, now);
    QAccessible::updateAccessibility(&valueEvent);
    announcedText_ = now;
}

// The reverse of the mapping in line(), after taking off the frame. With a 1-pixel frame, left 0
// and factor 2, widget x 21 becomes 10. Where a factor is 0 the result is the scale's left or top.
QPointF PictureSurface::toUser(QPointF widgetPos) const
{
    const double px = widgetPos.x() - borderWidth();
    const double py = widgetPos.y() - borderWidth();
    return QPointF(scaleLeft_ + (xFactor_ != 0 ? px / xFactor_ : 0), scaleTop_ + (yFactor_ != 0 ? py / yFactor_ : 0));
}

void PictureSurface::paintEvent(QPaintEvent*)
{
    updatePending_ = false;
    QPainter painter(this);
    const int b = borderWidth();
    if (border_) {
        painter.setPen(hasFocus() ? palette().color(QPalette::Highlight) : QColor(128, 128, 128));
        // At half-pixel offsets a one-pixel pen covers exactly the outermost pixels.
        painter.drawRect(QRectF(0.5, 0.5, width() - 1, height() - 1));
    }
    // Read before fineBacking(), which compares against it and rebuilds the fine image when the
    // ratio has changed.
    deviceRatio_ = devicePixelRatioF();  // the window may have moved to another screen
    const QImage* fine = fineBacking();
    painter.drawImage(QRect(QPoint(b, b), backing_.size()), fine ? *fine : backing_);
}

// Keeps the drawing at the top left when the widget is resized from outside; new area takes the
// back colour and a smaller size cuts the picture off.
void PictureSurface::resizeEvent(QResizeEvent*)
{
    const int b = 2 * borderWidth();
    const QSize inside = size() - QSize(b, b);
    if (inside != backing_.size() && inside.width() > 0 && inside.height() > 0) {
        const double l = scaleLeft_, t = scaleTop_, w = scaleWidth_, h = scaleHeight_;
        // Decided while backing_ still has its old size. A pixel scale follows the new size, while
        // any other keeps its extent and is stretched: 50 units over 100 pixels grown to 150 go
        // from factor 2 to 3.
        const bool pixelScale = l == 0 && t == 0 && w == backing_.width() && h == backing_.height();
        QImage grown(inside, QImage::Format_RGB32);
        grown.fill(backColor_);
        QPainter(&grown).drawImage(0, 0, backing_);
        backing_ = std::move(grown);
        if (!fine_.isNull()) {
            QImage grownFine((QSizeF(inside) * fine_.devicePixelRatio()).toSize(), QImage::Format_RGB32);
            grownFine.setDevicePixelRatio(fine_.devicePixelRatio());
            grownFine.fill(backColor_);
            QPainter(&grownFine).drawImage(0, 0, fine_);
            fine_ = grownFine;
        }
        adoptBacking();
        if (pixelScale)
            setPixelScale();
        else
            updateFactors();
    }
}

void PictureSurface::mouseMoveEvent(QMouseEvent* event)
{
    // The keyboard point follows the mouse, so key moves carry on from where the pointer last was.
    keyPoint_ = event->position();
    const QPointF p = toUser(event->position());
    emit mouseMoved(event->buttons(), event->modifiers(), p.x(), p.y());
}

void PictureSurface::mousePressEvent(QMouseEvent* event)
{
    keyPoint_ = event->position();
    const QPointF p = toUser(event->position());
    emit mousePressed(event->button(), event->modifiers(), p.x(), p.y());
}

// Steps are in user units: at factor 3 a step of 1 moves three pixels. A step that would leave the
// drawing area is refused whole, with no signal, and the point stays where it was.
void PictureSurface::moveKeyPoint(int across, int down)
{
    if (!keyboardPointer_)
        return;
    const QPointF moved = keyPoint_ + QPointF(across * xFactor_, down * yFactor_);
    const int b = borderWidth();
    if (!(moved.x() >= b && moved.x() < b + width_ && moved.y() >= b && moved.y() < b + height_))
        return;  // a pointer there would be off the area
    keyPoint_ = moved;
    const QPointF p = toUser(keyPoint_);
    emit mouseMoved(Qt::NoButton, Qt::NoModifier, p.x(), p.y());
}

// Does nothing unless the keyboard pointer is switched on. Receivers get the same move-then-press
// order and user units as from a real mouse.
void PictureSurface::clickAtKeyPoint(Qt::MouseButton button)
{
    if (!keyboardPointer_)
        return;
    // As a pointer would: it reads where it stands before the button goes down.
    const QPointF p = toUser(keyPoint_);
    emit mouseMoved(Qt::NoButton, Qt::NoModifier, p.x(), p.y());
    emit mousePressed(button, Qt::NoModifier, p.x(), p.y());
}

// paintEvent() picks the frame colour by hasFocus(), so gaining or losing the focus needs a
// repaint.
void PictureSurface::focusInEvent(QFocusEvent* event)
{
    update();  // the focus frame
    QWidget::focusInEvent(event);
}

void PictureSurface::focusOutEvent(QFocusEvent* event)
{
    update();
    QWidget::focusOutEvent(event);
}
