/*
 * Turns each level from 0 to 1000 into a colour, one formula per scheme, and lists the schemes in
 * a table that pairs a button and caption with a filling function. The formulas return plain
 * fractions: build runs them over the levels, and colour rounds and clamps the result. Schemes
 * without input keep their finished table in a function-local static and return copies of it. The
 * random and contour schemes are built on each call, since they depend on what SchemeInputs
 * carries.
 */
#include "display/colourschemes.h"

#include "core/levelrule.h"
#include "core/numbers.h"

#include <algorithm>
#include <cmath>

namespace crescent {
namespace {

// A component as stored: halves to even, and anything past 255 counts as 255.
int component(double value)
{
    return std::clamp(toInt32(value), 0, 255);
}

Colour colour(double red, double green, double blue)
{
    return rgb(component(red), component(green), component(blue));
}

// The level goes in as a double so that a formula such as 255 * i / 1000 keeps its fraction.
template <typename Formula>
ColourTable build(Formula formula)
{
    ColourTable table;
    for (int i = 0; i < levelCount; ++i)
        table[i] = formula(static_cast<double>(i));
    return table;
}

}  // namespace

// The fixed schemes are built once: one is chosen at every load.
ColourTable positiveGrey()
{
    static const ColourTable table = build([](double i) {
        const double g = std::floor(255 * i / 1000);
        return colour(g, g, g);
    });
    return table;
}

ColourTable negativeGrey()
{
    static const ColourTable table = build([](double i) {
        // The floor comes before the subtraction, so this mirrors positiveGrey exactly: level 500
        // gives 127 there and 128 here, 255 together.
        const double g = 255 - std::floor(255 * i / 1000);
        return colour(g, g, g);
    });
    return table;
}

ColourTable randomColours(std::mt19937& generator)
{
    static_assert(std::mt19937::min() == 0 && std::mt19937::max() == 0xFFFFFFFFu);
    // The 32-bit output over 2^32 lies in [0, 1) and never reaches 1.
    auto uniform = [&generator] { return static_cast<double>(generator()) / 4294967296.0; };
    ColourTable table;
    for (Colour& entry : table) {
        // Separate statements fix the draw order, which C++ leaves open for function arguments.
        const double red = std::floor(256 * uniform());
        const double green = std::floor(256 * uniform());
        const double blue = std::floor(256 * uniform());
        entry = colour(red, green, blue);
    }
    return table;
}

ColourTable rainbow()
{
    // Every band divides by 166, although most hold 167 levels.
    static const ColourTable table = build([](double i) {
        if (i <= 166)
            return colour(255 * (i / 166), 0, 0);
        if (i <= 333)
            return colour(255, 255 * (i - 167) / 166, 0);
        if (i <= 500)
            return colour(255 * (500 - i) / 166, 255, 0);
        if (i <= 666)
            return colour(0, 255 * (667 - i) / 166, 255 * (i - 500) / 166);
        if (i <= 833)
            return colour(255 * (i - 667) / 166, 0, 255);
        // Level 1000 gives 255 * 167 / 166, about 256.2 or more, which component cuts to 255, so
        // the top is white.
        return colour(255, 255 * (i - 833) / 166, 255);
    });
    return table;
}

ColourTable tricolour()
{
    static const ColourTable table = build([](double i) {
        // Level 0 has sine 0 and cosine 1, so the table starts at (255, 0, 255).
        const double s = std::sin(pival * i / 1000);
        const double c = std::cos(0.5 * pival * i / 1000);
        return colour(255, std::floor(255 * (s * s)), std::floor(255 * (c * c)));
    });
    return table;
}

std::int16_t contourStep(std::string_view numlevelsText)
{
    // Zero and negative counts become 1, which also keeps the division below from meeting 0; 300
    // levels give a width of 3.
    const double contlevels = std::max(parsenum(numlevelsText), 1.0);
    const std::int16_t contstep = toInt16(1000 / contlevels);
    return contstep > 0 ? contstep : std::int16_t{1};
}

ColourTable contourBands(std::int16_t contstep)
{
    const double width = std::max<std::int16_t>(contstep, 1);
    ColourTable table = build([width](double i) {
        // With a width of 100, levels 0 to 99 are white, 100 to 199 black, and 200 starts white
        // again.
        const bool even = static_cast<long long>(std::floor(i / width)) % 2 == 0;
        return even ? rgb(255, 255, 255) : rgb(0, 0, 0);
    });
    table[0] = table[maxLevel] = rgb(175, 175, 175);
    return table;
}

namespace {

// Order matters: schemeOnLoad takes the first entry.
const ColourScheme schemes[] = {
    {"Whiteonblack", "White on Black (Positive Grayscale)", [](SchemeInputs&) { return positiveGrey(); }},
    {"BlackonWhite", "Black on White (Negative Grayscale)", [](SchemeInputs&) { return negativeGrey(); }},
    {"Contour", "Contour/Level--# of levels:",
     [](SchemeInputs& in) { return contourBands(contourStep(in.numlevelsText)); }, true},
    {"Falserandom", "False-color (Random)", [](SchemeInputs& in) { return randomColours(in.generator); }},
    {"Falserainbow", "False-color (Progressive--Rainbow)", [](SchemeInputs&) { return rainbow(); }},
    {"FalseTricolor", "False-color (Progressive--Tri-Color)", [](SchemeInputs&) { return tricolour(); }},
};

}  // namespace

std::span<const ColourScheme> colourSchemes() { return schemes; }

const ColourScheme& schemeOnLoad() { return schemes[0]; }  // positive grey

const ColourScheme& schemeOfNumlevels()
{
    // The result is dereferenced at once, so some entry must set readsNumlevels; the first that
    // does wins.
    return *std::ranges::find_if(schemes, &ColourScheme::readsNumlevels);
}

}  // namespace crescent
