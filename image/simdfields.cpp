#include "image/simdfields.h"

#include "core/numberreader.h"

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(CRESCENT_LOADER_SSSE3)
#include <tmmintrin.h>
#endif

namespace crescent {

#if defined(__SSE2__)

ChunkMarks chunkMarksSse2(const char* at)
{
    ChunkMarks marks;
    const __m128i zero = _mm_set1_epi8('0');
    const __m128i nine = _mm_set1_epi8(9);
    const __m128i tab = _mm_set1_epi8('\t');
    std::uint64_t digits = 0;
    for (int part = 0; part < 4; ++part) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16 * part));
        const __m128i values = _mm_sub_epi8(bytes, zero);
        const __m128i digit = _mm_cmpeq_epi8(_mm_min_epu8(values, nine), values);
        digits |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(digit))) << (16 * part);
        marks.tabs |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, tab)))) << (16 * part);
    }
    marks.nonDigits = ~digits;
    return marks;
}

std::size_t storeNumbersSse2(const std::uint64_t* words, std::size_t count, double* cells)
{
    const __m128i lowBytes = _mm_set1_epi16(0x00FF);
    const __m128i ten = _mm_set1_epi16(10);
    const __m128i hundredAndOne = _mm_set1_epi32(1 << 16 | 100);
    const __m128i tenThousandAndOne = _mm_set1_epi32(1 << 16 | 10000);
    std::size_t i = 0;
    for (; i + 2 <= count; i += 2) {
        const __m128i digits = _mm_loadu_si128(reinterpret_cast<const __m128i*>(words + i));
        const __m128i pairs = _mm_add_epi16(_mm_mullo_epi16(_mm_and_si128(digits, lowBytes), ten), _mm_srli_epi16(digits, 8));
        const __m128i quads = _mm_madd_epi16(pairs, hundredAndOne);
        const __m128i numbers = _mm_madd_epi16(_mm_packs_epi32(quads, quads), tenThousandAndOne);
        _mm_storeu_pd(cells + i, _mm_cvtepi32_pd(numbers));
    }
    return i;
}

#endif

#if defined(CRESCENT_LOADER_SSSE3)

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isExponentMark(char c) { return c == 'E' || c == 'e' || c == 'D' || c == 'd'; }

// For fields of `width` (1..7) digits and a tab, two fields to a 16-byte load: each one's
// digit values moved into an 8-byte lane behind leading zeros, as digitWord leaves them.
constexpr auto evenFieldShuffles = [] {
    std::array<std::array<char, 16>, 8> masks{};
    for (int width = 1; width < 8; ++width)
        for (int lane = 0; lane < 2; ++lane)
            for (int j = 0; j < 8; ++j)
                masks[width][8 * lane + j] = static_cast<char>(j < 8 - width ? 0x80 : lane * (width + 1) + j - (8 - width));
    return masks;
}();

// The bytes of a 16-byte load that are digits and that are tabs, one bit a byte.
struct ByteMarks {
    unsigned digits;
    unsigned tabs;
};

__attribute__((target("ssse3"))) inline ByteMarks byteMarksSsse3(__m128i bytes, __m128i values)
{
    const __m128i digit = _mm_cmpeq_epi8(_mm_min_epu8(values, _mm_set1_epi8(9)), values);
    return {static_cast<unsigned>(_mm_movemask_epi8(digit)),
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\t'))))};
}

// Two lanes of eight digit values, the first in the lowest byte, as the numbers they spell.
__attribute__((target("ssse3"))) inline __m128d twoNumbersSsse3(__m128i digits)
{
    const __m128i quads = _mm_madd_epi16(_mm_maddubs_epi16(digits, _mm_set1_epi16(1 << 8 | 10)), _mm_set1_epi32(1 << 16 | 100));
    return _mm_cvtepi32_pd(_mm_madd_epi16(_mm_packs_epi32(quads, quads), _mm_set1_epi32(1 << 16 | 10000)));
}

}  // namespace

