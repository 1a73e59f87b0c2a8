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

namespace {

std::string messageValue(double value, const ValueUnits& units)
{
    // Whole counts are read as whole numbers, as a text image's are.
    return units.identity() ? std::to_string(intFloor(value)) : units.gridText(value);
}

}  // namespace

std::string brightMessageLine(double brightval, const ValueUnits& units)
{
    return "All pixels with value " + messageValue(brightval, units) + " or more are as bright as can be.";
}

std::string darkMessageLine(double darkval, const ValueUnits& units)
{
    return "All pixels with value " + messageValue(darkval, units) + " or less are as dark as can be.";
}

}  // namespace crescent
