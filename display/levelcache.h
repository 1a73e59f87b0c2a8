#pragma once
// The value-to-level rule for one pass, remembered per whole pixel value 0..65535: CCD
// images hold only such values, and the rule's gain costs a sine, a cosine and a power.
// Other values go through the rule every time. Levels are exactly valueToLevel's.

#include "app/levelrule.h"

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
                    known = static_cast<std::int16_t>(valueToLevel(v, darkval_, brightval_, boosts_).level);
                return known;
            }
        }
        return valueToLevel(v, darkval_, brightval_, boosts_).level;
    }

private:
    double darkval_, brightval_;
    Boosts boosts_;
    std::vector<std::int16_t> levels_;  // -1 until the value is first met
};

}  // namespace crescent
