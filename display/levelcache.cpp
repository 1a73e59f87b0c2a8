#include "display/levelcache.h"

namespace crescent {

LevelCache::LevelCache(double darkval, double brightval, const Boosts& boosts)
    : darkval_(darkval), brightval_(brightval), boosts_(boosts), flat_(boosts.flat()), levels_(static_cast<std::size_t>(maxval) + 1, -1)
{
}

}  // namespace crescent
