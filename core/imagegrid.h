#pragma once
// The fixed image grid: 375 columns by 242 rows, indexed (x, y) with x left to right and
// y top to bottom.

#include <array>
#include <cstddef>
#include <cstdint>

namespace crescent {

constexpr int gridWidth = 375;
constexpr int gridHeight = 242;
constexpr int lastColumn = gridWidth - 1;
constexpr int lastRow = gridHeight - 1;

template <typename T>
class Grid {
public:
    T& at(int x, int y) { return cells_[static_cast<std::size_t>(y) * gridWidth + static_cast<std::size_t>(x)]; }
    T at(int x, int y) const { return cells_[static_cast<std::size_t>(y) * gridWidth + static_cast<std::size_t>(x)]; }
    T* row(int y) { return cells_.data() + static_cast<std::size_t>(y) * gridWidth; }
    const T* row(int y) const { return cells_.data() + static_cast<std::size_t>(y) * gridWidth; }
    void fill(T value) { cells_.fill(value); }
    bool operator==(const Grid&) const = default;

    static bool contains(int x, int y) { return x >= 0 && x <= lastColumn && y >= 0 && y <= lastRow; }

private:
    std::array<T, static_cast<std::size_t>(gridWidth) * gridHeight> cells_{};
};

using ImageGrid = Grid<double>;         // imgdata: any number the file holds
using FilterGrid = Grid<std::int32_t>;  // filtdata: the last filter's output

}  // namespace crescent
