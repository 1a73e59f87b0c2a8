// Any bytes as a FITS file on disk, opened as the viewer opens a frame: held in memory, and
// with a hold limit so small that every window is read again from the file. The held frame
// is taken through every pan and bin step up to the top factor and back; at each the grid is
// filled and the pointer text made at the window's corners and centre. At each binning's
// first window and the first pan, every cell the held frame averages (as the converter
// does) must be the cell the re-read frame gives. Reads stopped part way end cleanly.

#include "fits/frame.h"
#include "fits/frameview.h"
#include "fits/gridvalues.h"
#include "fits/pointertext.h"
#include "fits/skycoordinates.h"

#include "core/imagegrid.h"
#include "fuzz/fuzzcheck.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

using namespace crescent;
using namespace crescent::fits;

namespace {

// Larger frames are as good as refused: they would only make each run slower.
constexpr long long mostPixels = 1LL << 18;
// Small enough that no frame but a few pixels is held.
constexpr long long reReadHold = 16;

const std::string& scratchPath()
{
    static const std::string path = "/tmp/fuzz_frame_" + std::to_string(::getpid()) + ".fits";
    return path;
}

bool writeInput(const std::uint8_t* data, size_t size)
{
    std::FILE* file = std::fopen(scratchPath().c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

bool sameCell(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// Each step's window through the held frame; the re-read frame, which opens and checks the
// file again each time, at the binnings' first windows and the first pan.
void visit(const Frame& held, const Frame* reRead, const FrameView& view, const SkyCoordinates& sky, ImageGrid& grid)
{
    const Window& window = view.window();
    const std::vector<double> heldCells = held.cells(window);
    require(heldCells.size() == size_t(window.columns * window.rows), "held cells", double(heldCells.size()));
    if (reRead) {
        const std::vector<double> reReadCells = reRead->cells(window);
        require(reReadCells.size() == heldCells.size(), "re-read cells", double(reReadCells.size()));
        for (long long row = 0; row < window.rows; ++row) {
            for (long long column = 0; column < window.columns; ++column) {
                const double mean = held.cellValue(window, column, row, heldCells);
                const double cell = reReadCells[size_t(row * window.columns + column)];
                require(sameCell(mean, cell), "a held cell differs from its re-read", mean - cell);
                require(sameCell(reRead->cellValue(window, column, row, reReadCells), cell), "re-read cellValue", cell);
            }
        }
    }
    const ImageExtent extent = fillGrid(grid, heldCells, window, held.values());
    require(extent.columns == window.columns && extent.rows == window.rows, "grid extent", extent.columns);
    for (const auto& [x, y] : {std::pair{0LL, 0LL}, {window.columns - 1, window.rows - 1},
             {window.columns / 2, window.rows / 2}, {window.columns, 0LL}}) {
        const std::optional<FramePoint> point = view.pointAt(int(x), int(y));
        if (point)
            pointerText(*point, held.cellValue(window, point->column, point->row, heldCells), sky);
    }
}

// Every pan from each binning on the way out, then the way back in.
void walk(const Frame& held, const Frame& reRead, const SkyCoordinates& sky)
{
    FrameView view(held.width(), held.height());
    ImageGrid grid;
    visit(held, &reRead, view, sky, grid);
    const Frame* firstPan = &reRead;
    const auto panAround = [&] {
        for (const auto& [columns, rows] : {std::pair{93LL, 0LL}, {0LL, 60LL}, {-375LL, 0LL}, {0LL, -242LL},
                 {1LL << 40, 1LL << 40}, {-(1LL << 40), 0LL}}) {
            if (view.pan(columns, rows)) {
                visit(held, firstPan, view, sky, grid);
                firstPan = nullptr;
            }
        }
        if (view.centre())
            visit(held, nullptr, view, sky, grid);
    };
    panAround();
    while (view.binOut()) {
        visit(held, &reRead, view, sky, grid);
        panAround();
    }
    require(view.bin() == view.mostBin(), "binned out short of the top factor", double(view.bin()));
    while (view.binIn())
        visit(held, nullptr, view, sky, grid);
    require(view.bin() == 1, "binned in short of 1", double(view.bin()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    if (!writeInput(data, size))
        return 0;
    std::unique_ptr<Frame> held, reRead;
    try {
        held = std::make_unique<Frame>(scratchPath());
        if (held->width() > mostPixels / held->height())
            return 0;
        reRead = std::make_unique<Frame>(scratchPath(), reReadHold);
        require(held->headerCards() == reRead->headerCards(), "two headers", held->headerCards());
        require(held->width() == reRead->width() && held->height() == reRead->height(), "two sizes", 0.0);
        // A frame not held of 8- or 16-bit counts takes its type's span, read from no pixel.
        const ValueSpan& span = held->values();
        const ValueSpan& reReadSpan = reRead->values();
        require(!span.counts || reReadSpan.counts, "counts held, not re-read", span.max);
        require(reReadSpan.counts || (span.min == reReadSpan.min && span.max == reReadSpan.max && !span.counts),
                "two value spans", span.max);
        const SkyCoordinates sky(held->headerCards());
        walk(*held, *reRead, sky);
        // Reads stopped part way, as a newer load or step stops them off the window's thread.
        int parts = 0;
        const auto stopSoon = [&parts](double done) {
            require(done >= 0 && done <= 1, "a read's part done", done);
            return ++parts % 3 != 0;
        };
        const std::unique_ptr<Frame> stopped = Frame::header(scratchPath(), size % 2 ? reReadHold : Frame::mostHeldPixels);
        stopped->readPixels(stopSoon);
        FrameView top(reRead->width(), reRead->height());
        while (top.binOut()) {
        }
        require(reRead->cells(top.window(), stopSoon).size() == size_t(top.window().columns * top.window().rows),
                "stopped cells", double(top.bin()));
    } catch (const InputError&) {
        // Refused, with a reason: what a bad file must give.
    }
    return 0;
}
