/*
 * Sums a frame's pixels into square blocks, then halves that grid of sums level by level down to a
 * single block, so that the mean of a large area can be looked up. Rows enter in order through
 * `addRows` and gather in one row of block sums, which `flushGroup` writes to the first level; the
 * last row of the frame sets off the upper levels. Levels keep sums, and counts where pixels may
 * be blank, and `mean` divides when asked, so partly filled blocks weigh correctly. `pyramidOf`
 * feeds in a whole frame, from memory or read in bands.
 */
#include "fits/framepyramid.h"

#include "fits/frame.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace crescent::fits {
namespace {

// Rounds up, so a partial block at the edge counts: 10 pixels at bin 4 make 3 blocks.
long long blocksFor(long long pixels, long long bin) { return (pixels + bin - 1) / bin; }

// Pixels a band of the pass over a frame reads at once.
constexpr long long bandPixels = 1LL << 22;
// The first level of a frame not held keeps at most this many blocks.
constexpr long long mostBottomBlocks = 1LL << 24;

long long bottomBinFor(const Frame& frame)
{
    // A frame of 40000 x 40000 not held has 100 million blocks at bin 4, 25 million at 8 and 6.25
    // million at 16, so it gets 16. The bin stops at 64 however large the frame.
    long long bin = FramePyramid::firstBin;
    if (!frame.held())
        while (bin < 64 && (frame.width() / bin) * (frame.height() / bin) > mostBottomBlocks)
            bin *= 2;
    return bin;
}

// Calls `add(first, rows)` for bands of whole rows, bottom first, while `watch` lets it.
template <typename Add>
bool forEachBand(long long width, long long height, const ReadWatch& watch, Add add)
{
    // At width 6000 a band is 699 rows; a row longer than the limit still goes in whole.
    const long long band = std::max(1LL, bandPixels / width);
    for (long long first = 0; first < height; first += band) {
        const long long rows = std::min(band, height - first);
        add(first, rows);
        // Asked after the band is added, so a refusal at the last band also returns false.
        if (watch && !watch(double(first + rows) / double(height)))
            return false;
    }
    return true;
}

}  // namespace

FramePyramid::FramePyramid(long long width, long long height, bool blanks, double offset, long long bottomBin)
    : width_(width), height_(height), blanks_(blanks), offset_(offset)
{
    Level first;
    // Brings the bin down to a power of two from 4 to 64: 20 becomes 16, 100 becomes 64.
    first.bin = std::clamp(std::bit_floor(static_cast<unsigned long long>(std::max(bottomBin, firstBin))), 4ULL, 64ULL);
    first.columns = blocksFor(width, first.bin);
    first.rows = blocksFor(height, first.bin);
    first.sums.resize(std::size_t(first.columns * first.rows));
    if (blanks_)
        first.counts.resize(first.sums.size());
    levels_.push_back(std::move(first));
    // Stored integers gather in `wholeSums_`, other values in `sums_`. `flushGroup` adds the two,
    // so the one not in use has to stay zero.
    wholeSums_.assign(std::size_t(levels_[0].columns), 0);
    sums_.assign(std::size_t(levels_[0].columns), 0.0);
    counts_.assign(blanks_ ? std::size_t(levels_[0].columns) : 0, 0);
}

void FramePyramid::addRows(const std::int16_t* pixels, long long rows) { addRowsOf(pixels, rows); }
void FramePyramid::addRows(const float* pixels, long long rows) { addRowsOf(pixels, rows); }
void FramePyramid::addRows(const double* pixels, long long rows) { addRowsOf(pixels, rows); }

