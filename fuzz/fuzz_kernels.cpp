// Every filter of the registry and the value-to-level rule over any grid values, NaN,
// infinities and huge numbers included: the row-at-a-time path against the plain cell, and
// both against the row's terms summed plainly here in their order in double, divided by its
// divisor, rounded halves to even into 32 bits (tst_kernels holds the weights themselves);
// the level from the range and the gain, clamped to 0..1000, and the display pass's run of
// look-ups against the level of each value.

#include "core/imagegrid.h"
#include "core/levelrule.h"
#include "display/levelcache.h"
#include "filters/kernels.h"

#include "fuzz/fuzzcheck.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

using namespace crescent;

namespace {

bool same(double a, double b) { return (std::isnan(a) && std::isnan(b)) || std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b) || a == b; }

// Values a grid may hold that plain bytes rarely spell.
constexpr std::array<double, 16> landmarks = {
    0, -0.0, 1, 65535, 65536, -1, 0.5, 1.5, 2147483647.5, -2147483648.5, 1e308, -1e308,
    std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
    std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::denorm_min()};

class Input {
public:
    Input(const std::uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool empty() const { return at_ >= size_; }
    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    // A tag byte: a landmark, a small whole value, or the next eight bytes as a double.
    double value()
    {
        const std::uint8_t tag = byte();
        if (tag < landmarks.size())
            return landmarks[tag];
        if (tag < 128 || size_ - at_ < sizeof(double))
            return tag * 517.0;
        double raw = 0;
        std::memcpy(&raw, data_ + at_, sizeof raw);
        at_ += sizeof raw;
        return raw;
    }

private:
    const std::uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// Nearest integer, halves to even, held at the 32-bit limits; NaN has no nearest and gives 0.
std::int32_t referenceInt32(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0)
        return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483648.0)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(std::nearbyint(value));
}

// The row's terms summed from zero in their order in double, divided, rounded.
std::int32_t referenceCell(const ImageGrid& imgdata, const Kernel& kernel, int x, int y)
{
    double filtsum = 0;
    for (std::size_t t = 0; t < kernel.termCount; ++t)
        filtsum += kernel.terms[t].weight * imgdata.at(x + kernel.terms[t].dx, y + kernel.terms[t].dy);
    return referenceInt32(filtsum / kernel.divisor);
}

double referenceGain(double r, const Boosts& boosts)
{
    const double s = std::sin(pival * r);
    const double c = std::cos(pival * r);
    const double exponent = r < 0.5 ? boosts.darkexp * (c * c) + boosts.midexp * (s * s)
                                    : boosts.midexp * (s * s) + boosts.brightexp * (c * c);
    return std::pow(10.0, exponent);
}