__attribute__((target("ssse3"))) std::size_t storeEvenFieldsSsse3(const char* at, const char* limit, std::size_t width,
                                                                  std::size_t most, double* cells)
{
    const __m128i shuffle = _mm_loadu_si128(reinterpret_cast<const __m128i*>(evenFieldShuffles[width].data()));
    const unsigned fieldDigits = (1U << width) - 1, fieldTab = 1U << width;
    const unsigned one = fieldDigits | fieldTab;                // the first field's bytes
    const unsigned pairDigits = fieldDigits | fieldDigits << (width + 1);
    const unsigned pairTabs = fieldTab | fieldTab << (width + 1);
    const unsigned two = pairDigits | pairTabs;
    const std::size_t step = width + 1;
    std::size_t count = 0;
    const __m128i zero = _mm_set1_epi8('0');
    // Four fields at a time while they last, then two, then the one left.
    for (; limit - at >= 16 + 2 * static_cast<std::ptrdiff_t>(step) && count + 4 <= most; at += 4 * step, count += 4) {
        const __m128i bytes0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const __m128i bytes1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 2 * step));
        const __m128i values0 = _mm_sub_epi8(bytes0, zero), values1 = _mm_sub_epi8(bytes1, zero);
        const ByteMarks marks0 = byteMarksSsse3(bytes0, values0), marks1 = byteMarksSsse3(bytes1, values1);
        const unsigned matching = ((marks0.digits & marks1.digits) & pairDigits) | ((marks0.tabs & marks1.tabs) & pairTabs);
        if (matching != two)
            break;
        const __m128i tenAndOne = _mm_set1_epi16(1 << 8 | 10), hundredAndOne = _mm_set1_epi32(1 << 16 | 100);
        const __m128i quads0 = _mm_madd_epi16(_mm_maddubs_epi16(_mm_shuffle_epi8(values0, shuffle), tenAndOne), hundredAndOne);
        const __m128i quads1 = _mm_madd_epi16(_mm_maddubs_epi16(_mm_shuffle_epi8(values1, shuffle), tenAndOne), hundredAndOne);
        const __m128i numbers = _mm_madd_epi16(_mm_packs_epi32(quads0, quads1), _mm_set1_epi32(1 << 16 | 10000));
        _mm_storeu_pd(cells + count, _mm_cvtepi32_pd(numbers));
        _mm_storeu_pd(cells + count + 2, _mm_cvtepi32_pd(_mm_unpackhi_epi64(numbers, numbers)));
    }
    for (; limit - at >= 16 && count < most; at += 2 * step, count += 2) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const __m128i values = _mm_sub_epi8(bytes, zero);
        const ByteMarks marks = byteMarksSsse3(bytes, values);
        const unsigned matching = (marks.digits & pairDigits) | (marks.tabs & pairTabs);
        const __m128d numbers = twoNumbersSsse3(_mm_shuffle_epi8(values, shuffle));
        if (matching == two && count + 2 <= most) {
            _mm_storeu_pd(cells + count, numbers);
            continue;
        }
        if ((matching & one) == one) {
            _mm_store_sd(cells + count, numbers);
            ++count;
        }
        return count;
    }
    return count;
}

namespace {

// A field as a decimal file writes every field of a run alike: an optional sign, 1..8 digits
// with a point at the same place among them, maybe the same exponent, and its tab, in at
// most 16 bytes, its value one exact scaling of its digits.
struct FieldShape {
    std::size_t step = 0;      // bytes of the field and its tab
    unsigned digitBytes = 0;   // the bytes that are its digits, one bit a byte
    unsigned fixedBytes = 0;   // the bytes that must be as in `bytes`: sign, point, exponent, tab
    std::array<char, 16> bytes{};
    int digitCount = 0;
    int power = 0;             // the value is the digits x 10^power
    bool negative = false;
};

// The shape of the field at `at` (16 bytes readable), if it has one.
bool shapeOf(const char* at, FieldShape& shape)
{
    constexpr std::size_t most = 16;
    std::size_t i = 0;
    if (at[0] == '-' || at[0] == '+') {
        shape.negative = at[0] == '-';
        shape.fixedBytes |= 1;
        i = 1;
    }
    int fraction = 0;
    for (; i < most && isDigit(at[i]); ++i, ++shape.digitCount)
        shape.digitBytes |= 1U << i;
    if (i + 1 < most && at[i] == '.' && isDigit(at[i + 1])) {
        shape.fixedBytes |= 1U << i;
        for (++i; i < most && isDigit(at[i]); ++i, ++shape.digitCount, ++fraction)
            shape.digitBytes |= 1U << i;
    }
    if (shape.digitCount == 0 || shape.digitCount > 8)
        return false;
    int exponent = 0;
    if (i < most && isExponentMark(at[i])) {
        shape.fixedBytes |= 1U << i++;
        const bool negativeExponent = i < most && at[i] == '-';
        if (i < most && (at[i] == '-' || at[i] == '+'))
            shape.fixedBytes |= 1U << i++;
        int exponentDigits = 0;
        for (; i < most && isDigit(at[i]) && exponentDigits <= 3; ++i, ++exponentDigits) {
            shape.fixedBytes |= 1U << i;
            exponent = exponent * 10 + (at[i] - '0');
        }
        if (exponentDigits == 0 || exponentDigits > 3)
            return false;
        exponent = negativeExponent ? -exponent : exponent;
    }
    shape.power = exponent - fraction;
    if (i >= most || at[i] != '\t' || shape.power < -largestExactPower || shape.power > largestExactPower)
        return false;
    shape.fixedBytes |= 1U << i;
    shape.step = i + 1;
    std::memcpy(shape.bytes.data(), at, shape.step);
    return true;
}

// The shuffle that moves the digits of a field starting `offset` bytes into a 16-byte load
// into lane `lane`, behind leading zeros, as digitWord leaves them; other lanes stay as `into`.
void gatherDigits(const FieldShape& shape, std::size_t offset, int lane, std::array<char, 16>& into)
{
    int slot = 8 - shape.digitCount;
    for (int j = 0; j < 8; ++j)
        into[std::size_t(8 * lane + j)] = static_cast<char>(0x80);
    for (std::size_t i = 0; i < shape.step; ++i)
        if (shape.digitBytes >> i & 1)
            into[std::size_t(8 * lane + slot++)] = static_cast<char>(offset + i);
}

// What the bytes of a 16-byte load of `fields` (1 or 2) fields of one shape must be: each
// byte less `base` at most `most`, unsigned: a digit where the shape has one (base '0',
// most 9), the very byte where it has a sign, point, exponent or tab (most 0), anything
// past the fields (most 255).
void shapeCheck(const FieldShape& shape, std::size_t fields, PreparedShape& prepared)
{
    prepared.most.fill(static_cast<char>(0xFF));
    for (std::size_t field = 0; field < fields; ++field)
        for (std::size_t i = 0; i < shape.step; ++i) {
            const bool digit = shape.digitBytes >> i & 1;
            prepared.base[field * shape.step + i] = digit ? '0' : shape.bytes[i];
            prepared.most[field * shape.step + i] = digit ? 9 : 0;
        }
}

__m128i loaded(const std::array<char, 16>& bytes)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data()));
}

