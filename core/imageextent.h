#pragma once
// Which cells of the grid the last load filled with image data: the top-left block of
// `columns` x `rows` cells. What lies outside it is left from earlier loads or zero, and
// statistics of the image (the auto range) look only inside.

#include "core/imagegrid.h"

namespace crescent {

struct ImageExtent {
    int columns = 0;  // 0 .. gridWidth
    int rows = 0;     // 0 .. gridHeight
    bool empty() const { return columns <= 0 || rows <= 0; }
};

}  // namespace crescent
