/*
 * Turns a grid's finite values into a dark and a bright end by way of a line fitted to their
 * sorted sample. zscaleRange takes the sample, sorts it, then alternates fitted and reject, which
 * share one vector of flags, one per sorted place. The last line fitted, made steeper by the
 * contrast and laid through the median, gives the ends, held within the sample's extremes.
 */
#include "range/zscale.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace crescent {

namespace {

constexpr std::size_t sampleCount = 1000;
constexpr double contrast = 0.25;
constexpr double rejectionSigmas = 2.5;
constexpr double mostRejected = 0.5;  // of the sample
constexpr std::size_t fewestLeft = 5;
constexpr int mostIterations = 5;

// Every stride-th finite value in the grid's order, the stride the whole number of times
// the finite values outnumber the samples (at least 1), at most sampleCount of them.
std::vector<double> sampled(const ImageGrid& imgdata, int columns, int rows)
{
    std::size_t finite = 0;
    for (int y = 0; y < rows; ++y)
        finite += static_cast<std::size_t>(
            std::count_if(imgdata.row(y), imgdata.row(y) + columns, [](double v) { return std::isfinite(v); }));
    // The finite values must be counted before the stride is known, hence two passes over the
    // grid. With 2500 of them the stride is 2 and the sample is full at the 1999th; with 800 it is
    // 1 and all are taken.
    const std::size_t stride = std::max<std::size_t>(1, finite / sampleCount);
    std::vector<double> samples;
    samples.reserve(std::min(finite, sampleCount));
    std::size_t skip = 0;  // finite values before the next sample
    for (int y = 0; y < rows && samples.size() < sampleCount; ++y) {
        const double* row = imgdata.row(y);
        for (int x = 0; x < columns && samples.size() < sampleCount; ++x) {
            if (!std::isfinite(row[x]))
                continue;
            if (skip == 0) {
                samples.push_back(row[x]);
                skip = stride;
            }
            --skip;
        }
    }
    return samples;
}

struct Line {
    double slope = 0;
    double intercept = 0;
};

// Least squares over the samples still kept, x being each one's place in the sorted sample.
Line fitted(const std::vector<double>& samples, const std::vector<bool>& rejected)
{
    double count = 0;
    double sumX = 0;
    double sumY = 0;
    for (std::size_t i = 0; i < samples.size(); ++i)
        if (!rejected[i]) {
            count += 1;
            sumX += static_cast<double>(i);
            sumY += samples[i];
        }
    // The divisions need at least two kept places, so that count and sumXX are above zero; the
    // loop in zscaleRange fits with five or more.
    const double meanX = sumX / count;
    const double meanY = sumY / count;
    double sumXX = 0;
    double sumXY = 0;
    for (std::size_t i = 0; i < samples.size(); ++i)
        if (!rejected[i]) {
            const double dx = static_cast<double>(i) - meanX;
            sumXX += dx * dx;
            sumXY += dx * (samples[i] - meanY);
        }
    const double slope = sumXY / sumXX;
    return {slope, meanY - slope * meanX};
}

// Rejects the kept samples further than rejectionSigmas standard deviations from the line,
// then widens every rejected place to its `grow` neighbours (the earlier half-window to
// the left, as numpy's convolve "same" centres an even kernel). Returns how many are kept.
std::size_t reject(const std::vector<double>& samples, const Line& line, std::size_t grow, std::vector<bool>& rejected)
{
    const std::size_t count = samples.size();
    std::vector<double> residual(count);
    double kept = 0;
    double sum = 0;
    for (std::size_t i = 0; i < count; ++i) {
        residual[i] = samples[i] - (line.slope * static_cast<double>(i) + line.intercept);
        if (!rejected[i]) {
            kept += 1;
            sum += residual[i];
        }
    }
    const double mean = sum / kept;
    double squares = 0;
    for (std::size_t i = 0; i < count; ++i)
        if (!rejected[i])
            squares += (residual[i] - mean) * (residual[i] - mean);
    const double threshold = rejectionSigmas * std::sqrt(squares / kept);

    // The widening reads this copy while it writes rejected, so a place rejected as a neighbour
    // does not spread further within the same call. Starting from the earlier flags keeps the old
    // rejections, which widen again in each round. With grow 10, a stray at place 500 takes out
    // 496 to 505.
    std::vector<bool> stray = rejected;
    for (std::size_t i = 0; i < count; ++i)
        if (residual[i] < -threshold || residual[i] > threshold)
            stray[i] = true;
    const std::size_t before = grow / 2;
    const std::size_t after = (grow - 1) / 2;
    std::size_t left = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t from = i >= before ? i - before : 0;
        const std::size_t to = std::min(count - 1, i + after);
        bool near = false;
        for (std::size_t j = from; j <= to && !near; ++j)
            near = stray[j];
        rejected[i] = near;
        left += near ? 0 : 1;
    }
    return left;
}

double median(const std::vector<double>& sorted)
{
    const std::size_t middle = sorted.size() / 2;
    return sorted.size() % 2 == 1 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

}  // namespace

std::optional<RangeEnds> zscaleRange(const ImageGrid& imgdata, const ImageExtent& extent)
{
    std::vector<double> samples =
        sampled(imgdata, std::clamp(extent.columns, 0, gridWidth), std::clamp(extent.rows, 0, gridHeight));
    if (samples.empty())
        return std::nullopt;
    std::sort(samples.begin(), samples.end());
    const std::size_t count = samples.size();
    double low = samples.front();
    double high = samples.back();

    // A sample of 1000 must keep 500, one of 7 must keep 5. One of 4 falls short from the start,
    // so no line is fitted and its extremes stand.
    const auto fewest = std::max(fewestLeft, static_cast<std::size_t>(static_cast<double>(count) * mostRejected));
    const std::size_t grow = std::max<std::size_t>(1, count / 100);
    std::vector<bool> rejected(count, false);
    std::size_t left = count;
    // One more than the sample holds, so the first round passes the test that left has shrunk;
    // later, a round that rejects nothing new ends the loop.
    std::size_t leftBefore = count + 1;
    Line line;
    for (int iteration = 0; iteration < mostIterations && left < leftBefore && left >= fewest; ++iteration) {
        line = fitted(samples, rejected);
        leftBefore = left;
        left = reject(samples, line, grow, rejected);
    }

    if (left >= fewest) {
        const double slope = line.slope / contrast;
        // Whole-number division: 1000 samples give 499. A fitted slope of 0.1 a place becomes 0.4,
        // and a median of 100 then gives 100 - 498 x 0.4 = -99.2 and 100 + 501 x 0.4 = 300.4,
        // before the sample's extremes limit them.
        const double centre = static_cast<double>((count - 1) / 2);
        const double middle = median(samples);
        low = std::max(low, middle - (centre - 1) * slope);
        high = std::min(high, middle + (static_cast<double>(count) - centre) * slope);
    }
    return keptApart(low, high);
}

}  // namespace crescent
