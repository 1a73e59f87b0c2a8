#include "filters/kernels.h"

#include "core/vectorstate.h"

#include <limits>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace crescent {

namespace {

// One row of one filter, its terms constants so they inline into a loop the compiler
// vectorises; every lane adds the terms in the row's order, so each sum is the plain one.
template <std::size_t row>
void rowOf(const ImageGrid& imgdata, FilterGrid& filtdata, int ypos)
{
    clearUpperVectorHalves();
    const double* above = imgdata.row(ypos - 1);
    const double* here = imgdata.row(ypos);
    const double* below = imgdata.row(ypos + 1);
    std::array<double, gridWidth> sums;
    for (int x = firstFilterColumn; x <= lastFilterColumn; ++x)
        sums[static_cast<std::size_t>(x)] = unrolledCell<row>(above, here, below, x);
    toInt32Run(sums.data() + firstFilterColumn, filterColumnCount, filtdata.row(ypos) + firstFilterColumn);
}

template <std::size_t... rows>
bool rowOfMode(FilterMode mode, const ImageGrid& imgdata, FilterGrid& filtdata, int ypos, std::index_sequence<rows...>)
{
    return ((filterRegistry[rows].mode == mode && (rowOf<rows>(imgdata, filtdata, ypos), true)) || ...);
}

}  // namespace

bool filterRow(FilterMode mode, const ImageGrid& imgdata, FilterGrid& filtdata, int ypos)
{
    return rowOfMode(mode, imgdata, filtdata, ypos, std::make_index_sequence<filterRegistry.size()>{});
}

void toInt32Run(const double* values, std::size_t count, std::int32_t* out)
{
    std::size_t k = 0;
#if defined(__SSE2__)
    // The conversion rounds by the current mode, halves to even as toInt32 does, and gives
    // INT32_MIN for NaN and anything out of range. Runs without that result, the common
    // case, are done after one pass; a run with it is done again the careful way.
    const __m128i outOfRange = _mm_set1_epi32(std::numeric_limits<std::int32_t>::min());
    __m128i anyOutOfRange = _mm_setzero_si128();
    for (; k + 4 <= count; k += 4) {
        const __m128i low = _mm_cvtpd_epi32(_mm_loadu_pd(values + k));
        const __m128i high = _mm_cvtpd_epi32(_mm_loadu_pd(values + k + 2));
        const __m128i four = _mm_unpacklo_epi64(low, high);
        anyOutOfRange = _mm_or_si128(anyOutOfRange, _mm_cmpeq_epi32(four, outOfRange));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), four);
    }
    if (_mm_movemask_epi8(anyOutOfRange) != 0)
        k = 0;
#endif
    for (; k < count; ++k)
        out[k] = toInt32(values[k]);
}

}  // namespace crescent