void checkLevel(double v, double darkval, double brightval, const Boosts& boosts, LevelCache& cache)
{
    const bool inRange = darkval <= v && v <= brightval;
    double frac = 0;
    float gain = 1;
    if (inRange) {
        frac = (v - darkval) / (brightval - darkval);
        gain = static_cast<float>(referenceGain(frac, boosts));
    }
    std::int32_t level = referenceInt32(static_cast<double>(gain) * (1000 / (brightval - darkval)) * (v - darkval));
    level = level > 1000 ? 1000 : level < 0 ? 0 : level;

    const Level found = valueToLevel(v, darkval, brightval, boosts);
    require(found.inRange == inRange, "in range or not, unlike the rule", v);
    require(found.level == level, "level differs from the rule", v);
    if (inRange) {
        require(same(found.frac, frac), "frac differs from the rule", v);
        require(same(found.gain, gain), "gain differs from the rule", v);
    }
    require(cache.level(v) == level, "the pass's cached level differs from the rule", v);
    if (boosts.flat())
        require(levelWithoutGain(v, darkval, brightval) == level, "the gain-free level differs", v);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    static ImageGrid imgdata;
    static FilterGrid filtdata;
    Input input(data, size);
    const int ypos = firstFilterRow + input.byte() % (lastFilterRow - firstFilterRow + 1);

    // A range as the scroll bars and click-set leave it: finite, at least 1 wide.
    double darkval = input.value();
    double brightval = input.value();
    if (!(brightval - darkval >= 1 && std::isfinite(brightval - darkval))) {
        darkval = std::isfinite(darkval) ? std::fmod(darkval, 65535.0) : 0;
        brightval = darkval + 1 + input.byte() * 257.0;
    }
    // The boost bars' values / 100: -1 to 1 in steps of 0.01.
    const auto exponent = [&input] { return (input.byte() % 201 - 100) / 100.0; };
    Boosts boosts;
    if (input.byte() % 2) {
        boosts.darkexp = exponent();
        boosts.midexp = exponent();
        boosts.brightexp = exponent();
    }

    std::vector<double> values;
    while (!input.empty() && values.size() < 3 * gridWidth)
        values.push_back(input.value());
    if (values.empty())
        values.push_back(0);
    for (int y = ypos - 1, i = 0; y <= ypos + 1; ++y)
        for (int x = 0; x <= lastColumn; ++x, ++i)
            imgdata.at(x, y) = values[static_cast<size_t>(i) % values.size()];

    LevelCache cache(darkval, brightval, boosts);
    for (double v : values)
        checkLevel(v, darkval, brightval, boosts, cache);

    // The display pass's look-ups over the run give each value's own level.
    std::vector<std::uint32_t> colours(values.size());
    std::vector<std::uint32_t> levelColour(static_cast<std::size_t>(maxLevel) + 1);
    for (std::size_t level = 0; level < levelColour.size(); ++level)
        levelColour[level] = static_cast<std::uint32_t>(level * 2654435761u);
    LevelCache runCache(darkval, brightval, boosts);
    runCache.coloursOf(values.data(), values.size(), levelColour.data(), colours.data());
    for (std::size_t k = 0; k < values.size(); ++k)
        require(colours[k] == levelColour[static_cast<std::size_t>(cache.level(values[k]))], "run look-up differs", values[k]);

    // The row rounding against toInt32 value by value, from an odd or even start.
    std::vector<std::int32_t> rounded(values.size());
    toInt32Run(values.data(), values.size(), rounded.data());
    for (std::size_t k = 0; k < values.size(); ++k)
        require(rounded[k] == toInt32(values[k]), "run rounding differs from toInt32", values[k]);

    constexpr std::int32_t untouched = 0x5A5A5A5A;
    for (const Filter& filter : filterRegistry) {
        for (int y = ypos - 1; y <= ypos + 1; ++y)
            for (int x = 0; x <= lastColumn; ++x)
                filtdata.at(x, y) = untouched;
        require(filterRow(filter.mode, imgdata, filtdata, ypos), "no filter for a registry row", static_cast<int>(filter.mode));
        for (int x = 0; x <= lastColumn; ++x) {
            require(filtdata.at(x, ypos - 1) == untouched && filtdata.at(x, ypos + 1) == untouched, "another row written", x);
            const std::int32_t result = filtdata.at(x, ypos);
            if (x < firstFilterColumn || x > lastFilterColumn) {
                require(result == untouched, "an edge column written", x);
                continue;
            }
            require(result == filterCell(filter, imgdata, x, ypos), "row differs from the plain cell", x);
            require(result == referenceCell(imgdata, filter.kernel, x, ypos), "cell differs from the row's terms", x);
            // What plotpix draws: the result clamped to 0..65535, through the rule.
            const std::int32_t clamped = result < 0 ? 0 : result > 65535 ? 65535 : result;
            checkLevel(clamped, darkval, brightval, boosts, cache);
            require(cache.level(clamped) == valueToLevel(clamped, darkval, brightval, boosts).level, "clamped cache level", x);
        }
    }
    require(!filterRow(FilterMode::None, imgdata, filtdata, ypos), "a filter for no mode", 0);
    return 0;
}
