/*
 * Converts between window points and frame points through one scale and one centre. Zooming,
 * panning and centring all end in keepFrameInView, so a move leaves no empty margin that the frame
 * could fill. Screen y grows downwards and frame y upwards, hence the opposite signs on the y
 * terms.
 */
#include "framewindow/frameviewport.h"

#include <algorithm>

namespace crescent {

// Sizes below 1 become 1, so fitScale has no zero divisor and scale_ stays above zero for the
// divisions by it.
FrameViewport::FrameViewport(long long frameWidth, long long frameHeight, double viewWidth, double viewHeight)
    : frameWidth_(std::max(frameWidth, 1LL))
    , frameHeight_(std::max(frameHeight, 1LL))
    , viewWidth_(std::max(viewWidth, 1.0))
    , viewHeight_(std::max(viewHeight, 1.0))
{
    fit();
}

double FrameViewport::fitScale() const
{
    return std::min(viewWidth_ / double(frameWidth_), viewHeight_ / double(frameHeight_));
}

FramePosition FrameViewport::frameAt(double screenX, double screenY) const
{
    return {centre_.x + (screenX - viewWidth_ / 2) / scale_, centre_.y - (screenY - viewHeight_ / 2) / scale_};
}

FramePosition FrameViewport::screenAt(double frameX, double frameY) const
{
    return {viewWidth_ / 2 + (frameX - centre_.x) * scale_, viewHeight_ / 2 - (frameY - centre_.y) * scale_};
}

void FrameViewport::resize(double viewWidth, double viewHeight)
{
    // Asked before the sizes change, since fitted() compares the scale with a fitScale() that
    // depends on them.
    const bool wasFitted = fitted();
    viewWidth_ = std::max(viewWidth, 1.0);
    viewHeight_ = std::max(viewHeight, 1.0);
    if (wasFitted)
        fit();
    else
        zoomAt(1, viewWidth_ / 2, viewHeight_ / 2);
}

void FrameViewport::fit()
{
    scale_ = fitScale();
    centre_ = {double(frameWidth_) / 2, double(frameHeight_) / 2};
}

void FrameViewport::zoomAt(double factor, double screenX, double screenY)
{
    const FramePosition under = frameAt(screenX, screenY);
    // The inner max keeps the upper bound from falling below the lower: a 32 x 32 frame in a 640 x
    // 480 view fits at 15, beyond mostScale, and so stays at 15.
    scale_ = std::clamp(scale_ * factor, fitScale(), std::max(fitScale(), mostScale));
    centre_.x = under.x - (screenX - viewWidth_ / 2) / scale_;
    centre_.y = under.y + (screenY - viewHeight_ / 2) / scale_;
    keepFrameInView();
}

void FrameViewport::panBy(double screenDx, double screenDy)
{
    centre_.x -= screenDx / scale_;
    centre_.y += screenDy / scale_;
    keepFrameInView();
}

void FrameViewport::centreOn(const FramePosition& position)
{
    centre_ = position;
    keepFrameInView();
}

void FrameViewport::keepFrameInView()
{
    // Along an axis the frame overfills, no empty margin past its edge; along one it does
    // not, the frame stays centred.
    const auto keep = [](double& centre, double frameSize, double halfView) {
        // With a frame 1000 wide and a half view of 200, the centre stays within 200 .. 800.
        centre = frameSize > 2 * halfView ? std::clamp(centre, halfView, frameSize - halfView) : frameSize / 2;
    };
    keep(centre_.x, double(frameWidth_), viewWidth_ / 2 / scale_);
    keep(centre_.y, double(frameHeight_), viewHeight_ / 2 / scale_);
}

}  // namespace crescent
