#pragma once
// A picture area: a persistent QImage backing drawn in a user coordinate scale, with a
// pen width (DrawWidth) in pixels, and the classic operations clear, dot, line and
// print-text. paintEvent only copies the backing, so drawing is cheap and always kept.
// On a display with more device pixels than logical ones, text and lines are drawn a second
// time into a backing at the device's resolution, which is what shows; an area of image
// cells instead shows its backing enlarged, each cell a sharp square. While it has the
// focus, its border shows as a focus frame; the drawing inside is left as it is.

#include <QAccessible>
#include <QImage>
#include <QPointF>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <cstdint>

class PictureSurface : public QWidget {
    Q_OBJECT
public:
    explicit PictureSurface(QWidget* parent = nullptr, bool border = true);

    // The drawing area inside the border, in pixels. Resets the scale to pixels.
    void setInsideSize(QSize size);
    QSize insideSize() const { return backing_.size(); }

    // User scale: the coordinates of the top-left corner and the extent of the area.
    void setScale(double left, double top, double width, double height);
    void setPixelScale();
    void setTwipScale();
    double scaleLeft() const { return scaleLeft_; }
    double scaleTop() const { return scaleTop_; }
    double scaleWidth() const { return scaleWidth_; }
    double scaleHeight() const { return scaleHeight_; }

    void setDrawWidth(int pixels) { drawWidth_ = pixels < 1 ? 1 : pixels; }
    int drawWidth() const { return drawWidth_; }

    void setBackColor(QColor colour);
    void setForeColor(QColor colour) { foreColor_ = colour.rgb(); }
    QRgb backColor() const { return backColor_; }
    QRgb foreColor() const { return foreColor_; }

    // The area holds image cells, shown enlarged without smoothing at any display scale.
    void setSharpCells() { sharpCells_ = true; }

    // The keyboard as a second pointer, for an area that answers the mouse: the window's key
    // commands move its point by whole units of the scale (image cells) and click there. Each
    // raises the same signals as the mouse at that point; the mouse pointer itself stays where
    // it is. The point starts at the area's first pixel and follows the mouse.
    void setKeyboardPointer(bool on) { keyboardPointer_ = on; }
    // Moves the point, if it stays inside the area.
    void moveKeyPoint(int across, int down);
    void clickAtKeyPoint(Qt::MouseButton button);

    // Fills the area with the background colour and moves the text position home.
    void cls();

    // A dot centred at (x, y), DrawWidth pixels across. Inline: the display pass calls it
    // for every pixel.
    void pset(double x, double y, QRgb colour)
    {
        const double px = (x - scaleLeft_) * xFactor_;
        const double py = (y - scaleTop_) * yFactor_;
        if (drawWidth_ == 1) {
            if (px >= 0 && py >= 0 && px < width_ && py < height_) {
                pixelsOfRow(static_cast<int>(py))[static_cast<int>(px)] = colour;
                noteRowWritten(static_cast<int>(py));
                changed();
            }
            return;
        }
        fillSquare(px, py, colour);
    }
    void pset(double x, double y) { pset(x, y, foreColor_); }

    // For passes that place many one-pixel dots themselves: the pixel column and row a
    // one-pixel pset at user (x, y) writes to (-1 outside the area), and a row to write in.
    int pixelColumn(double x) const
    {
        const double px = (x - scaleLeft_) * xFactor_;
        return px >= 0 && px < width_ ? static_cast<int>(px) : -1;
    }
    int pixelRow(double y) const
    {
        const double py = (y - scaleTop_) * yFactor_;
        return py >= 0 && py < height_ ? static_cast<int>(py) : -1;
    }
    QRgb* scanLine(int pixelRow)
    {
        changed();
        noteRowWritten(pixelRow);
        return pixelsOfRow(pixelRow);
    }

    // The pixels [first, end) across (or down) that a pset at user x (or y) covers with the
    // DrawWidth; empty where the dot misses the area. For passes that fill dots themselves.
    struct PixelSpan {
        int first = 0;
        int end = 0;
        bool empty() const { return first >= end; }
    };
    PixelSpan dotColumns(double x) const { return dotSpan((x - scaleLeft_) * xFactor_, width_); }
    PixelSpan dotRows(double y) const { return dotSpan((y - scaleTop_) * yFactor_, height_); }

    // A line from (x1, y1) to (x2, y2), its last point excluded, DrawWidth pixels wide.
    void line(double x1, double y1, double x2, double y2, QRgb colour);
    void line(double x1, double y1, double x2, double y2) { line(x1, y1, x2, y2, foreColor_); }

