#include "fits/frame.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <type_traits>

#include <sys/stat.h>

namespace crescent::fits {
namespace {

constexpr double largestCount = 65535;
// Values read from the file at once: small enough to stay in the cache while they are
// scanned and stored.
constexpr long long stripValues = 1LL << 16;
constexpr int cardLength = 80;

// The number a header card `key` holds, if it is there and reads as one: the card found and
// read as CFITSIO finds and reads it when it scales the pixels (it takes a value after an
// "=" further along a card, say).
std::optional<double> keyValue(const std::string& cards, const char* key)
{
    for (size_t at = 0; at + cardLength <= cards.size(); at += cardLength) {
        char card[FLEN_CARD + 1] = {};
        cards.copy(card, cardLength, at);
        char name[FLEN_CARD + 1] = {};
        int length = 0;
        int status = 0;
        if (fits_get_keyname(card, name, &length, &status) != 0 || std::strcmp(name, key) != 0)
            continue;
        char value[FLEN_CARD + 1] = {}, comment[FLEN_CARD + 1] = {};
        if (fits_parse_value(card, value, comment, &status) != 0)
            return std::nullopt;
        for (char& c : value)
            if (c == 'D' || c == 'd')
                c = 'E';
        char* end = nullptr;
        const double number = std::strtod(value, &end);
        return end != value ? std::optional(number) : std::nullopt;
    }
    return std::nullopt;
}

// Whether `value` is a whole number 0..65535: adding 2^52 and taking it away again rounds
// to a whole number with plain arithmetic, which vectorises where std::trunc does not.
inline bool isCount(double value)
{
    const bool inRange = value >= 0 && value <= largestCount;
    const double inside = inRange ? value : 0;
    return inRange && (inside + 0x1p52) - 0x1p52 == inside;
}

// Whether each value, blanks aside, is a single-precision number: checked before the
// conversion, which is undefined beyond the largest float.
bool allSingle(const double* values, long long count)
{
    bool exact = true;
    for (long long i = 0; i < count; ++i) {
        const double value = values[i];
        const bool inRange = std::fabs(value) <= std::numeric_limits<float>::max();
        const float single = static_cast<float>(inRange ? value : 0);
        exact &= value != value || std::isinf(value) || (inRange && double(single) == value);
    }
    return exact;
}

}  // namespace

Frame::Frame(const std::string& path, long long heldPixels) : Frame(path, {}, heldPixels, HeaderOnly{})
{
    readPixels();
}

std::unique_ptr<Frame> Frame::header(const std::string& path, long long heldPixels)
{
    return header(path, {}, heldPixels);
}

std::unique_ptr<Frame> Frame::header(const std::string& path, const FrameChoice& choice, long long heldPixels)
{
    return std::unique_ptr<Frame>(new Frame(path, choice, heldPixels, HeaderOnly{}));
}

Frame::Frame(const std::string& path, const FrameChoice& choice, long long heldPixels, HeaderOnly)
    : path_(path), heldPixels_(heldPixels), mark_(markOf(path))
{
    FitsImage image(path, choice.hdu);
    hdu_ = image.hdu();
    planes_ = image.planes();
    plane_ = choice.plane.value_or(1);
    if (const std::optional<std::string> problem = planeProblem(planes_, plane_))
        throw InputError(*problem);
    width_ = image.width();
    height_ = image.height();
    bitpix_ = image.bitpix();
    headerCards_ = image.headerCards();
    hold_ = width_ <= heldPixels / height_;
    bscale_ = keyValue(headerCards_, "BSCALE").value_or(1);
    bzero_ = keyValue(headerCards_, "BZERO").value_or(0);
    const bool wholeScaling = bscale_ == std::trunc(bscale_) && bzero_ == std::trunc(bzero_);
    // Integers scaled by whole numbers are whole: then only the span says whether they are counts.
    wholeScaled_ = bitpix_ > 0 && wholeScaling;
    // A camera's 16-bit frame has no blank pixels: its stored values, less BZERO, are all it takes.
    storedExact_ = bitpix_ == 16 && bscale_ == 1 && wholeScaled_ && !keyValue(headerCards_, "BLANK");
    // Every 8-bit or 16-bit value, scaled by whole numbers into 0..65535, is a count: a frame
    // not held then needs no pass over its pixels. Its span is its type's.
    if (wholeScaled_ && (bitpix_ == 8 || bitpix_ == 16)) {
        const double first = bitpix_ == 8 ? 0 : -32768, last = bitpix_ == 8 ? 255 : 32767;
        const double low = std::min(first * bscale_, last * bscale_) + bzero_;
        const double high = std::max(first * bscale_, last * bscale_) + bzero_;
        if (low >= 0 && high <= largestCount && !hold_) {
            values_ = {low, high, true};
            spanOfType_ = true;
        }
    }
}

long long Frame::pixelsToRead() const { return hold_ || !spanOfType_ ? width_ * height_ : 0; }

void Frame::readPixels(const ReadWatch& watch)
{
    if (pixelsToRead() == 0)
        return;
    FitsImage image = sameFile();
    read(image, watch);
    if (!anyFinite_)
        values_.min = values_.max = 0;
}

void Frame::read(FitsImage& image, const ReadWatch& watch)
{
    const bool singleExact = (bitpix_ == 8 || bitpix_ == 16)
        ? bscale_ == 1 && wholeScaled_ && std::fabs(bzero_) <= 0x1p23
        : bitpix_ == -32 && bscale_ == 1 && bzero_ == 0;
    const size_t count = size_t(width_ * height_);
    if (hold_ && storedExact_) {
        shorts_ = std::make_unique_for_overwrite<std::int16_t[]>(count);
        offset_ = bzero_;
    } else if (hold_ && singleExact) {
        floats_ = std::make_unique_for_overwrite<float[]>(count);
    } else if (hold_) {
        doubles_ = std::make_unique_for_overwrite<double[]>(count);
    }
    if (!shorts_ || !readStored(image, watch))
        readInStrips(image, watch);
    if (values_.counts && wholeScaled_)
        values_.counts = !anyFinite_ || (values_.min >= 0 && values_.max <= largestCount);
}

bool Frame::readStored(FitsImage& image, const ReadWatch& watch)
{
    // In bands of rows, so that the read can be followed and stopped.
    const long long rows = std::clamp(stripValues * 16 / width_, 1LL, height_);
    for (long long first = 1; first <= height_; first += rows) {
        const long long bandRows = std::min(rows, height_ - first + 1);
        const size_t at = size_t((first - 1) * width_);
        bool stored = true;
        if (!readRows(first,
                      [&] { stored = image.readStored(plane_, 1, width_, first, bandRows, shorts_.get() + at); }))
            return true;
        if (!stored)
            return false;  // tile-compressed: only the checked read finds its nulls
        noteStored(at, size_t(bandRows * width_));
        if (watch && !watch(double(first - 1 + bandRows) / double(height_)))
            return true;
    }
    return true;
}

bool Frame::readRows(long long first, const std::function<void()>& read)
{
    // Rows that cannot be read after the first (a file cut short in its last block's padding,
    // say) end the pass: the frame is then read a window at a time, as the converter reads
    // it, and its span is that of the rows read.
    try {
        read();
        return true;
    } catch (const InputError&) {
        if (first == 1)
            throw;
        shorts_.reset();
        floats_.reset();
        doubles_.reset();
        offset_ = 0;
        hold_ = false;
        return false;
    }
}

void Frame::noteStored(size_t at, size_t count)
{
    // No blank to skip: the span is the stored values' span, plus BZERO.
    const std::int16_t* stored = shorts_.get() + at;
    std::int16_t low = std::numeric_limits<std::int16_t>::max();
    std::int16_t high = std::numeric_limits<std::int16_t>::min();
    for (size_t i = 0; i < count; ++i) {
        low = std::min(low, stored[i]);
        high = std::max(high, stored[i]);
    }
    const double bandLow = double(low) + offset_, bandHigh = double(high) + offset_;
    values_.min = anyFinite_ ? std::min(values_.min, bandLow) : bandLow;
    values_.max = anyFinite_ ? std::max(values_.max, bandHigh) : bandHigh;
    anyFinite_ = true;
}

void Frame::readInStrips(FitsImage& image, const ReadWatch& watch)
{
    // Whole rows at a time, or parts of one row where a row alone is longer than a strip.
    const long long columns = std::min(width_, stripValues);
    const long long rows = columns < width_ ? 1 : std::clamp(stripValues / width_, 1LL, height_);
    std::vector<double> strip(static_cast<size_t>(rows * columns));
    for (long long first = 1; first <= height_; first += rows) {
        const long long stripRows = std::min(rows, height_ - first + 1);
        for (long long firstColumn = 1; firstColumn <= width_; firstColumn += columns) {
            const long long stripColumns = std::min(columns, width_ - firstColumn + 1);
            const long long values = stripRows * stripColumns;
            const size_t at = size_t((first - 1) * width_ + (firstColumn - 1));
            double* into = doubles_ ? doubles_.get() + at : strip.data();
            if (!readRows(first, [&] { image.read(plane_, firstColumn, stripColumns, first, stripRows, into); }))
                return;
            const auto [low, high] = note(into, values);
            // Corrupted tiles can decode to values the pixel type cannot hold, and quantized
            // float tiles to values between single-precision numbers.
            const bool exact = shorts_ ? storedExactly(low, high) : !floats_ || allSingle(into, values);
            if (!exact || (shorts_ && anyBlank_ && std::fabs(offset_) > 0x1p23))
                holdInDouble(at);
            else if (shorts_ && anyBlank_)
                holdInSingle(at);
            if (doubles_ && into != doubles_.get() + at)
                std::copy_n(strip.data(), values, doubles_.get() + at);
            if (floats_)
                std::copy_n(strip.data(), values, floats_.get() + at);
            if (shorts_) {
                std::int16_t* stored = shorts_.get() + at;
                for (long long i = 0; i < values; ++i)
                    stored[i] = static_cast<std::int16_t>(strip[size_t(i)] - offset_);
            }
        }
        if (watch && !watch(double(first - 1 + stripRows) / double(height_)))
            return;
    }
}

bool Frame::storedExactly(double low, double high) const
{
    return low > high  // nothing but blanks
        || (low - offset_ >= std::numeric_limits<std::int16_t>::min()
            && high - offset_ <= std::numeric_limits<std::int16_t>::max());
}

void Frame::holdInDouble(size_t stored)
{
    doubles_ = std::make_unique_for_overwrite<double[]>(size_t(width_ * height_));
    for (size_t i = 0; i < stored; ++i)
        doubles_[i] = shorts_ ? double(shorts_[i]) + offset_ : double(floats_[i]);
    shorts_.reset();
    floats_.reset();
    offset_ = 0;
}

void Frame::holdInSingle(size_t stored)
{
    // Blank pixels after all (a compressed image's null value, say): what is stored so far
    // moves to single precision, which holds any 16-bit value with its BZERO exactly.
    floats_ = std::make_unique_for_overwrite<float[]>(size_t(width_ * height_));
    for (size_t i = 0; i < stored; ++i)
        floats_[i] = static_cast<float>(double(shorts_[i]) + offset_);
    shorts_.reset();
    offset_ = 0;
}

std::pair<double, double> Frame::note(const double* pixels, long long count)
{
    // Blank pixels (NaN) fail every comparison, so they neither move the span nor count.
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    bool notCounts = false;
    bool blank = false;
    if (wholeScaled_) {
        for (long long i = 0; i < count; ++i) {
            const double value = pixels[i];
            low = value < low ? value : low;
            high = value > high ? value : high;
            blank |= value != value;
        }
    } else {
        for (long long i = 0; i < count; ++i) {
            const double value = pixels[i];
            low = value < low ? value : low;
            high = value > high ? value : high;
            blank |= value != value;
            notCounts |= value == value && !isCount(value);
        }
    }
    if (std::isinf(low) || std::isinf(high)) {
        // Infinities are values but not part of the span the grid is mapped from.
        low = std::numeric_limits<double>::infinity();
        high = -low;
        for (long long i = 0; i < count; ++i) {
            if (std::isfinite(pixels[i])) {
                low = std::min(low, pixels[i]);
                high = std::max(high, pixels[i]);
            }
        }
    }
    anyBlank_ = anyBlank_ || blank;
    values_.counts = values_.counts && !notCounts;
    if (low <= high) {
        values_.min = anyFinite_ ? std::min(values_.min, low) : low;
        values_.max = anyFinite_ ? std::max(values_.max, high) : high;
        anyFinite_ = true;
    }
    return {low, high};
}

std::vector<double> Frame::cells(const Window& window, const ReadWatch& watch) const
{
    if (shorts_)
        return heldCells(shorts_.get(), window);
    if (floats_)
        return heldCells(floats_.get(), window);
    if (doubles_)
        return heldCells(doubles_.get(), window);
    FitsImage image = sameFile();
    if (std::optional<std::vector<double>> cells = storedCells(image, window, watch))
        return std::move(*cells);
    return readWindow(image, plane_, window, watch);
}

std::optional<std::vector<double>> Frame::storedCells(FitsImage& image, const Window& window,
                                                      const ReadWatch& watch) const
{
    // A camera's frame as its stored 16-bit values, several times quicker to read than as
    // doubles, summed as whole numbers: exact, so each mean is the converter's.
    if (!storedExact_)
        return std::nullopt;
    const long long span = window.pixelColumns(), bin = window.bin;
    const long long bandRows = std::clamp(stripValues * 16 / span, 1LL, bin);
    std::vector<std::int16_t> band(static_cast<size_t>(span * bandRows));
    std::vector<std::int64_t> sums(static_cast<size_t>(window.columns));
    std::vector<double> cells(static_cast<size_t>(window.columns * window.rows));
    const double count = double(bin * bin);
    for (long long row = 0; row < window.rows; ++row) {
        std::fill(sums.begin(), sums.end(), 0);
        for (long long y = 0; y < bin; y += bandRows) {
            const long long rows = std::min(bandRows, bin - y);
            if (!image.readStored(plane_, window.left, span, window.bottom + row * bin + y, rows, band.data()))
                return std::nullopt;  // tile-compressed
            for (long long r = 0; r < rows; ++r) {
                const std::int16_t* pixel = band.data() + r * span;
                for (long long column = 0; column < window.columns; ++column, pixel += bin) {
                    std::int64_t sum = 0;
                    for (long long x = 0; x < bin; ++x)
                        sum += pixel[x];
                    sums[size_t(column)] += sum;
                }
            }
        }
        double* cell = cells.data() + row * window.columns;
        for (long long column = 0; column < window.columns; ++column)
            cell[column] = (double(sums[size_t(column)]) + count * bzero_) / count;
        if (watch && !watch(double(row + 1) / double(window.rows)))
            break;
    }
    return cells;
}

FitsImage Frame::sameFile() const
{
    // Another frame written in its place may have the same size and the same shape.
    std::vector<std::string> changes = changesSinceOpened();
    std::optional<FitsImage> image;
    try {
        image.emplace(path_, hdu_);
    } catch (const InputError&) {
        if (changes.empty())
            throw;
    }
    if (image && image->headerCards() != headerCards_)
        changes.push_back("its header");
    if (!changes.empty())
        throwChanged(changes);
    return std::move(*image);
}

Frame::FileMark Frame::markOf(const std::string& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return {};
    return {status.st_size, status.st_mtim.tv_sec, status.st_mtim.tv_nsec};
}

std::vector<std::string> Frame::changesSinceOpened() const
{
    const FileMark now = markOf(path_);
    std::vector<std::string> changes;
    if (now.size != mark_.size)
        changes.push_back("its size (" + std::to_string(mark_.size) + " bytes, now " + std::to_string(now.size)
            + " bytes)");
    if (now.modifiedSeconds != mark_.modifiedSeconds || now.modifiedNanoseconds != mark_.modifiedNanoseconds)
        changes.push_back("its modification time");
    return changes;
}

void Frame::throwChanged(const std::vector<std::string>& changes)
{
    std::string what = changes.front();
    for (size_t at = 1; at < changes.size(); ++at)
        what += (at + 1 == changes.size() ? " and " : ", ") + changes[at];
    throw FileChanged(what + " changed since it was opened");
}

template <typename Value>
std::vector<double> Frame::heldCells(const Value* pixels, const Window& window) const
{
    const auto rowOf = [&](long long row) { return pixels + (row - 1) * width_ + (window.left - 1); };
    const long long bin = window.bin;
    std::vector<double> cells(static_cast<size_t>(window.columns * window.rows));
    double* cell = cells.data();
    if (bin == 1) {
        for (long long row = 0; row < window.rows; ++row, cell += window.columns) {
            const Value* pixel = rowOf(window.bottom + row);
            for (long long x = 0; x < window.columns; ++x)
                cell[x] = double(pixel[x]) + offset_;
        }
        return cells;
    }
    // Each pixel column of a row of blocks summed down the block first, a pass the compiler
    // vectorises; then the columns of each block. Whole values sum exactly in any order;
    // stored 16-bit values sum as integers, their offset added once a block.
    using Sum = std::conditional_t<std::is_integral_v<Value>, std::int64_t, double>;
    const long long span = window.pixelColumns();
    std::vector<Sum> sums(static_cast<size_t>(span));
    std::vector<double> counted(static_cast<size_t>(anyBlank_ ? span : 0));
    for (long long row = 0; row < window.rows; ++row, cell += window.columns) {
        std::fill(sums.begin(), sums.end(), Sum(0));
        std::fill(counted.begin(), counted.end(), 0.0);
        for (long long y = 0; y < bin; ++y) {
            const Value* pixel = rowOf(window.bottom + row * bin + y);
            if (anyBlank_) {
                for (long long x = 0; x < span; ++x) {
                    const double value = double(pixel[x]) + offset_;
                    const bool counts = value == value;  // NaN is blank
                    sums[size_t(x)] += counts ? Sum(value) : Sum(0);
                    counted[size_t(x)] += counts ? 1 : 0;
                }
            } else {
                for (long long x = 0; x < span; ++x)
                    sums[size_t(x)] += Sum(pixel[x]);
            }
        }
        for (long long column = 0; column < window.columns; ++column) {
            Sum sum = 0;
            double count = anyBlank_ ? 0 : double(bin * bin);
            for (long long x = column * bin; x < (column + 1) * bin; ++x) {
                sum += sums[size_t(x)];
                count += anyBlank_ ? counted[size_t(x)] : 0;
            }
            cell[column] = count == 0 ? NAN : (double(sum) + count * offset_) / count;
        }
    }
    return cells;
}

double Frame::cellValue(const Window& window, long long column, long long row, const std::vector<double>& cells) const
{
    const long long left = window.left + column * window.bin, bottom = window.bottom + row * window.bin;
    if (shorts_)
        return blockMean(shorts_.get(), left, bottom, window.bin);
    if (floats_)
        return blockMean(floats_.get(), left, bottom, window.bin);
    if (doubles_)
        return blockMean(doubles_.get(), left, bottom, window.bin);
    return cells[size_t(row * window.columns + column)];
}

template <typename Value>
double Frame::blockMean(const Value* pixels, long long left, long long bottom, long long bin) const
{
    // Pixel row by pixel row, as crescent-fits2dat sums a block.
    double sum = 0;
    long long count = 0;
    for (long long y = bottom; y < bottom + bin; ++y) {
        const Value* pixel = pixels + (y - 1) * width_ + (left - 1);
        for (long long x = 0; x < bin; ++x) {
            const double value = double(pixel[x]) + offset_;
            if (!std::isnan(value)) {
                sum += value;
                ++count;
            }
        }
    }
    return count == 0 ? NAN : sum / double(count);
}

}  // namespace crescent::fits
