#pragma once
// The value-to-level rule for one set of display settings, remembered as it is first met:
// per whole pixel value 0..65535, as CCD images hold, and per stretch between two whole
// values, which mostly holds one level (LevelSteps says when it does; a stretch with a step
// in it is split in sixteen, and only a value in a part with a step goes through the rule).
// The rule's gain costs a sine, a cosine and a power; other values go through the rule every
// time. Levels are exactly valueToLevel's.

#include "core/levelrule.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace crescent {

class LevelCache {
public:
    LevelCache(double darkval, double brightval, const Boosts& boosts);

    // The same cache for other settings: every level forgotten, the tables' memory kept.
    void remake(double darkval, double brightval, const Boosts& boosts);

    std::int32_t level(double v)
    {
        if (v >= 0 && v < maxval + 1) {
            const auto index = indexOf(v);
            const std::int32_t known = levels_[index];
            return known >= 0 ? known : resolved(index, v);
        }
        return rule(v);
    }

    // out[k] = colourOf[level(cells[columns[k]])] for k < count: a row of a display pass,
    // with the common case, a value met before, in one tight loop.
    template <typename Colour>
    void coloursOf(const double* cells, const int* columns, std::size_t count, const Colour* colourOf, Colour* out)
    {
        const std::int16_t* const known = levels_.data();
        for (std::size_t k = 0; k < count; ++k) {
            const double v = cells[columns[k]];
            if (v >= 0 && v < maxval + 1) {
                const auto index = indexOf(v);
                if (known[index] >= 0) [[likely]] {
                    out[k] = colourOf[known[index]];
                    continue;
                }
            }
            out[k] = colourOf[level(v)];
        }
    }

    // The same for the run cells[0..count). Whether every value lies in 0..65535 is settled
    // for the run first, four at a time, turning each into its table index on the way, so
    // the look-ups that follow need no test but whether the level is known yet.
    template <typename Colour>
    void coloursOf(const double* cells, std::size_t count, const Colour* colourOf, Colour* out)
    {
        if (indices_.size() < count)
            indices_.resize(count);
        std::int32_t* const index = indices_.data();
        if (!tableIndices(cells, count, index)) {
            for (std::size_t k = 0; k < count; ++k)
                out[k] = colourOf[level(cells[k])];
            return;
        }
        const std::int16_t* const known = levels_.data();
        if (!mostlyNew_) {
            std::size_t unknownCount = 0;
            for (std::size_t k = 0; k < count; ++k) {
                std::int32_t found = known[index[k]];
                if (found < 0) [[unlikely]] {
                    found = resolved(static_cast<std::uint32_t>(index[k]), cells[k]);
                    ++unknownCount;
                }
                out[k] = colourOf[found];
            }
            mostlyNew_ = unknownCount > count / 8;
            return;
        }
        // Runs of mostly new values note them without a branch and put them right after
        // the run: a branch per value would be mispredicted half the time.
        if (unknown_.size() < count)
            unknown_.resize(count);
        std::uint32_t* const unknown = unknown_.data();
        std::size_t unknownCount = 0;
        for (std::size_t k = 0; k < count; ++k) {
            const std::int32_t found = known[index[k]];
            unknown[unknownCount] = static_cast<std::uint32_t>(k);
            unknownCount += found < 0;
            out[k] = colourOf[std::max(found, 0)];
        }
        for (std::size_t u = 0; u < unknownCount; ++u) {
            const std::size_t k = unknown[u];
            out[k] = colourOf[resolved(static_cast<std::uint32_t>(index[k]), cells[k])];
        }
        mostlyNew_ = unknownCount > count / 8;
    }

    // A whole value already inside 0..65535, as plotpix has after clamping.
    std::int32_t level(std::int32_t wholeValue)
    {
        const std::uint32_t index = 2 * static_cast<std::uint32_t>(wholeValue);
        const std::int32_t known = levels_[index];
        return known >= 0 ? known : resolved(index, wholeValue);
    }

    // out[k] = colourOf[level(wholeValues[k])] for k < count, each value already inside
    // 0..65535: a row of a filter pass, in one tight loop.
    template <typename Colour>
    void coloursOf(const std::int32_t* wholeValues, std::size_t count, const Colour* colourOf, Colour* out)
    {
        const std::int16_t* const known = levels_.data();
        for (std::size_t k = 0; k < count; ++k) {
            const std::uint32_t index = 2 * static_cast<std::uint32_t>(wholeValues[k]);
            const std::int32_t found = known[index];
            out[k] = colourOf[found >= 0 ? found : resolved(index, wholeValues[k])];
        }
    }

