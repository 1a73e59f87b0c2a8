#include "fits/frame.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace crescent::fits {
namespace {

constexpr double largestCount = 65535;
// Rows read at once while a frame too large to hold is scanned: about 8 MB of values.
constexpr long long scanValues = 1LL << 20;

}  // namespace

Frame::Frame(const std::string& path, long long heldPixels) : path_(path)
{
    FitsImage image(path, std::nullopt);
    width_ = image.width();
    height_ = image.height();
    headerCards_ = image.headerCards();
    if (width_ <= heldPixels / height_)
        readHeld(image);
    else
        scan(image);
    if (!anyFinite_)
        values_.min = values_.max = 0;
}

void Frame::readHeld(FitsImage& image)
{
    pixels_.resize(static_cast<size_t>(width_ * height_));
    image.read(1, 1, width_, 1, height_, pixels_.data());
    note(pixels_.data(), width_ * height_);
}

void Frame::scan(FitsImage& image)
{
    const long long rows = std::clamp(scanValues / width_, 1LL, height_);
    std::vector<double> strip(static_cast<size_t>(rows * width_));
    for (long long first = 1; first <= height_; first += rows) {
        const long long count = std::min(rows, height_ - first + 1);
        image.read(1, 1, width_, first, count, strip.data());
        note(strip.data(), count * width_);
    }
}

void Frame::note(const double* pixels, long long count)
{
    double low = anyFinite_ ? values_.min : std::numeric_limits<double>::infinity();
    double high = anyFinite_ ? values_.max : -std::numeric_limits<double>::infinity();
    bool counts = values_.counts;
    for (long long i = 0; i < count; ++i) {
        const double value = pixels[i];
        if (std::isnan(value))
            continue;
        counts = counts && value >= 0 && value <= largestCount && value == std::trunc(value);
        if (std::isinf(value))
            continue;
        low = std::min(low, value);
        high = std::max(high, value);
    }
    values_.counts = counts;
    anyFinite_ = anyFinite_ || low <= high;
    values_.min = low;
    values_.max = high;
}

std::vector<double> Frame::cells(const Window& window) const
{
    if (held())
        return heldCells(window);
    FitsImage image(path_, std::nullopt);
    if (image.width() != width_ || image.height() != height_)
        throw InputError("has changed since it was opened");
    return readWindow(image, 1, window);
}

std::vector<double> Frame::heldCells(const Window& window) const
{
    const long long bin = window.bin;
    std::vector<double> cells(static_cast<size_t>(window.columns * window.rows));
    double* cell = cells.data();
    if (bin == 1) {
        for (long long row = 0; row < window.rows; ++row, cell += window.columns)
            std::copy_n(heldRow(window.bottom + row) + (window.left - 1), window.columns, cell);
        return cells;
    }
    // Summed in crescent-fits2dat's order, pixel row by pixel row, so the means are its own.
    std::vector<double> sums(static_cast<size_t>(window.columns));
    std::vector<long long> counted(static_cast<size_t>(window.columns));
    for (long long row = 0; row < window.rows; ++row, cell += window.columns) {
        std::fill(sums.begin(), sums.end(), 0.0);
        std::fill(counted.begin(), counted.end(), 0);
        for (long long y = 0; y < bin; ++y) {
            const double* pixel = heldRow(window.bottom + row * bin + y) + (window.left - 1);
            for (long long column = 0; column < window.columns; ++column) {
                double sum = sums[size_t(column)];
                long long count = counted[size_t(column)];
                for (long long x = 0; x < bin; ++x, ++pixel) {
                    if (!std::isnan(*pixel)) {
                        sum += *pixel;
                        ++count;
                    }
                }
                sums[size_t(column)] = sum;
                counted[size_t(column)] = count;
            }
        }
        for (long long column = 0; column < window.columns; ++column) {
            const size_t at = size_t(column);
            cell[column] = counted[at] == 0 ? NAN : sums[at] / double(counted[at]);
        }
    }
    return cells;
}

}  // namespace crescent::fits
