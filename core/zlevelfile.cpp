#include "core/zlevelfile.h"

#include "core/numbers.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace crescent {
namespace {

bool writeAll(int descriptor, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// A name in the file's own folder that no other file has; opened for writing only.
int createNearby(const std::string& path, std::string& temporary)
{
    static std::atomic<unsigned> counter{0};
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = folder + "." + base + "." + std::to_string(::getpid()) + "." + std::to_string(counter++) + ".tmp";
        // 0666 less the umask: the permissions a plain create would give.
        const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (descriptor >= 0 || errno != EEXIST)
            return descriptor;
    }
    return -1;
}

// The same number in parsenum's grammar, where a point needs a digit after it: "30.E-615" is
// read there as 30 followed by junk, so it becomes "30.0E-615".
std::string withDigitAfterPoint(std::string_view token)
{
    std::string spelled(token);
    const std::size_t point = spelled.find('.');
    if (point != std::string::npos && (point + 1 == spelled.size() || spelled[point + 1] < '0' || spelled[point + 1] > '9'))
        spelled.insert(point + 1, 1, '0');
    return spelled;
}

}  // namespace

bool writeZlevel(float magnification, const std::string& path)
{
    std::string temporary;
    const int descriptor = createNearby(path, temporary);
    if (descriptor < 0)
        return false;
    const bool written = writeAll(descriptor, numberLine(magnification));
    const bool closed = ::close(descriptor) == 0;
    // rename replaces a link or pipe of that name and refuses a directory.
    if (written && closed && ::rename(temporary.c_str(), path.c_str()) == 0)
        return true;
    ::unlink(temporary.c_str());
    return false;
}

std::optional<float> zlevelNumber(std::string_view bytes)
{
    const std::size_t start = bytes.find_first_not_of(' ');
    if (start == std::string_view::npos)
        return std::nullopt;
    const std::size_t end = bytes.find_first_of(" ,\r\n", start);
    std::string_view token = bytes.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);

    // The whole token must be a number; "abc" or "2x" is no magnification. Read without the
    // C library's locale: under a decimal-comma locale strtod would stop at the point of "2.5".
    if (token.size() > 1 && token[0] == '+' && token[1] != '-')
        token.remove_prefix(1);
    if (token.empty())
        return std::nullopt;
    double value = 0;
    const auto [stop, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    if (stop != token.data() + token.size())
        return std::nullopt;
    if (error == std::errc::result_out_of_range) {
        // Too small for a double is still a number, 0 in single precision; too large is none.
        value = parsenum(withDigitAfterPoint(token));
        if (!(std::fabs(value) < 1))
            return std::nullopt;
    } else if (error != std::errc() || !std::isfinite(value)) {
        return std::nullopt;
    }
    const float single = static_cast<float>(value);
    if (!std::isfinite(single))
        return std::nullopt;
    return single;
}

std::optional<float> readZlevel(const std::string& path)
{
    // Non-blocking, as the image loader opens: a pipe without a writer must not hold us.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return std::nullopt;
    struct stat info {};
    std::string bytes;
    bool readable = ::fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode);
    // One byte past the limit shows whether the file ends within it.
    bytes.resize(zlevelReadLimit + 1);
    std::size_t filled = 0;
    while (readable && filled < bytes.size()) {
        const ssize_t count = ::read(descriptor, bytes.data() + filled, bytes.size() - filled);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            readable = false;
        if (count <= 0)
            break;
        filled += static_cast<std::size_t>(count);
    }
    ::close(descriptor);
    if (!readable)
        return std::nullopt;
    if (filled > zlevelReadLimit) {
        // Only the first bytes count, and a number still running at the limit is cut short.
        bytes.resize(zlevelReadLimit);
        const std::size_t start = bytes.find_first_not_of(' ');
        if (start == std::string::npos || bytes.find_first_of(" ,\r\n", start) == std::string::npos)
            return std::nullopt;
    }
    bytes.resize(std::min(filled, zlevelReadLimit));
    return zlevelNumber(bytes);
}

}  // namespace crescent
