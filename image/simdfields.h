#pragma once
// The image loader's quick paths on x86: with SSE2 (every x86-64 CPU) a 64-byte chunk's
// digits and tabs are found and digit words become numbers two at a time; with SSSE3 (asked
// of the CPU at run time) whole runs of fields written alike are read. Each gives exactly
// the cells the plain reader in imageloader.cpp gives; ImageLoader::Path chooses.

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
// Stores the decimal fields from `at` written like the first of them (a sign, 1..8 digits
// with a point at one place, one exponent, a tab; 16 bytes readable at `at`), at most `most`,
// into `cells`, and returns how many, the bytes each takes in `step`; 0 if the first field
// is not of that kind. Reads none at or past `limit`.
std::size_t storeShapedFieldsSsse3(const char* at, const char* limit, std::size_t most, double* cells, std::size_t& step);
#endif

}  // namespace crescent
