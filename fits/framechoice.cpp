/*
 * Reads the text of an HDU or plane option into a FrameChoice; problems come back as message text,
 * nullopt meaning none. A plane's upper limit waits for planeProblem, which needs the file's plane
 * count.
 */
#include "fits/framechoice.h"

#include <charconv>

namespace crescent::fits {
namespace {

template <typename Number>
bool readWhole(const std::string& text, Number& number)
{
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, number);
    // Parsing stops at the first character that doesn't fit, so "3x" yields 3 but leaves `ptr`
    // short of `end` and is refused.
    return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

}  // namespace

bool isChoiceOption(const std::string& name) { return name == "--hdu" || name == "--plane"; }

// Any name but "--hdu" is taken as the plane, so check isChoiceOption first. A refused value
// leaves `choice` unchanged.
std::optional<std::string> readChoiceOption(const std::string& name, const std::string& value, FrameChoice& choice)
{
    const std::string bad = "bad value for " + name + ": \"" + value + "\"";
    if (name == "--hdu") {
        int hdu = 0;
        if (!readWhole(value, hdu) || hdu < 0)
            return bad + " (a whole number from 0)";
        choice.hdu = hdu;
        return std::nullopt;
    }
    long long plane = 0;
    if (!readWhole(value, plane) || plane < 1)
        return bad + " (a whole number from 1)";
    choice.plane = plane;
    return std::nullopt;
}

std::optional<std::string> planeProblem(long long planes, long long plane)
{
    // Checks only the upper limit; readChoiceOption already refuses planes below 1.
    if (plane <= planes)
        return std::nullopt;
    return "has " + std::to_string(planes) + (planes == 1 ? " plane" : " planes") + "; there is no plane "
        + std::to_string(plane);
}

}  // namespace crescent::fits