// Calls may bring any number of rows: the counters and the open group carry over from one call to
// the next, and rows beyond the frame's height are ignored.
template <typename Value>
void FramePyramid::addRowsOf(const Value* pixels, long long rows)
{
    const long long bin = levels_[0].bin;
    const long long fullBlocks = width_ / bin;
    for (long long r = 0; r < rows && rowsAdded_ < height_; ++r, pixels += width_) {
        if (bin != firstBin || blanks_) {
            // A coarser first level, or blank pixels: each pixel to its block, blank ones left out.
            if constexpr (std::is_same_v<Value, double>) {
                addToBlocks(pixels, bin);
            } else {
                row_.assign(pixels, pixels + width_);
                addToBlocks(row_.data(), bin);
            }
        } else if constexpr (std::is_integral_v<Value>) {
            // Stored values sum exactly as integers; four to a block, a loop the compiler vectorises.
            std::int32_t* sum = wholeSums_.data();
            // Shared by both loops: the second finishes the blocks the first leaves. A block
            // gathers 16 values of at most 32,768 in size, 524,288 in all, far within 32 bits.
            long long j = 0;
#if defined(__SSE2__)
            // Four blocks at a time: pairs summed by a multiply-add with ones, then the pairs of
            // each block, even lanes and odd, added.
            const __m128i ones = _mm_set1_epi16(1);
            // Takes 16 pixels a turn; the bound keeps the unaligned loads inside the row's full
            // blocks.
            for (; j + 4 <= fullBlocks; j += 4) {
                const auto* p = reinterpret_cast<const __m128i*>(pixels + j * firstBin);
                const __m128 low = _mm_castsi128_ps(_mm_madd_epi16(_mm_loadu_si128(p), ones));
                const __m128 high = _mm_castsi128_ps(_mm_madd_epi16(_mm_loadu_si128(p + 1), ones));
                // With pixels p0 to p15, the even lanes are p0+p1, p4+p5, p8+p9, p12+p13 and the
                // odd ones p2+p3, p6+p7, p10+p11, p14+p15; added, they give the four blocks in
                // order. The float casts just let one shuffle pick from two registers; no float
                // arithmetic takes place.
                const __m128i blocks = _mm_add_epi32(_mm_castps_si128(_mm_shuffle_ps(low, high, _MM_SHUFFLE(2, 0, 2, 0))),
                                                     _mm_castps_si128(_mm_shuffle_ps(low, high, _MM_SHUFFLE(3, 1, 3, 1))));
                auto* into = reinterpret_cast<__m128i*>(sum + j);
                _mm_storeu_si128(into, _mm_add_epi32(_mm_loadu_si128(into), blocks));
            }
#endif
            for (; j < fullBlocks; ++j) {
                const Value* p = pixels + j * firstBin;
                sum[j] += std::int32_t(p[0]) + std::int32_t(p[1]) + std::int32_t(p[2]) + std::int32_t(p[3]);
            }
            // At width 10 pixels 8 and 9 go to block 2. When the width divides evenly the loop
            // does not run, and `sum[fullBlocks]`, then past the end, is not touched.
            for (long long x = fullBlocks * firstBin; x < width_; ++x)
                sum[fullBlocks] += pixels[x];
        } else {
            double* sum = sums_.data();
            for (long long j = 0; j < fullBlocks; ++j) {
                const Value* p = pixels + j * firstBin;
                sum[j] += (double(p[0]) + double(p[1])) + (double(p[2]) + double(p[3]));
            }
            for (long long x = fullBlocks * firstBin; x < width_; ++x)
                sum[fullBlocks] += double(pixels[x]);
        }
        ++rowsAdded_;
        // At height 10 and bin 4 the group closes after rows 4, 8 and 10.
        if (++groupRows_ == bin || rowsAdded_ == height_)
            flushGroup();
    }
    // `complete_` keeps a later call from building the levels twice.
    if (rowsAdded_ == height_ && !complete_) {
        buildUpperLevels();
        complete_ = true;
        // Swapping with an empty vector gives the memory back; `clear` would keep it.
        std::vector<std::int32_t>().swap(wholeSums_);
        std::vector<double>().swap(sums_);
        std::vector<std::uint32_t>().swap(counts_);
        std::vector<double>().swap(row_);
    }
}

void FramePyramid::addToBlocks(const double* pixels, long long bin)
{
    for (long long x = 0; x < width_; ++x) {
        const double value = pixels[x];
        // False for NaN alone, the mark of a blank pixel.
        const bool counts = value == value;
        sums_[std::size_t(x / bin)] += counts ? value : 0.0;
        if (blanks_)
            counts_[std::size_t(x / bin)] += counts ? 1u : 0u;
    }
}

void FramePyramid::flushGroup()
{
    Level& first = levels_[0];
    // `rowsAdded_` already includes the group's last row, hence the 1 taken off: after 8 rows at
    // bin 4 this is row 1, after a final tenth it is row 2.
    const long long row = (rowsAdded_ - 1) / first.bin;
    double* into = first.sums.data() + row * first.columns;
    for (long long j = 0; j < first.columns; ++j)
        into[j] = double(wholeSums_[std::size_t(j)]) + sums_[std::size_t(j)];
    if (blanks_)
        std::copy(counts_.begin(), counts_.end(), first.counts.begin() + row * first.columns);
    std::fill(wholeSums_.begin(), wholeSums_.end(), 0);
    std::fill(sums_.begin(), sums_.end(), 0.0);
    std::fill(counts_.begin(), counts_.end(), 0u);
    groupRows_ = 0;
}

