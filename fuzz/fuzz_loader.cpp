// The image loader fed any bytes in any block split, over a grid already holding an image:
// every stored value is finite, cells the file does not reach keep their value, the crop
// flag, the progress reports and the filled block agree with the rows and fields read,
// reading stops only once nothing can change, and the grid is the one a plain
// character-by-character reading of the same bytes gives, its numbers read by the plain
// reference grammar rather than parsenum, so a fault both share shows too.
// CRESCENT_LOADER_PATH picks the loader's path to fuzz (fuzz/run.sh runs each).

#include "../tests/support/referenceloader.h"
#include "image/imageloader.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

using namespace crescent;

namespace {

void require(bool holds, const char* what, std::int64_t x = -1, std::int64_t y = -1)
{
    if (holds)
        return;
    std::fprintf(stderr, "%s (x %lld, y %lld)\n", what, static_cast<long long>(x), static_cast<long long>(y));
    std::abort();
}

bool sameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

// The image loaded before: a different finite value in every cell.
const ImageGrid& earlierImage()
{
    static const auto grid = [] {
        auto filled = std::make_unique<ImageGrid>();
        for (int y = 0; y < gridHeight; ++y)
            for (int x = 0; x < gridWidth; ++x)
                filled->at(x, y) = 0.5 + x + 1000.0 * y;
        return filled;
    }();
    return *grid;
}

using reference::Position;

class RecordedProgress : public ImageLoader::Progress {
public:
    void reached(std::int64_t xpos, std::int64_t ypos) override { reports.push_back({xpos, ypos}); }
    std::vector<Position> reports;
};

// The block sizes come from the input's last byte, so every seed is a plain image file:
// one block, single characters, a fixed size, or a run of sizes 0..31.
std::vector<std::size_t> blockSizes(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::size_t> sizes;
    const unsigned choice = size > 0 ? data[size - 1] : 0;
    std::uint32_t random = choice * 2654435761u + 1;
    for (std::size_t total = 0; total < size;) {
        std::size_t next = size;
        switch (choice % 4) {
        case 1: next = 1; break;
        case 2: next = choice / 4 + 1; break;
        case 3:
            random = random * 1664525u + 1013904223u;
            next = random >> 27;
            break;
        default: break;
        }
        next = std::min(next, size - total);
        sizes.push_back(next);
        total += next;
    }
    return sizes;
}

// Every cell, against the reading and the earlier image, and the block the stored cells lie
// in. Left out of the coverage hooks: the fuzzer learns nothing from these comparisons and
// they would slow it tenfold.
[[clang::no_sanitize("coverage")]] void checkGrid(const ImageGrid& grid, const reference::Loading& plainReading,
                                                  ImageExtent filled)
{
    const ImageGrid& earlier = earlierImage();
    int columns = 0, rows = 0;
    for (int y = 0; y < gridHeight; ++y)
        for (int x = 0; x < gridWidth; ++x) {
            const double value = grid.at(x, y);
            require(std::isfinite(value), "a stored value is not finite", x, y);
            if (plainReading.written[std::size_t(y) * gridWidth + std::size_t(x)]) {
                columns = std::max(columns, x + 1);
                rows = std::max(rows, y + 1);
            } else {
                require(sameBits(value, earlier.at(x, y)), "a cell the file does not reach changed", x, y);
            }
            require(sameBits(value, plainReading.grid.at(x, y)), "differs from the character-by-character reading", x, y);
        }
    require(filled.columns == columns && filled.rows == rows, "the filled block differs from the cells stored");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (const char* asked = std::getenv("CRESCENT_LOADER_PATH"); asked != nullptr && *asked != '\0') {
        const auto path = ImageLoader::pathNamed(asked);
        require(path.has_value(), "CRESCENT_LOADER_PATH names no loader path");
        ImageLoader::limitPath(*path);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    static auto grid = std::make_unique<ImageGrid>();
    *grid = earlierImage();
    RecordedProgress progress;
    ImageLoader loader(*grid, progress);
    reference::Loading plainReading(earlierImage());

    // The blocks are fed on after the loader is done: it must take none of them, and what it
    // left must change neither the reading's grid nor its crop flag. Until then the progress
    // is where the reading of the same bytes stands.
    std::size_t offset = 0;
    bool done = false;
    for (const std::size_t length : blockSizes(data, size)) {
        const std::string_view block = bytes.substr(offset, length);
        const std::size_t taken = loader.read(block);
        require(taken == length || loader.done(), "a block left part-read while not done");
        require(!done || taken == 0, "read on after it was done");
        plainReading.read(block.substr(0, taken));
        offset += length;
        const Position reported = progress.reports.back();
        require(done || (reported.xpos == std::min<std::int64_t>(plainReading.at.xpos, gridWidth) &&
                         reported.ypos == plainReading.at.ypos),
                "progress differs from the fields and rows read", reported.xpos, reported.ypos);
        if (loader.done() && !done) {
            require(plainReading.cropped && plainReading.at.ypos > lastRow, "done before the crop was settled");
            done = true;
        }
        plainReading.read(block.substr(taken));
    }

    require(loader.cropped() == plainReading.cropped, "crop flag differs from the fields seen");
    if (loader.cropped())
        require(plainReading.mostFields > gridWidth || plainReading.rowsReached > gridHeight, "cropped within the grid");
    checkGrid(*grid, plainReading, loader.filled());
    return 0;
}
