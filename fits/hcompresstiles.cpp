/*
 * Throws a Problem for HCOMPRESS_1 settings or streams that do not have the expected form. A
 * stream's fixed header is matched against the tile's size, then its four quadrants are read in
 * order, each plane filling a table of 4-bit codes that marks pixels in one map of the whole tile.
 * The map must be complete before the end, because it gives the number of sign bits. One bit
 * reader runs through all planes, so each step must use up exactly its own bits.
 */
#include "fits/hcompresstiles.h"

#include "fits/bitreader.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>

namespace crescent::fits::checks {

void checkHcompressParameters(const Header& header, const std::vector<long long>& tile)
{
    for (size_t axis = 2; axis < tile.size(); ++axis)
        if (tile[axis] != 1)
            throw Problem{"HCOMPRESS_1 tiles are flat, but " + axisKey("ZTILE", axis) + " is "
                + std::to_string(tile[axis])};
    if (const std::optional<std::string> scale = header.find("ZVAL1")) {
        const std::optional<double> number = finiteNumber(*scale);
        if (!number || *number < 0)
            throw Problem{"the HCOMPRESS_1 scale ZVAL1 = " + trimmed(*scale) + " is not a number from 0"};
    }
    const long long smooth = header.whole("ZVAL2", 0);
    if (smooth != 0 && smooth != 1)
        throw Problem{"the HCOMPRESS_1 smoothing ZVAL2 = " + std::to_string(smooth) + " is neither 0 nor 1"};
}

namespace {

// The stream's walk, keeping which pixels are not 0 for the sign bits that follow the planes.
class HcompressWalk {
public:
    HcompressWalk(const std::vector<unsigned char>& stream, long long rows, long long columns, long long row)
        : stream_(stream)
        , rows_(rows)
        , columns_(columns)
        , row_(row)
    {
    }

    void walk()
    {
        constexpr size_t headerBytes = 25;  // magic, rows, columns, scale, sum of all, 3 plane counts
        const auto word = [&](size_t at) {
            long long value = 0;
            for (size_t byte = at; byte < at + 4; ++byte)
                value = value << 8 | stream_[byte];
            return value;
        };
        // The length is tested first, since word() and the plane counts below index the stream
        // directly.
        if (stream_.size() < headerBytes || stream_[0] != 0xDD || stream_[1] != 0x99 || word(2) != rows_
            || word(6) != columns_)
            throw broken();
        const int planes[3] = {stream_[22], stream_[23], stream_[24]};
        for (const int count : planes)
            if (count > 32)  // bit planes of 32-bit pixels
                throw broken();
        nonZero_.assign(static_cast<size_t>(rows_ * columns_), false);
        BitReader bits(stream_.data() + headerBytes, stream_.size() - headerBytes);
        bits_ = &bits;
        const int rows = static_cast<int>(rows_), columns = static_cast<int>(columns_);
        // The first half takes the odd row or column: 5 x 3 pixels split into quadrants of 3 x 2,
        // 3 x 1, 2 x 2 and 2 x 1. The two middle ones share a plane count.
        const int rows2 = (rows + 1) / 2, columns2 = (columns + 1) / 2;
        quadrant(0, rows2, columns2, planes[0]);
        quadrant(size_t(columns2), rows2, columns / 2, planes[1]);
        quadrant(size_t(columns) * size_t(rows2), rows / 2, columns2, planes[1]);
        quadrant(size_t(columns) * size_t(rows2) + size_t(columns2), rows / 2, columns / 2, planes[2]);
        if (read(4) != 0)  // the end code
            throw broken();
        // The sign bits start at the next whole byte.
        const size_t signStart = headerBytes + (bits.position() + 7) / 8;
        BitReader signs(stream_.data() + signStart, stream_.size() - std::min(signStart, stream_.size()));
        if (!signs.skip(std::count(nonZero_.begin(), nonZero_.end(), true)))
            throw broken();
    }

private:
    Problem broken() const
    {
        return Problem{"tile " + std::to_string(row_) + " is not HCOMPRESS_1 data of " + std::to_string(columns_)
            + " x " + std::to_string(rows_) + " pixels"};
    }

