#pragma once
// The state more than one subsystem shares, with its start-up values. What only one
// subsystem uses (the filter and click-set modes, the random source, the view last drawn)
// is kept by that subsystem's handlers instead.

#include "core/colourtable.h"
#include "core/imageextent.h"
#include "core/imagegrid.h"
#include "core/levelrule.h"
#include "core/valueunits.h"
#include "display/view.h"

namespace crescent {

struct WindowState {
    ImageGrid imgdata;    // the image
    ImageExtent extent;   // the cells of imgdata the last load filled
    ValueUnits units;     // what imgdata's values stand for: a FITS frame's own values
    FilterGrid filtdata;  // output of the last filter pass
    ColourTable colortab{};
    DisplayRange range;   // darkval..brightval and the boosts
    ZoomView zoom;        // zoomfac, the centre and the area's start-up size
    double frac = 0;      // where the value under the pointer lies in the range
};

}  // namespace crescent
