// The other HDUs and planes of a frame's file.
#include "fits/frame.h"

namespace crescent::fits {

std::unique_ptr<Frame> Frame::neighbourHdu(int step) const
{
    if (step > 0) {
        FitsImage image(path_, hdu_);
        const std::optional<int> next = image.moveToNextImage();
        return next ? header(path_, {*next, std::nullopt}, heldPixels_) : nullptr;
    }
    // HDUs are reached from the first one on, so the nearest earlier image is the last
    // that opens; one that cannot be shown is passed over, as going forward passes it.
    for (int hdu = hdu_ - 1; hdu >= 0; --hdu) {
        try {
            return header(path_, {hdu, std::nullopt}, heldPixels_);
        } catch (const InputError&) {
        }
    }
    return nullptr;
}

std::unique_ptr<Frame> Frame::otherPlane(long long plane) const
{
    return header(path_, {hdu_, plane}, heldPixels_);
}

}  // namespace crescent::fits