    unsigned read(int count)
    {
        const std::optional<unsigned> value = bits_->read(count);
        if (!value)
            throw broken();
        return *value;
    }

    // The values of a 4-bit code, by its length.
    unsigned huffman()
    {
        // A code grows from 3 to at most 6 bits: 010 gives 1 << 2 = 4, 1011 (11) gives fourBits[3]
        // = 12, and 11111 takes one more bit to end as 62 or 63. Every bit pattern leads to a
        // value, so this fails only where the stream runs out.
        unsigned code = read(3);
        if (code < 4)
            return 1u << code;
        code = code << 1 | read(1);
        static constexpr unsigned fourBits[] = {3, 5, 10, 12, 15};  // codes 8..12
        if (code < 13)
            return fourBits[code - 8];
        code = code << 1 | read(1);
        static constexpr unsigned fiveBits[] = {6, 7, 9, 11, 13};  // codes 26..30
        if (code < 31)
            return fiveBits[code - 26];
        code = code << 1 | read(1);
        return code == 62 ? 0 : 14;
    }

    // A quadrant of `rows` x `columns` pixels from `offset`, its 4-bit codes one per 2 x 2.
    void quadrant(size_t offset, int rows, int columns, int planes)
    {
        if (rows <= 0 || columns <= 0) {
            if (planes > 0)  // the decoder would write into a scratch array of no bytes
                throw broken();
            return;
        }
        const int largest = std::max(rows, columns);
        // The exponent of the power of two that covers the longer side: for 5, log2 is 2.32 and
        // rounds to 2, and as 5 > 4 the test below raises it to 3. A wrong count would put every
        // later read out of step.
        int levels = static_cast<int>(std::log(static_cast<float>(largest)) / std::log(2.0) + 0.5);
        if (largest > (1 << levels))
            ++levels;
        std::vector<unsigned char> codes(size_t((rows + 1) / 2) * size_t((columns + 1) / 2));
        // Planes only add marks, so it does not matter which plane sets a pixel, just how many
        // there are to read.
        for (int plane = planes - 1; plane >= 0; --plane) {
            const unsigned format = read(4);
            if (format == 0) {
                for (unsigned char& code : codes)
                    code = static_cast<unsigned char>(read(4));
            } else if (format == 0xF) {
                codes.at(0) = static_cast<unsigned char>(huffman());
                // The level sizes are the sides halved, rounded up: 5 rows at 3 levels give 1,
                // then 2 (5 > 4 leaves 1 over), then 3 (1 <= 2 takes one off), the (5 + 1) / 2
                // codes that insert() reads. The loop ends one level short because insert() takes
                // the last step, from codes to pixels.
                int across = 1, down = 1, leftAcross = rows, leftDown = columns, half = 1 << levels;
                for (int level = 1; level < levels; ++level) {
                    half >>= 1;
                    across <<= 1;
                    down <<= 1;
                    if (leftAcross <= half)
                        --across;
                    else
                        leftAcross -= half;
                    if (leftDown <= half)
                        --down;
                    else
                        leftDown -= half;
                    expand(codes, across, down);
                }
            } else {
                throw broken();  // the decoder leaks here
            }
            insert(codes, rows, columns, offset);
        }
    }