// Stores the fields from `at` that have the prepared shape, at most `most` of them, into
// `cells`, and returns how many; reads 16 bytes from each field's start and none at or past
// `limit`. Fields of up to 8 bytes come two to a load, longer ones one to a load; `divide`
// and `negative` are the shape's, fixed for the loop.
template <bool twoPerLoad, bool divide, bool negative>
__attribute__((target("ssse3"))) std::size_t storeShapedRunSsse3(const char* at, const char* limit,
                                                                 const PreparedShape& shape, std::size_t most,
                                                                 double* cells)
{
    const std::size_t step = shape.step;
    const __m128i shuffle = loaded(shape.shuffle);
    const __m128i base = loaded(shape.base), mostValues = loaded(shape.most);
    const __m128d scale = _mm_set1_pd(shape.scale);
    // A load's bytes less the check's base (digit values where the shape has digits), and
    // which of them are as the shape wants them.
    struct Load {
        __m128i values;
        __m128i fit;
    };
    const auto loadAt = [&](const char* from) __attribute__((target("ssse3"))) {
        const __m128i values = _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from)), base);
        return Load{values, _mm_cmpeq_epi8(_mm_min_epu8(values, mostValues), values)};
    };
    const auto digitsOf = [&](const Load& load) __attribute__((target("ssse3"))) {
        return _mm_shuffle_epi8(load.values, shuffle);
    };
    const auto fitting = [](__m128i fit) __attribute__((target("ssse3"))) {
        return static_cast<unsigned>(_mm_movemask_epi8(fit));
    };
    // The sign goes on last, from +0, so "-0" gives 0.
    const auto scaled = [&](__m128d numbers) __attribute__((target("ssse3"))) {
        numbers = divide ? _mm_div_pd(numbers, scale) : _mm_mul_pd(numbers, scale);
        return negative ? _mm_sub_pd(_mm_setzero_pd(), numbers) : numbers;
    };
    constexpr unsigned allFit = 0xFFFF;
    const unsigned firstFits = shape.firstFits;
    // What two fields read past their start.
    const auto pairReach = static_cast<std::ptrdiff_t>(twoPerLoad ? 16 : step + 16);
    std::size_t count = 0;
    // Four fields at a time while they last, then two, then the one left.
    for (; count + 4 <= most && limit - at >= static_cast<std::ptrdiff_t>(2 * step) + pairReach; at += 4 * step, count += 4) {
        __m128i fit, digits0, digits1;
        if constexpr (twoPerLoad) {
            const Load load0 = loadAt(at), load1 = loadAt(at + 2 * step);
            fit = _mm_and_si128(load0.fit, load1.fit);
            digits0 = digitsOf(load0);
            digits1 = digitsOf(load1);
        } else {
            const Load load0 = loadAt(at), load1 = loadAt(at + step), load2 = loadAt(at + 2 * step),
                       load3 = loadAt(at + 3 * step);
            fit = _mm_and_si128(_mm_and_si128(load0.fit, load1.fit), _mm_and_si128(load2.fit, load3.fit));
            digits0 = _mm_unpacklo_epi64(digitsOf(load0), digitsOf(load1));
            digits1 = _mm_unpacklo_epi64(digitsOf(load2), digitsOf(load3));
        }
        if (fitting(fit) != allFit)
            break;
        const __m128i tenAndOne = _mm_set1_epi16(1 << 8 | 10), hundredAndOne = _mm_set1_epi32(1 << 16 | 100);
        const __m128i quads0 = _mm_madd_epi16(_mm_maddubs_epi16(digits0, tenAndOne), hundredAndOne);
        const __m128i quads1 = _mm_madd_epi16(_mm_maddubs_epi16(digits1, tenAndOne), hundredAndOne);
        const __m128i numbers = _mm_madd_epi16(_mm_packs_epi32(quads0, quads1), _mm_set1_epi32(1 << 16 | 10000));
        _mm_storeu_pd(cells + count, scaled(_mm_cvtepi32_pd(numbers)));
        _mm_storeu_pd(cells + count + 2, scaled(_mm_cvtepi32_pd(_mm_unpackhi_epi64(numbers, numbers))));
    }
    for (; count < most && limit - at >= pairReach; at += 2 * step, count += 2) {
        bool first, both;
        __m128i digits;
        if constexpr (twoPerLoad) {
            const Load load = loadAt(at);
            const unsigned fit = fitting(load.fit);
            first = (fit & firstFits) == firstFits;
            both = fit == allFit;
            digits = digitsOf(load);
        } else {
            const Load load0 = loadAt(at), load1 = loadAt(at + step);
            first = fitting(load0.fit) == allFit;
            both = first && fitting(load1.fit) == allFit;
            digits = _mm_unpacklo_epi64(digitsOf(load0), digitsOf(load1));
        }
        if (!first)
            break;
        const __m128d numbers = scaled(twoNumbersSsse3(digits));
        if (both && count + 2 <= most) {
            _mm_storeu_pd(cells + count, numbers);
            continue;
        }
        _mm_store_sd(cells + count, numbers);
        ++count;
        break;
    }
    return count;
}

