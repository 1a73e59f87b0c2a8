#pragma once
// The image loader's quick paths on x86: with SSE2 (every x86-64 CPU) a 64-byte chunk's
// digits and tabs are found and digit words become numbers two at a time; with SSSE3 (asked
// of the CPU at run time) whole runs of fields written alike are read. Each gives exactly
// the cells the plain reader in imageloader.cpp gives; ImageLoader::Path chooses.

#include <array>
#include <cstddef>
#include <cstdint>

#if defined(__x86_64__)
#define CRESCENT_LOADER_SSSE3 1
#endif

namespace crescent {

// The bytes of a 64-byte chunk that are no digit and that are tabs, one bit a byte, the
// first byte in the lowest bit.
struct ChunkMarks {
    std::uint64_t nonDigits = 0;
    std::uint64_t tabs = 0;
};

#if defined(__SSE2__)
ChunkMarks chunkMarksSse2(const char* at);
// Words of eight digit values, the first in the lowest byte, turned into the numbers they
// spell two at a time; returns how many it stored, the count rounded down to even.
std::size_t storeNumbersSse2(const std::uint64_t* words, std::size_t count, double* cells);
#endif

#if defined(CRESCENT_LOADER_SSSE3)
bool hasSsse3();
// Stores the fields from `at` that are `width` (1..7) digits and a tab, at most `most` of
// them, into `cells`, and returns how many; reads 16 bytes from each field's start and
// none at or past `limit`.
std::size_t storeEvenFieldsSsse3(const char* at, const char* limit, std::size_t width, std::size_t most, double* cells);
// A shape of decimal field made ready for reading runs of it: a sign, 1..8 digits with a
// point at one place, one exponent, a tab, in at most 16 bytes.
struct PreparedShape {
    using Run = std::size_t (*)(const char* at, const char* limit, const PreparedShape& shape, std::size_t most,
                                double* cells);
    std::array<char, 16> shuffle{};  // gathers a load's fields' digits, as digitWord leaves them
    std::array<char, 16> base{};     // a load's bytes less these are at most `most`, unsigned,
    std::array<char, 16> most{};     // where they are as the shape has them
    double scale = 1;                // the digits' number is multiplied or divided by it
    std::size_t step = 0;            // bytes of the field and its tab
    unsigned firstFits = 0;          // the check's bits of the first field of a load
    Run run = nullptr;
};

// Decimal fields written alike in runs, of a few shapes mixed (as values of a few widths are
// written): the shapes met last are kept ready, so a run of one of them starts with a
// compare.
class ShapedFields {
public:
    // Stores the fields from `at` that have a shape, at most `most`, into `cells`, and
    // returns how many; `next` is where the first field not stored starts. Reads 16 bytes
    // from each field's start and none at or past `limit`.
    std::size_t store(const char* at, const char* limit, std::size_t most, double* cells, const char*& next);

private:
    std::array<PreparedShape, 8> shapes_{};
    std::size_t known_ = 0;  // shapes_[0 .. known_) are ready
    std::size_t next_ = 0;   // the slot the next new shape takes
};
#endif

}  // namespace crescent
