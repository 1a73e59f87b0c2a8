#pragma once
// The zoom dialog's scale: its scroll bar holds ten times the magnification, 1.0 to 10.0.

#include <cstdint>

namespace crescent {

inline constexpr float lowestMagnification = 1.0f;
inline constexpr float highestMagnification = 10.0f;

// A magnification held to 1..10; NaN gives 1.
float clampMagnification(float magnification);

// The Zoomlevel position for a magnification (x 10, halves to even).
std::int32_t zoomlevelFor(float magnification);

// The magnification of a Zoomlevel position, in single precision.
inline float magnificationAt(int zoomlevel) { return static_cast<float>(zoomlevel) / 10.0f; }

}  // namespace crescent