    // Whether the cache was made for these settings, bit for bit: one branch, and a NaN
    // setting still finds its cache instead of a new one per call.
    bool madeFor(double darkval, double brightval, const Boosts& boosts) const
    {
        return ((bitsOf(darkval) ^ bitsOf(darkval_)) | (bitsOf(brightval) ^ bitsOf(brightval_))
                | (bitsOf(boosts.darkexp) ^ bitsOf(boosts_.darkexp)) | (bitsOf(boosts.midexp) ^ bitsOf(boosts_.midexp))
                | (bitsOf(boosts.brightexp) ^ bitsOf(boosts_.brightexp)))
            == 0;
    }

private:
    // Each whole value n 0..65535 has two entries: 2n, its own level, and 2n + 1, the level
    // all through the stretch from n to n + 1; a negative entry is not a level (yet). The
    // last stretch's upper end has its own entry too.
    static constexpr std::int16_t unmet = -1;  // not met yet
    static constexpr std::int16_t everyValue = INT16_MIN;  // a stretch whose values each go through the rule
    // Any other negative entry e of a stretch: split, its parts' levels in block -2 - e.
    static constexpr std::size_t splitParts = 16;
    static constexpr std::size_t mostSplits = 4096;

    // v from 0 up to, not including, 65536.
    static std::uint32_t indexOf(double v)
    {
        const auto whole = static_cast<std::uint32_t>(v);
        return 2 * whole + (whole != v);
    }

    // The level of v, whose entry `index` holds none yet, or is a split stretch.
    std::int32_t resolved(std::uint32_t index, double v);
    // The entry of the stretch from `whole` to whole + 1, worked out.
    std::int16_t stretchEntry(std::uint32_t whole);

    // Whether every value of cells[0..count) lies from 0 (-0 too) up to, not including,
    // 65536; where one does, index[k] is its entry. A value converted to an integer
    // and back is itself only when it is whole; the integer's bits above 16 are set when it
    // lies out of range (NaN and values beyond int32 convert to INT32_MIN), and a value
    // between -1 and 0 converts to 0 but is not whole and has its sign bit set.
    static bool tableIndices(const double* cells, std::size_t count, std::int32_t* index)
    {
        std::size_t k = 0;
        bool inside = true;
#if defined(__SSE2__)
        const __m128i aboveRange = _mm_set1_epi32(~0xFFFF);
        __m128i outOfRange = _mm_setzero_si128();
        __m128d negativeFraction = _mm_setzero_pd();
        for (; k + 4 <= count; k += 4) {
            const __m128d low = _mm_loadu_pd(cells + k), high = _mm_loadu_pd(cells + k + 2);
            const __m128i lowWhole = _mm_cvttpd_epi32(low), highWhole = _mm_cvttpd_epi32(high);
            const __m128d lowFraction = _mm_cmpneq_pd(_mm_cvtepi32_pd(lowWhole), low);
            const __m128d highFraction = _mm_cmpneq_pd(_mm_cvtepi32_pd(highWhole), high);
            negativeFraction = _mm_or_pd(negativeFraction, _mm_or_pd(_mm_and_pd(lowFraction, low), _mm_and_pd(highFraction, high)));
            const __m128i wholes = _mm_unpacklo_epi64(lowWhole, highWhole);
            outOfRange = _mm_or_si128(outOfRange, _mm_and_si128(wholes, aboveRange));
            // Each 64-bit "not whole" mask to 32 bits, four in a row.
            const __m128i fractions = _mm_castps_si128(_mm_shuffle_ps(_mm_castpd_ps(lowFraction), _mm_castpd_ps(highFraction), 0x88));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(index + k),
                             _mm_sub_epi32(_mm_add_epi32(wholes, wholes), fractions));
        }
        inside = _mm_movemask_pd(negativeFraction) == 0
            && _mm_movemask_epi8(_mm_cmpeq_epi32(outOfRange, _mm_setzero_si128())) == 0xFFFF;
#endif
        for (; k < count; ++k) {
            const double v = cells[k];
            const bool within = v >= 0 && v < maxval + 1;
            index[k] = within ? static_cast<std::int32_t>(indexOf(v)) : 0;
            inside = inside && within;
        }
        return inside;
    }

    static std::uint64_t bitsOf(double v) { return std::bit_cast<std::uint64_t>(v); }

    // With no boost the gain is exactly 1, so the rule is the gain-free one.
    std::int32_t rule(double v) const
    {
        return flat_ ? levelWithoutGain(v, darkval_, brightval_) : valueToLevel(v, darkval_, brightval_, boosts_).level;
    }

    double darkval_, brightval_;
    Boosts boosts_;
    bool flat_;
    LevelSteps steps_;
    std::vector<std::int16_t> levels_;       // two entries per whole value
    std::vector<std::int16_t> splitLevels_;  // splitParts per split stretch; -1 for a part with a step
    std::vector<std::uint32_t> unknown_;  // coloursOf's note of the values it has not met yet
    std::vector<std::int32_t> indices_;   // coloursOf's run as table entries
    bool mostlyNew_ = false;  // whether the last run coloursOf looked up met many new values
};

}  // namespace crescent
