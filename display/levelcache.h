#pragma once
// The value-to-level rule for one set of display settings, remembered per whole pixel value
// 0..65535 as each is first met: CCD images hold only such values, and the rule's gain costs
// a sine, a cosine and a power. Other values go through the rule every time. Levels are
// exactly valueToLevel's.

#include "core/levelrule.h"

#include <algorithm>
#include <bit>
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

    // The same cache for other settings: every level forgotten, the table's memory kept.
    void remake(double darkval, double brightval, const Boosts& boosts);

    std::int32_t level(double v)
    {
        if (v >= 0 && v <= maxval) {
            const auto index = static_cast<std::uint32_t>(v);
            if (index == v) {
                std::int16_t& known = levels_[index];
                if (known < 0)
                    known = static_cast<std::int16_t>(rule(v));
                return known;
            }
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
            if (v >= 0 && v <= maxval) {
                const auto index = static_cast<std::uint32_t>(v);
                if (index == v && known[index] >= 0) [[likely]] {
                    out[k] = colourOf[known[index]];
                    continue;
                }
            }
            out[k] = colourOf[level(v)];
        }
    }

    // The same for the run cells[0..count). Whether every value is a whole one in 0..65535
    // is settled for the run first, four at a time, turning each into its index on the way,
    // so the look-ups that follow need no test but whether the level is known yet.
    template <typename Colour>
    void coloursOf(const double* cells, std::size_t count, const Colour* colourOf, Colour* out)
    {
        if (indices_.size() < count)
            indices_.resize(count);
        std::int32_t* const index = indices_.data();
        if (!wholeIndices(cells, count, index)) {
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
                    found = level(index[k]);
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
            out[k] = colourOf[level(index[k])];
        }
        mostlyNew_ = unknownCount > count / 8;
    }

    // A whole value already inside 0..65535, as plotpix has after clamping.
    std::int32_t level(std::int32_t wholeValue)
    {
        std::int16_t& known = levels_[static_cast<std::uint32_t>(wholeValue)];
        if (known < 0)
            known = static_cast<std::int16_t>(valueToLevel(wholeValue, darkval_, brightval_, boosts_).level);
        return known;
    }

    // out[k] = colourOf[level(wholeValues[k])] for k < count, each value already inside
    // 0..65535: a row of a filter pass, in one tight loop.
    template <typename Colour>
    void coloursOf(const std::int32_t* wholeValues, std::size_t count, const Colour* colourOf, Colour* out)
    {
        const std::int16_t* const known = levels_.data();
        for (std::size_t k = 0; k < count; ++k) {
            const std::int16_t found = known[static_cast<std::uint32_t>(wholeValues[k])];
            out[k] = colourOf[found >= 0 ? found : level(wholeValues[k])];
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
    // Whether every value of cells[0..count) is whole and inside 0..65535 (-0 as 0); where
    // one is, index[k] is that value as an integer. A value converted to an integer and back
    // is itself only when it is whole; the integer's bits above 16 are set when it lies out
    // of range (NaN and values beyond int32 convert to INT32_MIN).
    static bool wholeIndices(const double* cells, std::size_t count, std::int32_t* index)
    {
        std::size_t k = 0;
        bool whole = true;
#if defined(__SSE2__)
        const __m128i aboveRange = _mm_set1_epi32(~0xFFFF);
        __m128i outOfRange = _mm_setzero_si128();
        __m128d allWhole = _mm_castsi128_pd(_mm_set1_epi32(-1));
        for (; k + 4 <= count; k += 4) {
            const __m128d low = _mm_loadu_pd(cells + k), high = _mm_loadu_pd(cells + k + 2);
            const __m128i lowIndices = _mm_cvttpd_epi32(low), highIndices = _mm_cvttpd_epi32(high);
            allWhole = _mm_and_pd(allWhole, _mm_and_pd(_mm_cmpeq_pd(_mm_cvtepi32_pd(lowIndices), low),
                                                       _mm_cmpeq_pd(_mm_cvtepi32_pd(highIndices), high)));
            const __m128i four = _mm_unpacklo_epi64(lowIndices, highIndices);
            outOfRange = _mm_or_si128(outOfRange, _mm_and_si128(four, aboveRange));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(index + k), four);
        }
        whole = _mm_movemask_pd(allWhole) == 3 && _mm_movemask_epi8(_mm_cmpeq_epi32(outOfRange, _mm_setzero_si128())) == 0xFFFF;
#endif
        constexpr double roundingShift = 0x1p52;
        for (; k < count; ++k) {
            const double v = cells[k];
            const bool wholeValue = v >= 0 && v <= maxval && (v + roundingShift) - roundingShift == v;
            index[k] = wholeValue ? static_cast<std::int32_t>(v) : 0;
            whole = whole && wholeValue;
        }
        return whole;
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
    std::vector<std::int16_t> levels_;  // -1 until the value is first met
    std::vector<std::uint32_t> unknown_;  // coloursOf's note of the values it has not met yet
    std::vector<std::int32_t> indices_;   // coloursOf's run as whole values
    bool mostlyNew_ = false;  // whether the last run coloursOf looked up met many new values
};

}  // namespace crescent
