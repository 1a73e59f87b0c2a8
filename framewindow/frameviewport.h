#pragma once
// Which part of a frame the frame window shows and how large: a scale in screen pixels per
// frame pixel, from the one that fits the whole frame in the window up to 8, and the frame
// point at the window's centre. Frame coordinates run from 0 at the left and bottom edges
// of FITS pixel 1 (pixel i covers i - 1 .. i), upwards like FITS rows; screen coordinates
// from the window's top-left corner, downwards.

namespace crescent {

struct FramePosition {
    double x = 0;
    double y = 0;
};

class FrameViewport {
public:
    static constexpr double mostScale = 8;

    FrameViewport() = default;
    // Fitted: the whole frame shows, centred, aspect kept.
    FrameViewport(long long frameWidth, long long frameHeight, double viewWidth, double viewHeight);

    double scale() const { return scale_; }
    double fitScale() const;
    bool fitted() const { return scale_ <= fitScale(); }
    const FramePosition& centre() const { return centre_; }
    double viewWidth() const { return viewWidth_; }
    double viewHeight() const { return viewHeight_; }
    long long frameWidth() const { return frameWidth_; }
    long long frameHeight() const { return frameHeight_; }

    FramePosition frameAt(double screenX, double screenY) const;
    FramePosition screenAt(double frameX, double frameY) const;

    // A new size of the window keeps the centre; a fitted view stays fitted.
    void resize(double viewWidth, double viewHeight);
    void fit();
    // Scales by `factor` (within fitted .. mostScale), keeping the frame point under the
    // screen point where it is.
    void zoomAt(double factor, double screenX, double screenY);
    // Moves the picture by a screen distance (right and down positive), as a drag does.
    void panBy(double screenDx, double screenDy);
    void centreOn(const FramePosition& position);

private:
    void keepFrameInView();

    long long frameWidth_ = 1;
    long long frameHeight_ = 1;
    double viewWidth_ = 1;
    double viewHeight_ = 1;
    double scale_ = 1;
    FramePosition centre_;
};

}  // namespace crescent
