#pragma once
// The frame window: the whole frame beside the grid's detail, fitted and aspect kept, with
// the grid's window as a rectangle on it. A click centres the grid's window there and a
// drag of the rectangle moves it; the wheel zooms it and a drag elsewhere pans it (its keys
// are rows of the window's key commands); the line at its foot reads the pixel under the pointer.

#include "framewindow/framepainter.h"
#include "framewindow/frameviewport.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace crescent {

class FrameCanvas;

class FrameWindow : public QWidget {
    Q_OBJECT
public:
    FrameWindow();
    ~FrameWindow() override;

    // A new frame: the view fitted (kept for another frame of the same size), the caption
    // naming the file.
    void showFrame(const QString& fileName, long long width, long long height);
    FramePainter& painter() { return painter_; }
    const FrameViewport& viewport() const { return viewport_; }
    // Draws again after the painter's colours, pyramid or pixels changed.
    void refresh();

    // The grid's window, in FITS pixels: its lower-left pixel and its size.
    void setGridWindow(long long left, long long bottom, long long columns, long long rows);
    // How far the overview is built, 0..100; nothing shown when absent.
    void setProgress(std::optional<int> percent);
    // The words of the foot line for what lies under the pointer.
    void setReadingText(std::function<QString(const FrameReading&)> text) { readingText_ = std::move(text); }

    void zoomBy(double factor);
    void fit();
    void panBy(double screenDx, double screenDy);

signals:
    // A click or a drag of the rectangle asks for the grid's window around this FITS point.
    void centreRequested(double fitsX, double fitsY);
    // The part of the frame the view shows changed, in frame pixels (0-based).
    void viewChanged();
    void closedByUser();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    friend class FrameCanvas;
    void canvasResized();
    void paintCanvas(QPainter& painter);
    void pointerAt(double x, double y);  // x < 0: off the picture
    void viewMoved();
    void pressAt(double x, double y);
    void dragTo(double x, double y);
    void releaseAt(double x, double y);
    void wheelAt(int angle, double x, double y);
    bool onRectangle(double x, double y) const;

    FramePainter painter_;
    FrameViewport viewport_;
    FrameCanvas* canvas_;
    QLabel* reading_;
    QImage image_;
    std::function<QString(const FrameReading&)> readingText_;
    std::optional<int> progress_;
    long long gridLeft_ = 0, gridBottom_ = 0, gridColumns_ = 0, gridRows_ = 0;
    enum class Drag { None, Pan, Rectangle } drag_ = Drag::None;
    double pressX_ = 0, pressY_ = 0, lastX_ = 0, lastY_ = 0;
    FramePosition rectangleGrip_;  // the pointer's frame point less the rectangle's centre
    bool moved_ = false;
    double pointerX_ = -1, pointerY_ = -1;  // where the pointer last was over the picture
    int wheelAngle_ = 0;
};

}  // namespace crescent
