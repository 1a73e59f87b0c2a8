/*
 * Reads one plane of an opened FITS image through a window, turns the cells into text and builds
 * the sentence that reports it. convertImage checks the plane, places the window, reads its cells
 * and scales them, in that order, since the later steps use what the earlier ones settled. summary
 * works from the same window, so the report matches the cells written.
 */
#include "tools/fits2dat/conversion.h"

#include "fits/framechoice.h"
#include "fits/window.h"

#include <vector>

namespace crescent::fits {
namespace {

std::string size(long long columns, long long rows) { return std::to_string(columns) + " x " + std::to_string(rows); }

std::string summary(const Options& options, const FitsImage& image, long long plane, const Window& window)
{
    std::string text = options.input;
    if (image.hdu() != 0)
        text += ", HDU " + std::to_string(image.hdu());
    text += ": ";
    for (size_t axis = 0; axis < image.axes().size(); ++axis)
        text += (axis > 0 ? " x " : "") + std::to_string(image.axes()[axis]);
    text += ", " + bitpixText(image.bitpix());
    if (image.planes() > 1)
        text += "; plane " + std::to_string(plane) + " of " + std::to_string(image.planes());
    // The division leaves out edge pixels that fill no block: 1001 columns binned by 4 are
    // reported as 250.
    if (window.bin > 1)
        text += "; binned " + size(window.bin, window.bin) + " to "
            + size(image.width() / window.bin, image.height() / window.bin);
    text += "; wrote ";
    const std::string cells = size(window.columns, window.rows);
    // A corner, once given, is named even if the window covers the whole image; "all" needs both
    // sides to match.
    if (options.corner)
        text += cells + " from corner " + std::to_string(window.left) + "," + std::to_string(window.bottom);
    else if (window.pixelColumns() == image.width() && window.pixelRows() == image.height())
        text += "all " + cells;
    else
        text += "the centre " + cells;
    return text + " to " + (options.output == standardOutput ? "standard output" : options.output);
}

}  // namespace

Conversion convertImage(FitsImage& image, const Options& options)
{
    const long long plane = options.plane.value_or(1);
    if (const std::optional<std::string> problem = planeProblem(image.planes(), plane))
        throw InputError(*problem);
    const Window window = placeWindow(image.width(), image.height(), options.bin, options.corner);
    const std::vector<double> cells = readWindow(image, plane, window);
    return {imageText(cells, window.columns, window.rows, options.scale), summary(options, image, plane, window)};
}

}  // namespace crescent::fits
