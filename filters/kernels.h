#pragma once
// The four 3 x 3 filters. Each computes interior cells of filtdata from imgdata, one row
// per call, and reports every cell right after storing it so the caller can draw it.
// imgdata is only read, and the outermost rows and columns of filtdata are never written.

#include "core/numbers.h"
#include "core/imagegrid.h"

#include <memory>
#include <type_traits>

namespace crescent {

// The filter chosen by the check boxes.
enum class FilterMode { None, Average, Blur, Crispen, Sharpen };

constexpr int firstFilterRow = 1;
constexpr int lastFilterRow = lastRow - 1;
constexpr int firstFilterColumn = 1;
constexpr int lastFilterColumn = lastColumn - 1;

// A non-owning reference to a callable taking (x, y); cheap enough to call per cell.
class CellStored {
public:
    // The callable must outlive the call that receives this reference.
    template <typename F>
        requires std::is_invocable_v<F&, int, int> && (!std::is_same_v<std::remove_cvref_t<F>, CellStored>)
    CellStored(F&& callback)
        : context_(const_cast<void*>(static_cast<const void*>(std::addressof(callback))))
        , call_([](void* context, int x, int y) { (*static_cast<std::remove_reference_t<F>*>(context))(x, y); })
    {
    }

    void operator()(int x, int y) const { call_(context_, x, y); }

private:
    void* context_;
    void (*call_)(void*, int, int);
};

// One interior row ypos (1..240) of each filter. Sums are formed in double in a fixed
// term order, scaled (average / 9, blur / 5, the others unscaled), then rounded halves
// to even into int32, saturating, so absurd source values cannot overflow.
void averagefilt(const ImageGrid& imgdata, FilterGrid& filtdata, int ypos, CellStored cellStored);
void blurfilt(const ImageGrid& imgdata, FilterGrid& filtdata, int ypos, CellStored cellStored);
void crispenfilt(const ImageGrid& imgdata, FilterGrid& filtdata, int ypos, CellStored cellStored);
void sharpenfilt(const ImageGrid& imgdata, FilterGrid& filtdata, int ypos, CellStored cellStored);

using RowFilter = void (*)(const ImageGrid&, FilterGrid&, int, CellStored);

// The cells of each filter, from the rows above, at and below the cell.
struct AverageCell {
    double operator()(const double* a, const double* h, const double* b, int x) const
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
};

struct BlurCell {
    double operator()(const double* a, const double* h, const double* b, int x) const
    {
        double filtsum = a[x];
        filtsum += h[x - 1];
        filtsum += h[x];
        filtsum += h[x + 1];
        filtsum += b[x];
        return filtsum / 5;
    }
};

struct CrispenCell {
    double operator()(const double* a, const double* h, const double* b, int x) const
    {
        double filtsum = -a[x];
        filtsum -= h[x - 1];
        filtsum += 5 * h[x];
        filtsum -= h[x + 1];
        filtsum -= b[x];
        return filtsum;
    }
};

struct SharpenCell {
    double operator()(const double* a, const double* h, const double* b, int x) const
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
};

// Row ypos of one filter, reporting each cell to `cellStored` right after storing it.
// A template so a caller's report can be inlined into the loop.
template <typename Cell, typename Report>
void filterRow(const ImageGrid& imgdata, FilterGrid& filtdata, int ypos, Cell cell, Report&& cellStored)
{
    const double* above = imgdata.row(ypos - 1);
    const double* here = imgdata.row(ypos);
    const double* below = imgdata.row(ypos + 1);
    std::int32_t* out = filtdata.row(ypos);
    for (int xpos = firstFilterColumn; xpos <= lastFilterColumn; ++xpos) {
        out[xpos] = toInt32(cell(above, here, below, xpos));
        cellStored(xpos, ypos);
    }
}

// Row ypos of the filter a filter mode names, as rowFilterFor's; false for any other mode.
template <typename Report>
bool filterRowOfMode(FilterMode filtmode, const ImageGrid& imgdata, FilterGrid& filtdata, int ypos, Report&& cellStored)
{
    switch (filtmode) {
    case FilterMode::Average: filterRow(imgdata, filtdata, ypos, AverageCell{}, cellStored); return true;
    case FilterMode::Blur: filterRow(imgdata, filtdata, ypos, BlurCell{}, cellStored); return true;
    case FilterMode::Crispen: filterRow(imgdata, filtdata, ypos, CrispenCell{}, cellStored); return true;
    case FilterMode::Sharpen: filterRow(imgdata, filtdata, ypos, SharpenCell{}, cellStored); return true;
    case FilterMode::None: break;
    }
    return false;
}

// The filter a filter mode names; nullptr for none.
RowFilter rowFilterFor(FilterMode filtmode);

}  // namespace crescent
