/*
 * Stores one magnification as a line of text and reads it back, reporting failure through the
 * return value. The space numberLine puts after the digits is where readZlevel stops.
 */
#include "app/zlevelfile.h"

#include "app/numbers.h"

#include <cmath>
#include <cstdlib>
#include <fstream>

namespace crescent {

bool writeZlevel(float magnification, const std::string& path)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
        return false;
    file << numberLine(magnification);
    // Closed before the test, so that a failure to write out buffered bytes counts too.
    file.close();
    return static_cast<bool>(file);
}

std::optional<float> readZlevel(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    std::string token;
    char c = 0;
    while (file.get(c) && c == ' ') {
    }
    // The file is empty or holds nothing but spaces.
    if (!file)
        return std::nullopt;
    do {
        if (c == ' ' || c == ',' || c == '\r' || c == '\n')
            break;
        token += c;
    } while (token.size() < 64 && file.get(c));

    // The whole token must be a number; "abc" or "2x" is no magnification.
    if (token.empty())
        return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(token.c_str(), &end);
    if (end != token.c_str() + token.size() || !std::isfinite(value))
        return std::nullopt;
    const float single = static_cast<float>(value);
    // 1e300, for one, is a finite double but too large for a float.
    if (!std::isfinite(single))
        return std::nullopt;
    return single;
}

}  // namespace crescent
