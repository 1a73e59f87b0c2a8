#include "image/imageloader.h"

#include "core/numbers.h"
#include "image/simdfields.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <string>

namespace crescent {
namespace {

constexpr std::uint64_t zeroCharacters = 0x3030303030303030;

std::uint64_t load64(const char* at)
{
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

// Eight digit values, one a byte, the first in the lowest byte, as the number they spell.
std::uint64_t eightDigits(std::uint64_t digits)
{
    digits = digits * 10 + (digits >> 8);
    const std::uint64_t pairs = 0x000000FF000000FF;
    return ((digits & pairs) * (100 + (1000000ULL << 32)) + ((digits >> 16 & pairs) * (1 + (10000ULL << 32)))) >> 32;
}

// The n (1..8) digits starting at `at` as eight digit values, the first n read as leading
// zeros; all eight bytes must be readable.
std::uint64_t digitWord(const char* at, std::size_t n)
{
    // The digits move to the top; no borrow reaches them, as they sit in the lowest bytes
    // before the shift.
    return (load64(at) - zeroCharacters) << ((64 - 8 * n) & 63);
}

// The n (1..8) digits starting at `at` as a number; all eight bytes must be readable.
std::uint64_t fewDigits(const char* at, std::size_t n)
{
    return eightDigits(digitWord(at, n));
}

// The 1..15 digits of [at, at + n) as the whole number they spell; 16 bytes readable.
std::uint64_t wholeNumber(const char* at, std::size_t n)
{
    static constexpr std::uint64_t powersOfTen[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
    if (n <= 8)
        return fewDigits(at, n);
    return eightDigits(load64(at) - zeroCharacters) * powersOfTen[n - 8] + fewDigits(at + 8, n - 8);
}

template <ImageLoader::Path path>
ChunkMarks marksOf(const char* at)
{
#if defined(__SSE2__)
    if constexpr (path != ImageLoader::Path::Scalar)
        return chunkMarksSse2(at);
#endif
    ChunkMarks marks;
    for (int i = 0; i < 64; ++i) {
        marks.nonDigits |= static_cast<std::uint64_t>(static_cast<unsigned char>(at[i] - '0') > 9) << i;
        marks.tabs |= static_cast<std::uint64_t>(at[i] == '\t') << i;
    }
    return marks;
}

// Bit 0 and every (width + 1)th bit after it, for fields of `width` digits and their tabs.
constexpr auto everyNth = [] {
    std::array<std::uint64_t, 9> patterns{};
    for (std::size_t width = 1; width < patterns.size(); ++width)
        for (std::size_t bit = 0; bit < 64; bit += width + 1)
            patterns[width] |= 1ULL << bit;
    return patterns;
}();

// Words of eight digit values, as fewDigits leaves them before eightDigits, turned into
// the numbers they spell.
template <ImageLoader::Path path>
void storeNumbers(const std::uint64_t* words, std::size_t count, double* cells)
{
    std::size_t i = 0;
#if defined(__SSE2__)
    if constexpr (path != ImageLoader::Path::Scalar)
        i = storeNumbersSse2(words, count, cells);
#endif
    for (; i < count; ++i)
        cells[i] = static_cast<double>(eightDigits(words[i]));
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isExponentMark(char c) { return c == 'E' || c == 'e' || c == 'D' || c == 'd'; }

// A field as decimal files mostly write one, up to its separator (returned; nullptr for any
// other field): an optional sign, 1..15 digits with maybe a point before the last of them,
// maybe an exponent of 1..3 digits, so small that its value is one exact scaling.
const char* readPlainDecimal(const char* at, const char* end, double& value)
{
    const char* p = at;
    const bool negative = p < end && *p == '-';
    if (p < end && (*p == '-' || *p == '+'))
        ++p;
    constexpr int mostDigits = 15;  // below 2^53
    std::uint64_t digits = 0;
    int count = 0, fraction = 0;
    for (; p < end && isDigit(*p) && count <= mostDigits; ++p, ++count)
        digits = digits * 10 + static_cast<std::uint64_t>(*p - '0');
    if (end - p >= 2 && *p == '.' && isDigit(p[1]))
        for (++p; p < end && isDigit(*p) && count <= mostDigits; ++p, ++count, ++fraction)
            digits = digits * 10 + static_cast<std::uint64_t>(*p - '0');
    if (count == 0 || count > mostDigits)
        return nullptr;
    int exponent = 0;
    if (p < end && isExponentMark(*p)) {
        ++p;
        const bool negativeExponent = p < end && *p == '-';
        if (p < end && (*p == '-' || *p == '+'))
            ++p;
        int exponentDigits = 0;
        for (; p < end && isDigit(*p) && exponentDigits <= 3; ++p, ++exponentDigits)
            exponent = exponent * 10 + (*p - '0');
        if (exponentDigits == 0 || exponentDigits > 3)
            return nullptr;
        exponent = negativeExponent ? -exponent : exponent;
    }
    const int power = exponent - fraction;
    if (p == end || (*p != '\t' && *p != '\r') || power < -largestExactPower || power > largestExactPower)
        return nullptr;
    const double magnitude = scaledExactly(digits, power);
    value = negative ? 0.0 - magnitude : magnitude;  // from +0, so "-0" gives 0
    return p;
}

bool hasSse2()
{
#if defined(__SSE2__)
    return true;
#else
    return false;
#endif
}

}  // namespace

namespace {
ImageLoader::Path pathLimit = ImageLoader::Path::Ssse3;
}

ImageLoader::Path ImageLoader::path()
{
    static const Path best = [] {
#if defined(CRESCENT_LOADER_SSSE3)
        return hasSsse3() ? Path::Ssse3 : hasSse2() ? Path::Sse2 : Path::Scalar;
#else
        return hasSse2() ? Path::Sse2 : Path::Scalar;
#endif
    }();
    return std::min(best, pathLimit);
}

void ImageLoader::limitPath(Path lesser)
{
    pathLimit = lesser;
}

std::optional<ImageLoader::Path> ImageLoader::pathNamed(std::string_view name)
{
    for (Path path : {Path::Scalar, Path::Sse2, Path::Ssse3})
        if (name == pathName(path))
            return path;
    return std::nullopt;
}

const char* ImageLoader::pathName(Path path)
{
    switch (path) {
    case Path::Scalar: return "scalar";
    case Path::Sse2: return "sse2";
    case Path::Ssse3: return "ssse3";
    }
    return "";
}

std::size_t ImageLoader::read(std::string_view block)
{
    const char* at = block.data();
    const char* const end = at + block.size();
    while (at < end && !done_) {
        if (outsideGrid()) {
            at = readOutside(at, end);
            continue;
        }
        if (atFieldStart_) {
            switch (path_) {
            case Path::Scalar: at = readCommonFields<Path::Scalar>(at, end); break;
            case Path::Sse2: at = readCommonFields<Path::Sse2>(at, end); break;
            case Path::Ssse3: at = readCommonFields<Path::Ssse3>(at, end); break;
            }
            if (at == end || outsideGrid())
                continue;
        }
        const char c = *at++;
        ++bytesReadSlowly_;
        if (c == '\t' || c == '\r') {
            grid_.at(static_cast<int>(xpos_), static_cast<int>(ypos_)) = field_.value();
            field_.clear();
            separator(c);
        } else {
            field_.add(c);
            atFieldStart_ = false;
        }
    }
    done_ = done_ || (cropped_ && ypos_ > lastRow);
    progress_.reached(std::min<std::int64_t>(xpos_, gridWidth), ypos_);
    return static_cast<std::size_t>(at - block.data());
}

const char* ImageLoader::readOutside(const char* at, const char* end)
{
    while (at < end) {
        if (cropped_) {
            if (ypos_ > lastRow) {
                done_ = true;
                return at;
            }
            // The rest of an image row: only its end matters. Its fields are not counted:
            // xpos need only stay past the last column.
            const void* rowEnd = std::memchr(at, '\r', static_cast<std::size_t>(end - at));
            if (rowEnd == nullptr)
                return end;
            separator('\r');
            return static_cast<const char*>(rowEnd) + 1;
        }
        if (ypos_ > lastRow && !fieldHasValue_) {
            // Past the last row, before any value: blanks and separators, counted for the
            // progress only, up to the first byte that may start a value.
            std::int64_t x = xpos_, y = ypos_;
            for (; at < end; ++at) {
                const char c = *at;
                if (c != '\t' && c != '\r' && c != ' ' && c != '\n')
                    break;
                // Without branches: blanks come in any mix, which no branch predicts.
                const bool rowEnd = c == '\r';
                x = rowEnd ? 0 : x + (c == '\t');
                y += rowEnd;
            }
            xpos_ = x;
            ypos_ = y;
            if (at == end)
                return at;
        }
        const char c = *at++;
        if (c == '\t' || c == '\r') {
            cropped_ = fieldHasValue_;
            fieldHasValue_ = false;
            separator(c);
            if (!outsideGrid())
                return at;
        } else if (c != ' ' && c != '\n') {
            fieldHasValue_ = true;  // the number reader ignores only blanks and line feeds
        }
    }
    return at;
}

template <ImageLoader::Path path>
const char* ImageLoader::readCommonFields(const char* at, const char* end)
{
    if constexpr (std::endian::native != std::endian::little)
        return at;
    // A byte that is no digit ends a common field or makes it uncommon; each is looked at
    // in turn, so the bytes between the field's start and the one looked at are digits.
    // The common field is line feeds or none, then 1..15 digits or none, then its
    // separator: the whole number the digits spell is what parsenum reads from it; or a
    // plain decimal (readPlainDecimal).
    const char* field = at;
    double* row = ypos_ <= lastRow ? grid_.row(static_cast<int>(ypos_)) : nullptr;
    std::int64_t x = xpos_;
    constexpr std::ptrdiff_t chunk = 64, readAhead = 16;
    std::uint64_t words[chunk];
    for (const char *scan = at, *nextScan = at; end - scan >= chunk + readAhead; scan = nextScan) {
        nextScan = scan + chunk;
        const ChunkMarks marks = marksOf<path>(scan);
        const bool digitsAndTabs = marks.nonDigits == marks.tabs;
        if (digitsAndTabs && row != nullptr) {
            // Most chunks: digits and tabs only. Each field's digits are gathered first and
            // checked once for the chunk (1..8 digits, all cells in the row).
            const char* next = field;
            std::size_t count = 0, lengthsLess1 = 0;
            const int first = std::countr_zero(marks.tabs | 1ULL << 63);
            const auto width = static_cast<std::size_t>(scan + first - field);
#if defined(CRESCENT_LOADER_SSSE3)
            if constexpr (path == Path::Ssse3) {
                if (width - 1 < 7 && marks.tabs == everyNth[width] << first && x < gridWidth) {
                    // Fields of this width, as long as they go on: past this chunk, mostly to the row's end.
                    const std::size_t fields =
                        storeEvenFieldsSsse3(field, end, width, static_cast<std::size_t>(gridWidth - x), row + x);
                    if (fields > 0) {
                        x += static_cast<std::int64_t>(fields);
                        field += fields * (width + 1);
                        nextScan = field;
                        continue;
                    }
                }
            }
#endif
            if (width - 1 < 8 && marks.tabs == everyNth[width] << first) {
                // Fields of one width, as most rows of an image are: no tab to look for.
                for (; next + width < scan + chunk; next += width + 1)
                    words[count++] = digitWord(next, width);
            }
            for (std::uint64_t tabs = count == 0 ? marks.tabs : 0; tabs != 0; tabs &= tabs - 1) {
                const char* const mark = scan + std::countr_zero(tabs);
                const auto length = static_cast<std::size_t>(mark - next);
                lengthsLess1 |= length - 1;
                words[count++] = digitWord(next, length);
                next = mark + 1;
            }
            if (lengthsLess1 < 8 && x + static_cast<std::int64_t>(count) <= gridWidth) {
                storeNumbers<path>(words, count, row + x);
                x += static_cast<std::int64_t>(count);
                field = next;
                continue;
            }
        }
#if defined(CRESCENT_LOADER_SSSE3)
        if constexpr (path == Path::Ssse3) {
            // Decimal fields written alike, as long as they go on.
            const char* after = field;
            const std::size_t fields =
                !digitsAndTabs && row != nullptr && x < gridWidth
                    ? shapedFields_.store(field, end, static_cast<std::size_t>(gridWidth - x), row + x, after)
                    : 0;
            if (fields > 0) {
                x += static_cast<std::int64_t>(fields);
                field = after;
                nextScan = field;
                continue;
            }
        }
#endif
        for (std::uint64_t ends = marks.nonDigits; ends != 0;) {
            const char* const mark = scan + std::countr_zero(ends);
            const auto length = static_cast<std::size_t>(mark - field);
            const char* separator = mark;
            const bool inGrid = row != nullptr && x <= lastColumn;
            if (*mark == '\t' && length - 1 < 15 && inGrid) {
                row[x++] = static_cast<double>(wholeNumber(field, length));
            } else if (*mark == '\n' && length == 0) {
                // parsenum ignores line feeds; the field starts after it
            } else {
                double value = 0;
                if (inGrid && (*mark == '\t' || *mark == '\r') && length <= 15)
                    value = length == 0 ? 0 : static_cast<double>(wholeNumber(field, length));
                else if (inGrid)
                    separator = readPlainDecimal(field, end, value);
                if (!inGrid || separator == nullptr) {
                    xpos_ = x;
                    return field;
                }
                row[x] = value;
                if (*separator == '\t') {
                    ++x;
                } else {
                    widestRow_ = std::max(widestRow_, x + 1);
                    x = 0;
                    ++ypos_;
                    row = ypos_ <= lastRow ? grid_.row(static_cast<int>(ypos_)) : nullptr;
                }
            }
            field = separator + 1;
            const bool rowEnded = *separator == '\r';
            if (rowEnded && field < end && *field == '\n')
                ++field;  // parsenum ignores it
            // A new row's fields may suit the quick runs again: look at them afresh.
            if (rowEnded || field - scan >= chunk) {
                nextScan = field;
                break;
            }
            ends &= ~0ULL << (field - scan);
        }
    }
    xpos_ = x;
    return field;
}

void ImageLoader::separator(char c)
{
    atFieldStart_ = true;
    if (c == '\t') {
        ++xpos_;
        return;
    }
    if (ypos_ <= lastRow)
        widestRow_ = std::max(widestRow_, std::min<std::int64_t>(xpos_ + 1, gridWidth));
    xpos_ = 0;
    ++ypos_;
}

ImageExtent ImageLoader::filled() const
{
    // A row the file has not ended holds the fields its tabs stored.
    const std::int64_t lastRowFields = ypos_ <= lastRow ? std::min<std::int64_t>(xpos_, gridWidth) : 0;
    return {static_cast<int>(std::max(widestRow_, lastRowFields)),
            static_cast<int>(std::min<std::int64_t>(ypos_ + (lastRowFields > 0 ? 1 : 0), gridHeight))};
}

bool LastLineTabs::takeBefore(std::string_view block)
{
    for (std::size_t at = block.size(); at > 0 && tabs_ < enough_;) {
        const char c = block[--at];
        if (c == '\r') {
            rowEndFound_ = true;
            return false;
        }
        tabs_ += c == '\t';
    }
    return tabs_ < enough_;
}

}  // namespace crescent