// The shape made ready for its runs: the shuffle that gathers each field's digits, the check
// of its bytes, its scale and the run for its kind.
void prepare(const FieldShape& shape, PreparedShape& prepared)
{
    const bool twoPerLoad = shape.step <= 8;
    prepared = PreparedShape{};
    prepared.step = shape.step;
    prepared.firstFits = (1U << shape.step) - 1;
    gatherDigits(shape, 0, 0, prepared.shuffle);
    gatherDigits(shape, twoPerLoad ? shape.step : 0, 1, prepared.shuffle);
    shapeCheck(shape, twoPerLoad ? 2 : 1, prepared);
    prepared.scale = exactPowersOfTen[shape.power < 0 ? -shape.power : shape.power];
    static constexpr PreparedShape::Run runs[2][2][2] = {
        {{storeShapedRunSsse3<false, false, false>, storeShapedRunSsse3<false, false, true>},
         {storeShapedRunSsse3<false, true, false>, storeShapedRunSsse3<false, true, true>}},
        {{storeShapedRunSsse3<true, false, false>, storeShapedRunSsse3<true, false, true>},
         {storeShapedRunSsse3<true, true, false>, storeShapedRunSsse3<true, true, true>}}};
    prepared.run = runs[twoPerLoad][shape.power < 0][shape.negative];
}

// Whether the field at `at` (16 bytes readable) has the prepared shape.
__attribute__((target("ssse3"))) bool fits(const char* at, const PreparedShape& shape)
{
    const __m128i values = _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)), loaded(shape.base));
    const auto fit = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(values, loaded(shape.most)), values)));
    return (fit & shape.firstFits) == shape.firstFits;
}

}  // namespace

std::size_t ShapedFields::store(const char* at, const char* limit, std::size_t most, double* cells, const char*& next)
{
    std::size_t count = 0;
    while (count < most && limit - at >= 16) {
        const PreparedShape* shape = nullptr;
        for (std::size_t k = 0; k < known_ && shape == nullptr; ++k)
            if (fits(at, shapes_[k]))
                shape = &shapes_[k];
        if (shape == nullptr) {
            FieldShape found;
            if (!shapeOf(at, found))
                break;
            PreparedShape& slot = shapes_[next_];
            prepare(found, slot);
            next_ = (next_ + 1) % shapes_.size();
            known_ = std::max(known_, next_ == 0 ? shapes_.size() : next_);
            shape = &slot;
        }
        const std::size_t stored = shape->run(at, limit, *shape, most - count, cells + count);
        if (stored == 0)
            break;
        count += stored;
        at += stored * shape->step;
    }
    next = at;
    return count;
}

bool hasSsse3() { return __builtin_cpu_supports("ssse3"); }

#endif

}  // namespace crescent
