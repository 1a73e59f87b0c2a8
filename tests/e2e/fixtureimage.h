#pragma once
// The image the road is walked with: a faint sky gradient, an elliptical galaxy and a few
// stars, 375 x 242 whole CCD counts. Every level band shows up, so a wrong colour anywhere
// in a table is seen.

#include "core/imagegrid.h"

#include <QString>

#include <array>
#include <vector>

namespace fixture {

constexpr int width = crescent::gridWidth;
constexpr int height = crescent::gridHeight;

class Image {
public:
    Image();
    int at(int x, int y) const { return values_[static_cast<std::size_t>(y) * width + x]; }
    // Writes the tab-separated text image (rows end in CR LF); false when it cannot.
    bool write(const QString& path) const;

private:
    std::vector<int> values_;
};

}  // namespace fixture
