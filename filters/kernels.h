#pragma once
// The 3 x 3 filters, one registry row each. A filter computes interior cells of filtdata
// from imgdata a row at a time; imgdata is only read, and the outermost rows and columns
// of filtdata are never written.

#include "core/numbers.h"
#include "core/imagegrid.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

namespace crescent {

// The filter chosen by the check boxes; each but None has its registry row.
enum class FilterMode { None, Average, Blur, Crispen, Sharpen };

constexpr int firstFilterRow = 1;
constexpr int lastFilterRow = lastRow - 1;
constexpr int firstFilterColumn = 1;
constexpr int lastFilterColumn = lastColumn - 1;
constexpr int filterColumnCount = lastFilterColumn - firstFilterColumn + 1;

// One term of a weighted sum: the source cell (x + dx, y + dy) times weight; dy -1 is the
// row above.
struct Term {
    int dx, dy;
    double weight;
};

// A 3 x 3 kernel as data: its terms in the order they are added, in double, and the divisor
// the sum is divided by (1: used unscaled). The weights over the divisor add up to 1, so an
// area of even brightness keeps its value.
struct Kernel {
    static constexpr std::size_t maxTerms = 9;
    std::array<Term, maxTerms> terms;
    std::size_t termCount;
    double divisor;
};

template <std::size_t n>
constexpr Kernel kernel(const Term (&terms)[n], double divisor)
{
    static_assert(n >= 1 && n <= Kernel::maxTerms, "a 3 x 3 kernel has 1 to 9 terms");
    Kernel k{{}, n, divisor};
    for (std::size_t t = 0; t < n; ++t)
        k.terms[t] = terms[t];
    return k;
}

struct Filter {
    FilterMode mode;
    std::string_view control;  // the objectName of its check box
    std::string_view caption;
    Kernel kernel;
};

// Every filter; the check box of row k chooses mode k + 1. A new filter is a row here, its
// mode above and its check box's row in the layout. Terms are {dx, dy, weight}, in the
// order they are added.
inline constexpr std::array filterRegistry{
    Filter{FilterMode::Average, "Average", "Average",
           kernel({{-1, -1, 1}, {0, -1, 1}, {1, -1, 1}, {-1, 0, 1}, {0, 0, 1}, {1, 0, 1}, {-1, 1, 1}, {0, 1, 1}, {1, 1, 1}}, 9)},
    Filter{FilterMode::Blur, "Blur", "Blur", kernel({{0, -1, 1}, {-1, 0, 1}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}}, 5)},
    Filter{FilterMode::Crispen, "Crispen", "Crispen",
           kernel({{0, -1, -1}, {-1, 0, -1}, {0, 0, 5}, {1, 0, -1}, {0, 1, -1}}, 1)},
    Filter{FilterMode::Sharpen, "Sharpen", "Sharpen",
           kernel({{-1, -1, -1}, {0, -1, -1}, {-1, 0, -1}, {1, -1, -1}, {0, 0, 9}, {1, 0, -1}, {1, 1, -1}, {-1, 1, -1}, {0, 1, -1}}, 1)},
};

// The row-at-a-time path reads only the rows above and below and one column either side.
constexpr bool readsOnlyItsBlock(const Kernel& k)
{
    for (std::size_t t = 0; t < k.termCount; ++t)
        if (k.terms[t].dx < -1 || k.terms[t].dx > 1 || k.terms[t].dy < -1 || k.terms[t].dy > 1)
            return false;
    return k.divisor != 0;
}
static_assert(std::all_of(filterRegistry.begin(), filterRegistry.end(), [](const Filter& f) { return readsOnlyItsBlock(f.kernel); }),
              "a kernel reads only the 3 x 3 block around its cell and has a divisor");

// The row of a mode; nullptr for None or a mode without one.
constexpr const Filter* filterOf(FilterMode mode)
{
    for (const Filter& filter : filterRegistry)
        if (filter.mode == mode)
            return &filter;
    return nullptr;
}

// One cell the plain way: the terms added one by one in their order, the sum divided, then
// rounded halves to even into int32, saturating, so absurd source values cannot overflow.
inline std::int32_t filterCell(const Filter& filter, const ImageGrid& imgdata, int x, int y)
{
    const Kernel& k = filter.kernel;
    const auto source = [&](const Term& term) { return term.weight * imgdata.at(x + term.dx, y + term.dy); };
    double filtsum = source(k.terms[0]);
    for (std::size_t t = 1; t < k.termCount; ++t)
        filtsum += source(k.terms[t]);
    return toInt32(filtsum / k.divisor);
}

// The same sum for cell x of the row `here`, from it and the rows above and below, with the
// terms of registry row `row` unrolled at compile time: the form a whole row vectorises in.
using CellFormula = double (*)(const double* above, const double* here, const double* below, int x);

template <std::size_t row, std::size_t... later>
double unrolledSum(const double* const (&rows)[3], int x, std::index_sequence<later...>)
{
    constexpr Kernel k = filterRegistry[row].kernel;
    double filtsum = k.terms[0].weight * rows[k.terms[0].dy + 1][x + k.terms[0].dx];
    ((filtsum += k.terms[later + 1].weight * rows[k.terms[later + 1].dy + 1][x + k.terms[later + 1].dx]), ...);
    return filtsum / k.divisor;
}

template <std::size_t row>
double unrolledCell(const double* above, const double* here, const double* below, int x)
{
    const double* const rows[3] = {above, here, below};
    return unrolledSum<row>(rows, x, std::make_index_sequence<filterRegistry[row].kernel.termCount - 1>{});
}

// Interior row ypos (firstFilterRow..lastFilterRow) of the filter a mode names, every cell
// as filterCell gives it, computed a whole row at a time so the arithmetic runs vectorised.
// False for None.
bool filterRow(FilterMode mode, const ImageGrid& imgdata, FilterGrid& filtdata, int ypos);

// Rounds `count` values halves to even into int32 exactly as toInt32 does each one.
void toInt32Run(const double* values, std::size_t count, std::int32_t* out);

}  // namespace crescent
