#pragma once
// The colour table: one colour for each display level 0..1000.

#include <array>
#include <cstdint>

namespace crescent {

constexpr int levelCount = 1001;

// A colour as red + 256 x green + 65536 x blue, each component 0..255.
using Colour = std::uint32_t;

constexpr Colour rgb(int red, int green, int blue)
{
    return static_cast<Colour>(red) + 256u * static_cast<Colour>(green) + 65536u * static_cast<Colour>(blue);
}
constexpr int redOf(Colour c) { return static_cast<int>(c & 0xFF); }
constexpr int greenOf(Colour c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int blueOf(Colour c) { return static_cast<int>((c >> 16) & 0xFF); }

using ColourTable = std::array<Colour, levelCount>;

}  // namespace crescent
