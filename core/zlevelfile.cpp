#include "core/zlevelfile.h"

#include "core/numbers.h"

#include <charconv>
#include <cmath>
#include <system_error>
#include <fstream>

namespace crescent {

bool writeZlevel(float magnification, const std::string& path)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
        return false;
    file << numberLine(magnification);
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
    if (!file)
        return std::nullopt;
    do {
        if (c == ' ' || c == ',' || c == '\r' || c == '\n')
            break;
        token += c;
    } while (token.size() < 64 && file.get(c));

    // The whole token must be a number; "abc" or "2x" is no magnification. Read without the
    // C library's locale: under a decimal-comma locale strtod would stop at the point of "2.5".
    if (token.empty())
        return std::nullopt;
    double value = 0;
    const char* start = token.data() + (token[0] == '+' ? 1 : 0);
    const auto [end, error] = std::from_chars(start, token.data() + token.size(), value);
    if (error != std::errc() || end != token.data() + token.size() || !std::isfinite(value))
        return std::nullopt;
    const float single = static_cast<float>(value);
    if (!std::isfinite(single))
        return std::nullopt;
    return single;
}

}  // namespace crescent
