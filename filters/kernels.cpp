#include "filters/kernels.h"

#include "app/numbers.h"

#include <cmath>

namespace crescent {

namespace {

// toInt32 with an inline fast path for the values a filter meets: adding and removing
// 1.5 * 2^52 rounds a double below 2^51 to a whole number in the default rounding mode,
// halves to even, without the library call. Anything else (huge, NaN) goes to toInt32.
inline std::int32_t roundToInt32(double value)
{
    constexpr double limit = 2147483647.0;
    constexpr double roundingShift = 6755399441055744.0;
    if (std::abs(value) < limit)
        return static_cast<std::int32_t>((value + roundingShift) - roundingShift);
    return toInt32(value);
}

// Runs cell(above, here, below, x) for x 1..373 of row ypos, storing its rounded result.
template <typename Cell>
void filterRow(const ImageGrid& imgdata, FilterGrid& filtdata, int ypos, CellStored cellStored, Cell cell)
{
    const double* above = imgdata.row(ypos - 1);
    const double* here = imgdata.row(ypos);
    const double* below = imgdata.row(ypos + 1);
    std::int32_t* out = filtdata.row(ypos);
    for (int xpos = firstFilterColumn; xpos <= lastFilterColumn; ++xpos) {
        out[xpos] = roundToInt32(cell(above, here, below, xpos));
        cellStored(xpos, ypos);
    }
}

}  // namespace

void averagefilt(const ImageGrid& imgdata, FilterGrid& filtdata, int ypos, CellStored cellStored)
{
    filterRow(imgdata, filtdata, ypos, cellStored, [](const double* a, const double* h, const double* b, int x) {
        double filtsum = a[x - 1];
        filtsum += a[x];
        filtsum += a[x + 1];
        filtsum += h[x - 1];
        filtsum += h[x];
        filtsum += h[x + 1];
        filtsum += b[x - 1];
        filtsum += b[x];
        filtsum += b[x + 1];
        return filtsum / 9;
    });
}

void blurfilt(const ImageGrid& imgdata, FilterGrid& filtdata, int ypos, CellStored cellStored)
{
    filterRow(imgdata, filtdata, ypos, cellStored, [](const double* a, const double* h, const double* b, int x) {
        double filtsum = a[x];
        filtsum += h[x - 1];
        filtsum += h[x];
        filtsum += h[x + 1];
        filtsum += b[x];
        return filtsum / 5;
    });
}

void crispenfilt(const ImageGrid& imgdata, FilterGrid& filtdata, int ypos, CellStored cellStored)
{
    filterRow(imgdata, filtdata, ypos, cellStored, [](const double* a, const double* h, const double* b, int x) {
        double filtsum = -a[x];
        filtsum -= h[x - 1];
        filtsum += 5 * h[x];
        filtsum -= h[x + 1];
        filtsum -= b[x];
        return filtsum;
    });
}

void sharpenfilt(const ImageGrid& imgdata, FilterGrid& filtdata, int ypos, CellStored cellStored)
{
    filterRow(imgdata, filtdata, ypos, cellStored, [](const double* a, const double* h, const double* b, int x) {
        double filtsum = -a[x - 1];
        filtsum -= a[x];
        filtsum -= h[x - 1];
        filtsum -= a[x + 1];
        filtsum += 9 * h[x];
        filtsum -= h[x + 1];
        filtsum -= b[x + 1];
        filtsum -= b[x - 1];
        filtsum -= b[x];
        return filtsum;
    });
}

RowFilter rowFilterFor(int filtmode)
{
    switch (filtmode) {
    case 1: return averagefilt;
    case 2: return blurfilt;
    case 3: return crispenfilt;
    case 4: return sharpenfilt;
    default: return nullptr;
    }
}

}  // namespace crescent