    // Each 4-bit code of the (nx+1)/2 x (ny+1)/2 level above spread over its 2 x 2 cells, as
    // one bit each; then a new code read for each cell that is not 0.
    void expand(std::vector<unsigned char>& b, int nx, int ny)
    {
        const int nx2 = (nx + 1) / 2, ny2 = (ny + 1) / 2;
        const size_t n = size_t(ny);
        size_t k = size_t(ny2) * size_t(nx2);
        // Works in place from the last cell back, since going forwards would overwrite codes not
        // yet moved. For nx = ny = 3, cells 3, 2, 1, 0 go to 8, 6, 2, 0.
        for (int i = nx2 - 1; i >= 0; --i)
            for (int j = ny2 - 1; j >= 0; --j)
                b.at(2 * (n * size_t(i) + size_t(j))) = b.at(--k);
        int i = 0;
        for (; i < nx - 1; i += 2) {
            size_t s00 = n * size_t(i), s10 = s00 + n;
            int j = 0;
            for (; j < ny - 1; j += 2, s00 += 2, s10 += 2) {
                // Bit 8 belongs to the cell itself, 4 to its neighbour in the row, 2 to the cell
                // in the next row and 1 to the diagonal one; at an odd edge the bits of absent
                // cells are dropped.
                const unsigned v = b.at(s00);
                b.at(s10 + 1) = v & 1;
                b.at(s10) = (v >> 1) & 1;
                b.at(s00 + 1) = (v >> 2) & 1;
                b.at(s00) = (v >> 3) & 1;
            }
            if (j < ny) {
                const unsigned v = b.at(s00);
                b.at(s10) = (v >> 1) & 1;
                b.at(s00) = (v >> 3) & 1;
            }
        }
        if (i < nx) {
            size_t s00 = n * size_t(i);
            int j = 0;
            for (; j < ny - 1; j += 2, s00 += 2) {
                const unsigned v = b.at(s00);
                b.at(s00 + 1) = (v >> 2) & 1;
                b.at(s00) = (v >> 3) & 1;
            }
            if (j < ny)
                b.at(s00) = (b.at(s00) >> 3) & 1;
        }
        // The stream holds these codes for the last cell first; another order would hand them to
        // the wrong cells. A cell of 0 has no code, as nothing under it is set.
        for (size_t cell = size_t(nx) * size_t(ny); cell-- > 0;)
            if (b.at(cell) != 0)
                b.at(cell) = static_cast<unsigned char>(huffman());
    }

    // Marks the pixels a plane's codes set, each code covering 2 x 2 pixels.
    void insert(const std::vector<unsigned char>& codes, int nx, int ny, size_t offset)
    {
        // Rows are a whole tile's width apart, not the quadrant's ny, because the quadrant is
        // marked inside the map of the full tile.
        const size_t n = size_t(columns_);
        const auto mark = [&](size_t at, bool set) {
            if (set)
                nonZero_.at(offset + at) = true;
        };
        size_t k = 0;
        int i = 0;
        for (; i < nx - 1; i += 2) {
            size_t s00 = n * size_t(i);
            int j = 0;
            for (; j < ny - 1; j += 2, s00 += 2) {
                const unsigned v = codes.at(k++);
                mark(s00, v & 8);
                mark(s00 + 1, v & 4);
                mark(s00 + n, v & 2);
                mark(s00 + n + 1, v & 1);
            }
            if (j < ny) {
                const unsigned v = codes.at(k++);
                mark(s00, v & 8);
                mark(s00 + n, v & 2);
            }
        }
        // In an odd last row, bits 2 and 1 would fall below the quadrant, on another's pixels or
        // past the end of the map, so they are not marked.
        if (i < nx) {
            size_t s00 = n * size_t(i);
            int j = 0;
            for (; j < ny - 1; j += 2, s00 += 2) {
                const unsigned v = codes.at(k++);
                mark(s00, v & 8);
                mark(s00 + 1, v & 4);
            }
            if (j < ny)
                mark(s00, codes.at(k++) & 8);
        }
    }

    const std::vector<unsigned char>& stream_;
    long long rows_;
    long long columns_;
    long long row_;
    // Points at a local of walk(), so read() and what calls it work only while walk() runs.
    BitReader* bits_ = nullptr;
    // One flag per pixel, row after row, columns_ to a row; a flag once set by a plane stays set.
    std::vector<bool> nonZero_;
};

}  // namespace

void checkHcompressStream(const std::vector<unsigned char>& stream, long long rows, long long columns, long long row)
{
    HcompressWalk(stream, rows, columns, row).walk();
}

}  // namespace crescent::fits::checks