void FramePyramid::buildUpperLevels()
{
    // A first level of 5 x 3 is followed by 3 x 2, 2 x 1 and 1 x 1; an odd last column or row
    // passes up alone.
    while (levels_.back().columns > 1 || levels_.back().rows > 1) {
        const Level& below = levels_.back();
        Level level;
        level.bin = below.bin * 2;
        level.columns = blocksFor(below.columns, 2);
        level.rows = blocksFor(below.rows, 2);
        level.sums.assign(std::size_t(level.columns * level.rows), 0.0);
        if (blanks_)
            level.counts.assign(level.sums.size(), 0u);
        for (long long r = 0; r < below.rows; ++r) {
            const std::size_t from = std::size_t(r * below.columns);
            const std::size_t to = std::size_t((r / 2) * level.columns);
            for (long long c = 0; c < below.columns; ++c) {
                level.sums[to + std::size_t(c / 2)] += below.sums[from + std::size_t(c)];
                if (blanks_)
                    level.counts[to + std::size_t(c / 2)] += below.counts[from + std::size_t(c)];
            }
        }
        // May move the levels in memory, so `below` must not be used after this.
        levels_.push_back(std::move(level));
    }
}

long long FramePyramid::pixelsCovered(const Level& level, long long column, long long row) const
{
    // At width 10 and bin 4, column 2 covers min(4, 10 - 8) = 2 pixels.
    const long long columns = std::min(level.bin, width_ - column * level.bin);
    const long long rows = std::min(level.bin, height_ - row * level.bin);
    return columns * rows;
}

double FramePyramid::mean(int levelIndex, long long column, long long row) const
{
    const Level& level = levels_[std::size_t(levelIndex)];
    const std::size_t at = std::size_t(row * level.columns + column);
    const double count = blanks_ ? double(level.counts[at]) : double(pixelsCovered(level, column, row));
    // The sums hold stored values, so the offset goes in once for each pixel counted: 16 pixels
    // summing to 160 with offset 100 give (160 + 1600) / 16 = 110. A block with no pixel counted
    // gives NaN.
    return count == 0 ? NAN : (level.sums[at] + count * offset_) / count;
}

std::size_t FramePyramid::bytes() const
{
    std::size_t total = 0;
    for (const Level& level : levels_)
        total += level.sums.size() * sizeof(double) + level.counts.size() * sizeof(std::uint32_t);
    return total;
}

// Null when `watch` stops the pass or the frame's file cannot be read; a half-filled pyramid is
// not handed out.
std::unique_ptr<FramePyramid> pyramidOf(const Frame& frame, const ReadWatch& watch)
{
    const Frame::HeldPixels held = frame.heldPixels();
    const long long width = frame.width(), height = frame.height();
    auto pyramid = std::make_unique<FramePyramid>(width, height, held.blanks, held.shorts ? held.offset : 0,
                                                  bottomBinFor(frame));
    // Generic, so the pointer's type picks the matching `addRows`.
    const auto addHeld = [&](const auto* pixels) {
        return forEachBand(width, height, watch,
                           [&](long long first, long long rows) { pyramid->addRows(pixels + first * width, rows); });
    };
    bool whole = false;
    if (held.shorts) {
        whole = addHeld(held.shorts);
    } else if (held.floats) {
        whole = addHeld(held.floats);
    } else if (held.doubles) {
        whole = addHeld(held.doubles);
    } else {
        try {
            // Windows count pixels from 1, hence `first + 1`; at bin 1 the cells are the pixels
            // themselves, in whole rows as `addRows` needs them.
            whole = forEachBand(width, height, watch, [&](long long first, long long rows) {
                const std::vector<double> cells = frame.cells(Window{1, first + 1, width, rows, 1});
                pyramid->addRows(cells.data(), rows);
            });
        } catch (const InputError&) {
            return nullptr;  // gone or another file by now: the main window says so at its next step
        }
    }
    return whole && pyramid->complete() ? std::move(pyramid) : nullptr;
}

}  // namespace crescent::fits
