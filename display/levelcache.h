#pragma once
// The value-to-level rule for one pass, remembered per whole pixel value 0..65535: CCD
// images hold only such values, and the rule's gain costs a sine, a cosine and a power.
// Other values go through the rule every time. Levels are exactly valueToLevel's.

#include "core/levelrule.h"

#include <bit>
#include <cstdint>
#include <vector>

namespace crescent {

class LevelCache {
public:
    LevelCache(double darkval, double brightval, const Boosts& boosts);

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

    // A whole value already inside 0..65535, as plotpix has after clamping.
    std::int32_t level(std::int32_t wholeValue)
    {
        std::int16_t& known = levels_[static_cast<std::uint32_t>(wholeValue)];
        if (known < 0)
            known = static_cast<std::int16_t>(valueToLevel(wholeValue, darkval_, brightval_, boosts_).level);
        return known;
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
};

}  // namespace crescent
