#pragma once
// The four 3 x 3 filters. Each computes interior cells of filtdata from imgdata, one row
// per call, and reports every cell right after storing it so the caller can draw it.
// imgdata is only read, and the outermost rows and columns of filtdata are never written.

#include "image/imagegrid.h"

#include <memory>
#include <type_traits>

namespace crescent {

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

// The filter a filter mode names (1 average, 2 blur, 3 crispen, 4 sharpen); nullptr
// for any other mode.
RowFilter rowFilterFor(int filtmode);

}  // namespace crescent
