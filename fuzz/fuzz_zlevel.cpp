// Reading zlevel.ccd: any bytes in the file give the number a plain reading of the format
// finds, or nothing; a pipe or device of that name gives nothing at once; and the values the
// zoom dialog writes come back exactly.

#include "core/zlevelfile.h"

#include "fuzz/fuzzcheck.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace crescent;

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A decimal number, whole: optional sign, digits with at most one point (a digit on at least
// one side), an optional exponent e or E with optional sign and digits.
bool isDecimalNumber(const std::string& token)
{
    std::size_t i = 0;
    if (i < token.size() && (token[i] == '+' || token[i] == '-'))
        ++i;
    std::size_t digits = 0;
    while (i < token.size() && isDigit(token[i]))
        ++i, ++digits;
    if (i < token.size() && token[i] == '.') {
        ++i;
        while (i < token.size() && isDigit(token[i]))
            ++i, ++digits;
    }
    if (digits == 0)
        return false;
    if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
        ++i;
        if (i < token.size() && (token[i] == '+' || token[i] == '-'))
            ++i;
        const std::size_t start = i;
        while (i < token.size() && isDigit(token[i]))
            ++i;
        if (i == start)
            return false;
    }
    return i == token.size();
}

// The format read the slow way: the first bytes only, blanks skipped, the number up to a
// blank, comma or line end, which must come within those bytes if the file goes on; strtod
// (C locale here) does the rounding, then single precision. A number too small for a double is
// still a number ("30.E-615"): strtod gives 0 or next to it, which single precision holds as 0.
std::optional<float> referenceRead(std::string_view file)
{
    const bool cut = file.size() > zlevelReadLimit;
    const std::string_view bytes = file.substr(0, zlevelReadLimit);
    std::size_t i = 0;
    while (i < bytes.size() && bytes[i] == ' ')
        ++i;
    std::string token;
    for (; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == ' ' || c == ',' || c == '\r' || c == '\n')
            break;
        token += c;
    }
    if ((cut && i == bytes.size()) || !isDecimalNumber(token))
        return std::nullopt;
    const double value = std::strtod(token.c_str(), nullptr);
    const float single = static_cast<float>(value);
    if (!std::isfinite(value) || !std::isfinite(single))
        return std::nullopt;
    return single;
}

std::string folder()
{
    static char name[] = "/tmp/fuzz_zlevel.XXXXXX";  // never destroyed: the exit handler reads it
    static const std::string path = [] {
        require(::mkdtemp(name) != nullptr, "mkdtemp", name);
        // libFuzzer ends a timed run through exit(): the scratch folder goes with it.
        std::atexit([] { std::filesystem::remove_all(name); });
        return std::string(name);
    }();
    return path;
}

void writeBytes(const std::string& path, std::string_view bytes)
{
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    require(descriptor >= 0, "cannot write the scratch file", path);
    require(::write(descriptor, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()), "short write", path);
    ::close(descriptor);
}

// Once: what is no plain file gives nothing, and returns (a wait here is a fuzzer time-out).
void checkOddNames()
{
    const std::string pipe = folder() + "/pipe";
    require(::mkfifo(pipe.c_str(), 0644) == 0, "mkfifo", pipe);
    require(!readZlevel(pipe), "a pipe gave a number", pipe);
    const std::string device = folder() + "/device";
    require(::symlink("/dev/zero", device.c_str()) == 0, "symlink", device);
    require(!readZlevel(device), "a device gave a number", device);
    require(!readZlevel(folder()), "a directory gave a number", folder());
    // Writing replaces the pipe with a plain file.
    require(writeZlevel(2.5f, pipe), "writing over a pipe failed", pipe);
    require(readZlevel(pipe) == 2.5f, "the pipe's replacement reads back", pipe);
    ::unlink(pipe.c_str());
    ::unlink(device.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    static const bool once = (checkOddNames(), true);
    (void)once;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string path = folder() + "/zlevel.ccd";
    writeBytes(path, bytes);

    const std::optional<float> read = readZlevel(path);
    const std::optional<float> expected = referenceRead(bytes);
    require(read.has_value() == expected.has_value(), "number found or not, unlike the reference", bytes);
    if (read) {
        require(*read == *expected, "a different number than the reference", bytes);
        require(std::isfinite(*read), "a number that is not finite", bytes);
    }
    require(zlevelNumber(bytes.substr(0, zlevelReadLimit)) == read || size > zlevelReadLimit,
            "the file and its bytes read differently", bytes);

    // What the callers take: a magnification 1..10, or they keep theirs.
    if (read && isMagnification(*read))
        require(*read >= 1.0f && *read <= 10.0f, "taken value outside 1..10", bytes);

    // The values the zoom dialog writes, 1.0 to 10.0 in steps of 0.1, come back exactly.
    const float magnification = static_cast<float>(10 + (size > 0 ? data[0] % 91 : 0)) / 10;
    require(writeZlevel(magnification, path), "writing the file failed", path);
    require(readZlevel(path) == magnification, "a written magnification reads back differently", path);
    return 0;
}
