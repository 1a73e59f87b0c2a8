#pragma once
// Progress marks in a strip: a full-height line at a column of the strip's scale. Passes
// mark far more columns than the strip has pixels, so a mark that would land on the pixel
// column the previous one covered is skipped: the strip looks exactly the same.

#include "ui/picturesurface.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

class ProgressMarks {
public:
    explicit ProgressMarks(PictureSurface& strip) : strip_(strip) {}

    void mark(double column) { markAt(column, pixelOf(column)); }

    // Whole columns from 0 up, as the loader marks them: their pixel columns are worked
    // out once per strip, as far as they are asked for. False once the mark lies right of
    // the strip, where every later column lies too.
    bool markWhole(std::int64_t column)
    {
        if (column < 0 || column >= wholeColumns) {
            mark(static_cast<double>(column));
            return column < 0 || (column - strip_.scaleLeft()) * factor_ < strip_.insideSize().width();
        }
        while (wholePixels_.size() <= static_cast<std::size_t>(column))
            wholePixels_.push_back(pixelOf(static_cast<double>(wholePixels_.size())));
        const int pixel = wholePixels_[static_cast<std::size_t>(column)];
        markAt(static_cast<double>(column), pixel);
        return pixel == INT_MIN || pixel < strip_.insideSize().width();
    }

    void clear()
    {
        strip_.cls();
        lastPixel_ = INT_MIN;
    }

private:
    static constexpr int wholeColumns = 1024;

    // The pixel column the surface's own arithmetic puts the line on; INT_MIN where a
    // mark cannot be compared with the one before.
    int pixelOf(double column) const
    {
        const double px = (column - strip_.scaleLeft()) * factor_;
        return strip_.drawWidth() == 1 && std::abs(px) < 1e9 ? static_cast<int>(std::floor(px)) : INT_MIN;
    }
    void markAt(double column, int pixel)
    {
        if (pixel != INT_MIN && pixel == lastPixel_)
            return;
        strip_.line(column, 0, column, 5);
        lastPixel_ = pixel;
    }

    PictureSurface& strip_;
    const double factor_ = strip_.scaleWidth() != 0 ? strip_.insideSize().width() / strip_.scaleWidth() : 0;
    int lastPixel_ = INT_MIN;
    std::vector<int> wholePixels_;
};
