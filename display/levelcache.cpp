/*
 * Works out level table entries only when a value first needs them. The inline look-ups call
 * resolved for a negative entry; it fills an unmet one, through stretchEntry when the value lies
 * between two wholes, and goes back to the rule where no single level holds for the value's part.
 */
#include "display/levelcache.h"

#include <algorithm>

namespace crescent {

LevelCache::LevelCache(double darkval, double brightval, const Boosts& boosts)
    : darkval_(darkval), brightval_(brightval), boosts_(boosts), flat_(boosts.flat()), steps_(darkval, brightval, boosts),
      levels_(2 * (static_cast<std::size_t>(maxval) + 1) + 1, unmet)
{
}

void LevelCache::remake(double darkval, double brightval, const Boosts& boosts)
{
    darkval_ = darkval;
    brightval_ = brightval;
    boosts_ = boosts;
    flat_ = boosts.flat();
    steps_ = LevelSteps(darkval, brightval, boosts);
    std::fill(levels_.begin(), levels_.end(), unmet);
    // Split entries hold block numbers into splitLevels_, so both tables must be emptied together.
    splitLevels_.clear();
}

std::int32_t LevelCache::resolved(std::uint32_t index, double v)
{
    // stretchEntry writes other elements of levels_ but never resizes it, so this reference stays
    // valid.
    std::int16_t& entry = levels_[index];
    const std::uint32_t whole = index / 2;
    if (entry == unmet)
        entry = index % 2 == 0 ? static_cast<std::int16_t>(rule(whole)) : stretchEntry(whole);
    if (entry >= 0)
        return entry;
    if (entry != everyValue) {
        // v - whole is exact: v lies between whole and whole + 1.
        const auto part = static_cast<std::size_t>((v - whole) * splitParts);
        // An entry of -5 names block 3; v = 10.3 falls in part 4 (0.3 * 16 = 4.8, cut), so its
        // level is at 3 * 16 + 4 = 52.
        const std::int16_t known = splitLevels_[static_cast<std::size_t>(-2 - entry) * splitParts + part];
        if (known >= 0)
            return known;
    }
    return rule(v);
}

std::int16_t LevelCache::stretchEntry(std::uint32_t whole)
{
    const double from = whole, to = whole + 1.0;
    const double unroundedFrom = steps_.unrounded(from), unroundedTo = steps_.unrounded(to);
    // The ends' own levels come with them.
    for (const auto& [end, unrounded] : {std::pair{whole, unroundedFrom}, std::pair{whole + 1, unroundedTo}})
        if (std::int16_t& own = levels_[2 * end]; own == unmet)
            own = static_cast<std::int16_t>(LevelSteps::rounded(unrounded));
    if (const std::int32_t throughout = steps_.levelThroughout(from, to, unroundedFrom, unroundedTo); throughout >= 0)
        return static_cast<std::int16_t>(throughout);
    const std::size_t block = splitLevels_.size() / splitParts;
    if (block >= mostSplits)
        return everyValue;
    double left = from, unroundedLeft = unroundedFrom;
    for (std::size_t part = 1; part <= splitParts; ++part) {
        // The last part ends at `to` itself, whose unrounded level is already known, so sixteen
        // parts need fifteen new evaluations.
        const double right = part == splitParts ? to : from + static_cast<double>(part) / splitParts;
        const double unroundedRight = part == splitParts ? unroundedTo : steps_.unrounded(right);
        splitLevels_.push_back(static_cast<std::int16_t>(steps_.levelThroughout(left, right, unroundedLeft, unroundedRight)));
        left = right;
        unroundedLeft = unroundedRight;
    }
    return static_cast<std::int16_t>(-2 - static_cast<std::int32_t>(block));
}

}  // namespace crescent
