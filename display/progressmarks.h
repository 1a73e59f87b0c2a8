#pragma once
// Progress marks in a strip: a full-height line at a column of the strip's scale. Passes
// mark far more columns than the strip has pixels, so a mark that would land on the pixel
// column the previous one covered is skipped: the strip looks exactly the same.

#include "ui/picturesurface.h"

#include <climits>
#include <cmath>

class ProgressMarks {
public:
    explicit ProgressMarks(PictureSurface& strip) : strip_(strip) {}

    void mark(double column)
    {
        // The same arithmetic the surface uses to place the line.
        const double px = (column - strip_.scaleLeft()) * factor_;
        const bool comparable = strip_.drawWidth() == 1 && std::abs(px) < 1e9;
        const int pixel = comparable ? static_cast<int>(std::floor(px)) : INT_MIN;
        if (comparable && pixel == lastPixel_)
            return;
        strip_.line(column, 0, column, 5);
        lastPixel_ = pixel;
    }

    void clear()
    {
        strip_.cls();
        lastPixel_ = INT_MIN;
    }

private:
    PictureSurface& strip_;
    const double factor_ = strip_.scaleWidth() != 0 ? strip_.insideSize().width() / strip_.scaleWidth() : 0;
    int lastPixel_ = INT_MIN;
};
