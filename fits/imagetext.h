#pragma once
// Cells as Crescent's image text: the top row first, tab-separated fields, CR LF after
// every row, each value in text the loader reads back to the same number.

#include <optional>
#include <string>
#include <vector>

namespace crescent::fits {

// The values --scale maps onto whole counts 0..65535.
struct ScaleRange {
    double min = 0;
    double max = 0;
};

// Whole numbers in plain digits, others in the shortest text that reads back to the same
// double; infinities as the largest finite double of their sign, which the loader holds
// any larger number at. Not for NaN.
std::string fieldText(double value);

// Where `value` lies in min..max (min below max) as a whole count 0..65535, halves to even,
// clamped outside the span, which may be wider than the largest double.
double countIn(double value, double min, double max);

struct ImageText {
    std::string text;
    long long blanks = 0;      // blank cells, written as 0
    long long infinities = 0;  // infinite cells, written as the largest finite double
    long long below = 0;       // without a scale range: cells below 0 and above 65535,
    long long above = 0;       // which Crescent does not show as counts
};

// `cells` hold `rows` rows of `columns`, bottom row first, NaN where blank. With a scale
// range the values go through it onto whole counts 0..65535 (clamped).
ImageText imageText(const std::vector<double>& cells, long long columns, long long rows,
    std::optional<ScaleRange> scale);

}  // namespace crescent::fits
