// The display pass's level cache on fractional values against valueToLevel, for any range
// and boosts: values anywhere between two whole ones, a stretch sampled evenly, and the values
// right beside each step of the rule inside a stretch, where a stretch taken for one level
// would show first; each through the cache one at a time and as a row of the pass.

#include "core/levelrule.h"
#include "display/levelcache.h"

#include "fuzz/fuzzcheck.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

using namespace crescent;

namespace {

class Input {
public:
    Input(const std::uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool empty() const { return size_ == 0; }
    template <typename T>
    T take()
    {
        T value{};
        const size_t count = size_ < sizeof value ? size_ : sizeof value;
        std::memcpy(&value, data_, count);
        data_ += count;
        size_ -= count;
        return value;
    }

private:
    const std::uint8_t* data_;
    size_t size_;
};

// Values beside each step of the rule between `from` and `to`, found by halving.
void addStepsBetween(double from, double to, const DisplayRange& range, std::vector<double>& values, int depth = 0)
{
    const auto rule = [&range](double v) { return valueToLevel(v, range.darkval, range.brightval, range.boosts).level; };
    if (depth > 8 || rule(from) == rule(to))
        return;
    double low = from, high = to;
    while (std::nextafter(low, high) < high) {
        const double middle = low + (high - low) / 2;
        if (middle <= low || middle >= high)
            break;
        (rule(middle) == rule(low) ? low : high) = middle;
    }
    values.push_back(low);
    values.push_back(high);
    addStepsBetween(high, to, range, values, depth + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    Input input(data, size);
    const auto shape = input.take<std::uint8_t>();
    DisplayRange range;
    if (shape & 1) {
        // Anything at all, NaN and infinities included.
        range.darkval = input.take<double>();
        range.brightval = input.take<double>();
        range.boosts = {input.take<double>(), input.take<double>(), input.take<double>()};
    } else {
        // As the bars, click-set and the boost bars leave them: a range at least 1 wide, as
        // narrow as a few values, boosts -1..1 in steps of 0.01.
        range.darkval = input.take<std::uint16_t>() + input.take<std::uint8_t>() / 256.0;
        range.brightval = range.darkval + 1 + (shape & 2 ? input.take<std::uint8_t>() : input.take<std::uint16_t>());
        const auto exponent = [&input] { return (input.take<std::uint8_t>() % 201 - 100) / 100.0; };
        if (shape & 4)
            range.boosts = {exponent(), exponent(), exponent()};
    }

    std::vector<double> values;
    while (!input.empty() && values.size() < 4096) {
        const double whole = input.take<std::uint16_t>();
        const auto kind = input.take<std::uint8_t>();
        if (kind % 4 == 0) {
            values.push_back(whole + input.take<std::uint16_t>() / 65536.0);
        } else if (kind % 4 == 1) {
            for (int part = 0; part <= 64; ++part)
                values.push_back(whole + part / 64.0);
        } else if (kind % 4 == 2) {
            for (int part = 0; part < 16; ++part)  // as finely as the cache splits a stretch
                addStepsBetween(whole + part / 16.0, whole + (part + 1) / 16.0, range, values);
        } else {
            values.push_back(input.take<double>());
        }
    }

    LevelCache cache(range.darkval, range.brightval, range.boosts);
    for (double v : values)
        require(cache.level(v) == valueToLevel(v, range.darkval, range.brightval, range.boosts).level,
                "the cache's level differs from the rule", v);

    std::vector<std::int32_t> identity(static_cast<std::size_t>(maxLevel) + 1), levels(values.size());
    for (std::size_t level = 0; level < identity.size(); ++level)
        identity[level] = static_cast<std::int32_t>(level);
    LevelCache runCache(range.darkval, range.brightval, range.boosts);
    for (int pass = 0; pass < 2; ++pass) {  // the second one from what the first one learnt
        runCache.coloursOf(values.data(), values.size(), identity.data(), levels.data());
        for (std::size_t k = 0; k < values.size(); ++k)
            require(levels[k] == valueToLevel(values[k], range.darkval, range.brightval, range.boosts).level,
                    "the pass's level differs from the rule", values[k]);
    }
    return 0;
}
