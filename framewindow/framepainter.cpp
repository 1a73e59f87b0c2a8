/*
 * Paints a zoomed view of a frame by finding the frame pixel under each device pixel, then
 * colouring that pixel or the block it lies in. The zoom picks the source: a pyramid level when
 * one fits, otherwise the full-resolution pixels, with the finest pyramid blocks filling in where
 * those are not loaded. Colours are worked out on first use and kept in tables where 0 means
 * unknown, so whatever changes the mapping from value to colour has to empty them. The pyramid and
 * the pixel storage are only pointed to and must outlive their use here.
 */
#include "framewindow/framepainter.h"

#include "fits/framepyramid.h"
#include "fits/gridvalues.h"

#include <algorithm>
#include <cmath>

namespace crescent {
namespace {

// One entry for each value 16 bits can hold, so a stored value needs no range check as an index.
constexpr std::size_t storedValueCount = 65536;

std::uint32_t argbOf(Colour colour)
{
    // The full alpha keeps even black (0xff000000) apart from the 0 that marks an unknown colour.
    return 0xff000000u | std::uint32_t(redOf(colour)) << 16 | std::uint32_t(greenOf(colour)) << 8
        | std::uint32_t(blueOf(colour));
}

// The frame pixel (0-based) under a device pixel's centre along one axis, -1 off the frame.
std::vector<long long> pixelsAlong(int count, long long frameSize, double ratio,
                                   double (*frameAt)(const FrameViewport&, double), const FrameViewport& viewport)
{
    std::vector<long long> pixels(std::size_t(std::max(count, 0)));
    for (int d = 0; d < count; ++d) {
        // The half step samples the centre: at ratio 2, device pixel 3 lies at 3.5 / 2 = 1.75
        // screen pixels.
        const double at = frameAt(viewport, (d + 0.5) / ratio);
        // The sign is tested before the cast, which truncates towards zero and would bring -0.5
        // onto pixel 0.
        pixels[std::size_t(d)] = at >= 0 && at < double(frameSize) ? static_cast<long long>(at) : -1;
    }
    return pixels;
}

}  // namespace

void FramePainter::setColours(const ColourTable& colortab, const DisplayRange& range, const ValueUnits& units)
{
    colortab_ = colortab;
    range_ = range;
    units_ = units;
    // Zeroed rather than cleared: the number of levels must stay, and the tables can be filled
    // again without a new allocation.
    for (std::vector<std::uint32_t>& level : blockColours_)
        std::fill(level.begin(), level.end(), 0u);
    std::fill(storedColours_.begin(), storedColours_.end(), 0u);
    levels_.remake(range.darkval, range.brightval, range.boosts);
}

void FramePainter::setPyramid(const fits::FramePyramid* pyramid)
{
    pyramid_ = pyramid;
    // One empty table per level, sized when the level is first painted. With an incomplete pyramid
    // the list stays empty, which later calls take as the sign to try again.
    blockColours_.assign(pyramid && pyramid->complete() ? std::size_t(pyramid->levelCount()) : 0, {});
}

void FramePainter::setPixels(const FramePixels& pixels) { pixels_ = pixels; }

std::uint32_t FramePainter::colourOf(double value)
{
    // The value is first converted to the grid's units, then to a level, and the level indexes the
    // colour table. Nothing is remembered here by value; callers that repeat values keep the
    // result themselves.
    return argbOf(colortab_[std::size_t(levels_.level(fits::gridValue(value, units_)))]);
}

void FramePainter::paint(const FrameViewport& viewport, double ratio, std::uint32_t* out, int width, int height,
                         int stride)
{
    // Frame pixels per device pixel: a scale of 0.25 at ratio 2 gives 1 / 0.5 = 2.
    const double perDevicePixel = 1.0 / (viewport.scale() * ratio);
    // Columns and rows are mapped once each, not per pixel, which holds because a frame x depends
    // only on the screen x and a frame y only on the screen y.
    const std::vector<long long> columns = pixelsAlong(
        width, viewport.frameWidth(), ratio, [](const FrameViewport& v, double x) { return v.frameAt(x, 0).x; },
        viewport);
    const std::vector<long long> rows = pixelsAlong(
        height, viewport.frameHeight(), ratio, [](const FrameViewport& v, double y) { return v.frameAt(0, y).y; },
        viewport);
    if (const int level = levelFor(perDevicePixel); level >= 0) {
        // The pyramid may have become complete since it was set; setting it again makes the level
        // tables.
        if (blockColours_.empty())
            setPyramid(pyramid_);
        paintBlocks(level, columns, rows, out, stride);
    } else {
        // Pairs also serve wider zooms for as long as the pyramid is missing or incomplete.
        paintPixels(perDevicePixel >= 2 ? 2 : 1, columns, rows, out, stride, viewport);
    }
}

int FramePainter::levelFor(double perDevicePixel) const
{
    if (!pyramid_ || !pyramid_->complete() || perDevicePixel < double(pyramid_->bin(0)))
        return -1;
    int level = 0;
    // Takes the last level whose bin still fits, so the bins must rise with the level. With bins
    // 4, 8 and 16, a span of 10 gives level 1, and a span of 3 has already returned -1.
    while (level + 1 < pyramid_->levelCount() && double(pyramid_->bin(level + 1)) <= perDevicePixel)
        ++level;
    return level;
}

std::optional<FrameReading> FramePainter::readingAt(const FrameViewport& viewport, double ratio, double screenX,
                                                    double screenY) const
{
    const FramePosition at = viewport.frameAt(screenX, screenY);
    // Compared as doubles, before the casts below can truncate a position just left of or below
    // the frame to 0.
    if (at.x < 0 || at.y < 0 || at.x >= double(viewport.frameWidth()) || at.y >= double(viewport.frameHeight()))
        return std::nullopt;
    const auto x = static_cast<long long>(at.x), y = static_cast<long long>(at.y);
    const double perDevicePixel = 1.0 / (viewport.scale() * ratio);
    // What the paint shows there: the pixel, its 2 x 2 block, or a block of the pyramid.
    const auto reading = [](long long column, long long row, long long bin, double value) {
        // Moves from the block's first pixel to its centre. The 0-based pixel 853 at bin 2 is in
        // block 426, which covers FITS pixels 853 and 854 and so reads 853.5; at bin 1 the half is
        // 0.
        const double half = double(bin - 1) / 2;
        return FrameReading{double(column * bin + 1) + half, double(row * bin + 1) + half, value};
    };
    int level = levelFor(perDevicePixel);
    if (level < 0 && perDevicePixel < 2 && pixels_.contains(x, y))
        return reading(x, y, 1, pixelValue(x, y));
    if (level < 0 && perDevicePixel >= 2)
        if (const std::optional<double> mean = pairMean(x, y, viewport.frameWidth(), viewport.frameHeight()))
            return reading(x / 2, y / 2, 2, *mean);
    if (level < 0 && pyramid_ && pyramid_->complete())
        level = 0;  // not read yet: the finest blocks stand in, as they do in the paint
    if (level < 0)
        return std::nullopt;
    const long long bin = pyramid_->bin(level);
    return reading(x / bin, y / bin, bin, pyramid_->mean(level, x / bin, y / bin));
}

std::optional<double> FramePainter::pairMean(long long x, long long y, long long frameWidth,
                                             long long frameHeight) const
{
    // The 2 x 2 block on the frame's own alignment, blank pixels left out, as binning takes it;
    // nothing while a pixel of it is not read.
    const long long left = x - x % 2, bottom = y - y % 2;
    double sum = 0;
    double count = 0;
    for (long long row = bottom; row < std::min(bottom + 2, frameHeight); ++row)
        for (long long column = left; column < std::min(left + 2, frameWidth); ++column) {
            if (!pixels_.contains(column, row))
                return std::nullopt;
            const double value = pixelValue(column, row);
            // False only for NaN, the blank value.
            if (value == value) {
                sum += value;
                ++count;
            }
        }
    // NaN says the block is read but blank throughout; the empty optional above says it is not
    // fully read. Callers treat the two differently.
    return count == 0 ? NAN : sum / count;
}

std::vector<std::uint32_t>& FramePainter::knownColours(int level)
{
    if (blockColours_.empty())
        setPyramid(pyramid_);
    std::vector<std::uint32_t>& known = blockColours_[std::size_t(level)];
    // Allocated on a level's first use, so levels that are never shown cost no memory.
    if (known.empty())
        known.assign(std::size_t(pyramid_->columns(level) * pyramid_->rows(level)), 0u);
    return known;
}

std::uint32_t FramePainter::blockColour(int level, long long column, long long row)
{
    std::uint32_t& colour = knownColours(level)[std::size_t(row * pyramid_->columns(level) + column)];
    if (colour == 0)
        colour = colourOf(pyramid_->mean(level, column, row));
    return colour;
}

void FramePainter::paintBlocks(int level, const std::vector<long long>& columns, const std::vector<long long>& rows,
                               std::uint32_t* out, int stride)
{
    const long long bin = pyramid_->bin(level);
    const long long blockColumns = pyramid_->columns(level);
    // This reference and the row pointers taken from it stay valid while blockColour fills gaps,
    // since the table already has its size and is not allocated again.
    std::vector<std::uint32_t>& known = knownColours(level);
    std::vector<long long> blockOf(columns.size());
    for (std::size_t d = 0; d < columns.size(); ++d)
        blockOf[d] = columns[d] < 0 ? -1 : columns[d] / bin;
    // `stride` counts pixels, not bytes, as `out` points to whole 32-bit pixels.
    for (std::size_t dy = 0; dy < rows.size(); ++dy, out += stride) {
        if (rows[dy] < 0) {
            std::fill_n(out, columns.size(), background);
            continue;
        }
        const long long blockRow = rows[dy] / bin;
        std::uint32_t* colours = known.data() + blockRow * blockColumns;
        for (std::size_t dx = 0; dx < columns.size(); ++dx) {
            const long long block = blockOf[dx];
            if (block < 0) {
                out[dx] = background;
                continue;
            }
            const std::uint32_t colour = colours[block];
            out[dx] = colour != 0 ? colour : blockColour(level, block, blockRow);
        }
    }
}

void FramePainter::paintPixels(long long bin, const std::vector<long long>& columns,
                               const std::vector<long long>& rows, std::uint32_t* out, int stride,
                               const FrameViewport& viewport)
{
    for (std::size_t dy = 0; dy < rows.size(); ++dy, out += stride) {
        const long long y = rows[dy];
        if (y < 0) {
            std::fill_n(out, columns.size(), background);
            continue;
        }
        if (bin == 1 && pixels_.shorts && y >= pixels_.bottom && y < pixels_.bottom + pixels_.rows) {
            // A held 16-bit frame: one look-up per stored value, the common case.
            if (storedColours_.empty())
                storedColours_.assign(storedValueCount, 0u);
            // Shifted back by `left` so that row[x] takes a frame column directly. With left 50,
            // row[50] is the first held pixel of the row, so x must pass the range test below
            // before it is used.
            const std::int16_t* row = pixels_.shorts + (y - pixels_.bottom) * pixels_.columns - pixels_.left;
            for (std::size_t dx = 0; dx < columns.size(); ++dx) {
                const long long x = columns[dx];
                // Off-frame columns are -1 and land here too, hence the second test for the
                // background.
                if (x < pixels_.left || x >= pixels_.left + pixels_.columns) {
                    out[dx] = x < 0 ? background : pixelColour(x, y);
                    continue;
                }
                // The cast gives negative values an index as well: -1 becomes 65535.
                const auto stored = static_cast<std::uint16_t>(row[x]);
                std::uint32_t colour = storedColours_[stored];
                if (colour == 0) [[unlikely]]
                    colour = storedColours_[stored] = colourOf(double(row[x]) + pixels_.offset);
                out[dx] = colour;
            }
            continue;
        }
        for (std::size_t dx = 0; dx < columns.size(); ++dx) {
            const long long x = columns[dx];
            if (x < 0 || bin == 1) {
                out[dx] = x < 0 ? background : pixelColour(x, y);
                continue;
            }
            const std::optional<double> mean = pairMean(x, y, viewport.frameWidth(), viewport.frameHeight());
            out[dx] = mean ? colourOf(*mean) : pixelColour(x, y);
        }
    }
}

double FramePainter::pixelValue(long long x, long long y) const
{
    // Valid only where pixels_.contains(x, y) holds. With left 50, bottom 100 and 400 columns,
    // pixel (53, 102) is at 2 * 400 + 3 = 803.
    const long long at = (y - pixels_.bottom) * pixels_.columns + (x - pixels_.left);
    if (pixels_.shorts)
        return double(pixels_.shorts[at]) + pixels_.offset;
    if (pixels_.floats)
        return double(pixels_.floats[at]);
    return pixels_.doubles[at];
}

std::uint32_t FramePainter::pixelColour(long long x, long long y)
{
    if (pixels_.contains(x, y))
        return colourOf(pixelValue(x, y));
    // Not read yet: the finest blocks stand in.
    if (pyramid_ && pyramid_->complete())
        return blockColour(0, x / pyramid_->bin(0), y / pyramid_->bin(0));
    return background;
}

}  // namespace crescent
