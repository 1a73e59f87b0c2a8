#pragma once
// A frame's block means at bins 4, 8, 16 ... up to one block for the whole frame, so the
// frame window can show any part of any frame at any scale without a pass over its pixels.
// Each level is the 2 x 2 blocks of the one below; blocks lie on the frame's own alignment
// (the first starts at FITS pixel 1), and those at the top and right edges hold what is
// left. A block's mean is its pixels' sum over their count, blank pixels left out, as the
// grid's binning takes a mean: for whole values, the same number bit for bit.
// Bins 1 and 2 are the frame itself; levels of bin 4 and up cost at most a sixth of a
// double per pixel, a third of a 16-bit frame held in memory.

#include "fits/window.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace crescent::fits {

class FramePyramid {
public:
    static constexpr long long firstBin = 4;

    // `blanks`: whether any pixel may be blank (NaN); counts are kept per block then.
    // `offset`: added to every pixel given as a stored 16-bit value (its BZERO).
    // `bottomBin`: the first level's bin, a power of two from 4 to 64: a frame too large to
    // hold starts coarser, so its pyramid stays small.
    FramePyramid(long long width, long long height, bool blanks, double offset = 0, long long bottomBin = firstBin);

    // The next `rows` rows of the frame, bottom row first, `width` values each. Once the
    // last row is in, the upper levels are built and complete() holds.
    void addRows(const std::int16_t* pixels, long long rows);
    void addRows(const float* pixels, long long rows);
    void addRows(const double* pixels, long long rows);

    bool complete() const { return complete_; }
    long long width() const { return width_; }
    long long height() const { return height_; }
    long long rowsAdded() const { return rowsAdded_; }

    int levelCount() const { return static_cast<int>(levels_.size()); }
    long long bin(int level) const { return levels_[std::size_t(level)].bin; }
    long long columns(int level) const { return levels_[std::size_t(level)].columns; }
    long long rows(int level) const { return levels_[std::size_t(level)].rows; }
    // The mean of the block at (column, row) of `level` (bottom row 0); NaN when every
    // pixel of it is blank.
    double mean(int level, long long column, long long row) const;

    // The memory the levels take.
    std::size_t bytes() const;

private:
    struct Level {
        long long bin = 0;
        long long columns = 0;
        long long rows = 0;
        std::vector<double> sums;
        std::vector<std::uint32_t> counts;  // only where pixels may be blank
    };

    template <typename Value>
    void addRowsOf(const Value* pixels, long long rows);
    void addToBlocks(const double* pixels, long long bin);
    void flushGroup();
    void buildUpperLevels();
    long long pixelsCovered(const Level& level, long long column, long long row) const;

    long long width_;
    long long height_;
    bool blanks_;
    double offset_;
    std::vector<Level> levels_;
    long long rowsAdded_ = 0;
    bool complete_ = false;
    // The first level's row being summed: whole sums of stored values stay exact in integers.
    std::vector<std::int32_t> wholeSums_;  // at most 64 x 64 values of 16 bits a block
    std::vector<double> sums_;
    std::vector<std::uint32_t> counts_;
    std::vector<double> row_;  // a row of other values as doubles, where each pixel is looked at
    long long groupRows_ = 0;
};

class Frame;

// The pyramid of a frame: from its pixels as they are held, or for a frame not held in one pass
// over its file, a band of rows at a time, starting coarser where the frame is very large.
// Told to `watch` how far it is; nothing when `watch` says stop, or the file can no longer be
// read as the frame opened.
std::unique_ptr<FramePyramid> pyramidOf(const Frame& frame, const ReadWatch& watch = {});

}  // namespace crescent::fits