    // Text at the current position in the foreground colour; with endLine the position
    // moves to the start of the next line, otherwise just past the text.
    void print(const QString& text, bool endLine = true);

    // The lines printed since the last clear, as assistive technology reads them.
    QString shownText() const { return shownText_.endsWith(QLatin1Char('\n')) ? shownText_.chopped(1) : shownText_; }
    // Tells assistive technology that the text shown now replaces what it was last told.
    void announceText();
    QAccessible::Role accessibleRole() const { return accessibleRole_; }
    void setAccessibleRole(QAccessible::Role role) { accessibleRole_ = role; }

    // A position inside the widget in the user scale.
    QPointF toUser(QPointF widgetPos) const;

    // A copy of what is drawn. Never a shared handle: drawing writes straight into the
    // backing's pixels, which must stay the surface's own.
    QImage image() const { return backing_.copy(); }

signals:
    void mouseMoved(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, double x, double y);
    void mousePressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, double x, double y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void changed()
    {
        if (!updatePending_) {
            updatePending_ = true;
            update();
        }
    }
    // The backing is never shared (image() hands out copies), so its pixels stay where
    // adoptBacking found them until the backing is replaced.
    QRgb* pixelsOfRow(int row) { return reinterpret_cast<QRgb*>(pixels_ + row * bytesPerLine_); }
    void fillSquare(double px, double py, QRgb colour);
    // Rows written pixel by pixel are carried to the device-resolution backing, enlarged,
    // before it is next drawn on or shown.
    void noteRowWritten(int row)
    {
        if (!fine_.isNull()) {
            firstRowToCarry_ = std::min(firstRowToCarry_, row);
            lastRowToCarry_ = std::max(lastRowToCarry_, row);
        }
    }
    // The device-resolution backing, brought up to date; null where the display scale is 1
    // or the area holds image cells.
    QImage* fineBacking();
    // A dot centred on pixel position p, DrawWidth wide, within 0..extent; computed in 64
    // bits so no pen width overflows.
    PixelSpan dotSpan(double p, int extent) const
    {
        if (!(std::abs(p) < 1e9))
            return {};
        const std::int64_t start = static_cast<std::int64_t>(std::floor(p)) - (drawWidth_ - 1) / 2;
        return {static_cast<int>(std::clamp<std::int64_t>(start, 0, extent)),
                static_cast<int>(std::min<std::int64_t>(extent, start + drawWidth_))};
    }
    void updateFactors();
    void adoptBacking();
    int borderWidth() const { return border_ ? 1 : 0; }

    QImage backing_;
    QImage fine_;
    // The display's device pixels per logical one, as last seen: asking the screen costs more
    // than a pass's many small drawing steps should pay.
    double deviceRatio_ = 1;
    int firstRowToCarry_ = std::numeric_limits<int>::max(), lastRowToCarry_ = -1;
    bool sharpCells_ = false;
    int width_ = 1, height_ = 1;  // of the backing, kept here for the inline fast path
    uchar* pixels_ = nullptr;     // the backing's first row
    qsizetype bytesPerLine_ = 0;
    bool border_;
    bool updatePending_ = false;
    double scaleLeft_ = 0, scaleTop_ = 0, scaleWidth_ = 1, scaleHeight_ = 1;
    double xFactor_ = 1, yFactor_ = 1;
    int drawWidth_ = 1;
    QRgb backColor_ = qRgb(255, 255, 255);
    QRgb foreColor_ = qRgb(0, 0, 0);
    QPointF current_;  // text position, in pixels
    QString shownText_;
    bool keyboardPointer_ = false;
    QPointF keyPoint_;  // the keyboard's point, in widget pixels; the last mouse position
    QString announcedText_;
    QAccessible::Role accessibleRole_ = QAccessible::Graphic;

    // The last few texts printed, each shaped and rendered once: progress strips print the
    // same star hundreds of times in one pass, and the status line shows a few messages in turn.
    struct RenderedText {
        QString text;
        QFont font;
        QRgb colour = 0;
        QImage image;  // premultiplied coverage of the text, from the line's top-left
        double advance = 0;
        double lineHeight = 0;
    };
    std::array<RenderedText, 8> rendered_;
    std::size_t nextRendered_ = 0;  // the slot a new text takes, oldest first
    const RenderedText& render(const QString& text);
};
