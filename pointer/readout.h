#pragma once
// The pixel readout: which grid cell lies under the pointer, and the two lines of the
// range message.

#include "core/valueunits.h"

#include <optional>
#include <string>

namespace crescent {

struct Cell {
    int x = 0;
    int y = 0;
};

// The cell under a pointer at (x, y) in image columns and rows: the position rounded
// halves to even, when 0 <= x <= 374 and 0 <= y <= 241 (edges included). Nothing outside.
std::optional<Cell> cellUnder(double x, double y);

// "All pixels with value N or more are as bright as can be." with N = Int(brightval), or
// for a FITS frame mapped onto the grid the value in its own units.
std::string brightMessageLine(double brightval, const ValueUnits& units = {});
// "All pixels with value N or less are as dark as can be." with N = Int(darkval), or the same.
std::string darkMessageLine(double darkval, const ValueUnits& units = {});

}  // namespace crescent
