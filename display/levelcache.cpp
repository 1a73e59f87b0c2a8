/*
 * Holds one slot per value from 0 to maxval, reset to -1, for one set of display settings.
 */
#include "display/levelcache.h"

#include <algorithm>

namespace crescent {

LevelCache::LevelCache(double darkval, double brightval, const Boosts& boosts)
    : darkval_(darkval), brightval_(brightval), boosts_(boosts), flat_(boosts.flat()), levels_(static_cast<std::size_t>(maxval) + 1, -1)
{
}

void LevelCache::remake(double darkval, double brightval, const Boosts& boosts)
{
    darkval_ = darkval;
    brightval_ = brightval;
    boosts_ = boosts;
    flat_ = boosts.flat();
    // Levels from the old settings no longer apply; the storage is reused.
    std::fill(levels_.begin(), levels_.end(), std::int16_t{-1});
}

}  // namespace crescent
