#include "pointer/readout.h"

#include "core/numbers.h"
#include "core/imagegrid.h"

namespace crescent {

std::optional<Cell> cellUnder(double x, double y)
{
    // Written so that NaN falls outside.
    if (!(x >= 0 && x <= lastColumn && y >= 0 && y <= lastRow))
        return std::nullopt;
    return Cell{toInt32(x), toInt32(y)};
}

std::string brightMessageLine(double brightval)
{
    return "All pixels with value " + std::to_string(intFloor(brightval)) + " or more are as bright as can be.";
}

std::string darkMessageLine(double darkval)
{
    return "All pixels with value " + std::to_string(intFloor(darkval)) + " or less are as dark as can be.";
}

}  // namespace crescent
