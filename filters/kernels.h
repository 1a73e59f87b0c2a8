#pragma once
// The 3 x 3 filters, one registry row each. A filter computes interior cells of filtdata
// from imgdata a row at a time; imgdata is only read, and the outermost rows and columns
// of filtdata are never written.

#include "core/numbers.h"
#include "core/imagegrid.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace crescent {

// The filter chosen by the check boxes; each but None has its registry row.
enum class FilterMode { None, Average, Blur, Crispen, Sharpen };

constexpr int firstFilterRow = 1;
constexpr int lastFilterRow = lastRow - 1;
constexpr int firstFilterColumn = 1;
constexpr int lastFilterColumn = lastColumn - 1;
constexpr int filterColumnCount = lastFilterColumn - firstFilterColumn + 1;

// A filter's value for cell x of the row `here`, from it and the rows above and below: the
// weighted sum formed in double in the filter's fixed term order, then scaled. Stored
// rounded halves to even into int32, saturating, so absurd source values cannot overflow.
using CellFormula = double (*)(const double* above, const double* here, const double* below, int x);

inline double averagefilt(const double* a, const double* h, const double* b, int x)
{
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
}

inline double blurfilt(const double* a, const double* h, const double* b, int x)
{
    double filtsum = a[x];
    filtsum += h[x - 1];
    filtsum += h[x];
    filtsum += h[x + 1];
    filtsum += b[x];
    return filtsum / 5;
}

inline double crispenfilt(const double* a, const double* h, const double* b, int x)
{
    double filtsum = -a[x];
    filtsum -= h[x - 1];
    filtsum += 5 * h[x];
    filtsum -= h[x + 1];
    filtsum -= b[x];
    return filtsum;
}

inline double sharpenfilt(const double* a, const double* h, const double* b, int x)
{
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
}

struct Filter {
    FilterMode mode;
    std::string_view control;  // the objectName of its check box
    std::string_view caption;
    CellFormula cell;
};

// Every filter; the check box of row k chooses mode k + 1. A new filter is a row here, its
// mode above and its check box's row in the layout.
inline constexpr std::array filterRegistry{
    Filter{FilterMode::Average, "Average", "Average", averagefilt},
    Filter{FilterMode::Blur, "Blur", "Blur", blurfilt},
    Filter{FilterMode::Crispen, "Crispen", "Crispen", crispenfilt},
    Filter{FilterMode::Sharpen, "Sharpen", "Sharpen", sharpenfilt},
};

// The row of a mode; nullptr for None or a mode without one.
constexpr const Filter* filterOf(FilterMode mode)
{
    for (const Filter& filter : filterRegistry)
        if (filter.mode == mode)
            return &filter;
    return nullptr;
}

// One cell the plain way: the formula, then the rounding.
inline std::int32_t filterCell(const Filter& filter, const ImageGrid& imgdata, int x, int y)
{
    return toInt32(filter.cell(imgdata.row(y - 1), imgdata.row(y), imgdata.row(y + 1), x));
}

// Interior row ypos (1..240) of the filter a mode names, every cell as filterCell gives it,
// computed a whole row at a time so the arithmetic runs vectorised. False for None.
bool filterRow(FilterMode mode, const ImageGrid& imgdata, FilterGrid& filtdata, int ypos);

// Rounds `count` values halves to even into int32 exactly as toInt32 does each one.
void toInt32Run(const double* values, std::size_t count, std::int32_t* out);

}  // namespace crescent
