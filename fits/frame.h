#pragma once
// A frame as the viewer shows it: one plane of an image HDU, by default the first plane of
// the HDU crescent-fits2dat reads, BSCALE / BZERO applied, blank pixels NaN. Held in memory while it is small enough to pan
// over at once; a larger one is read again from its file for every window, and opening it
// reads its header alone (and, unless its pixel type decides its span, one pass for that).

#include "fits/framechoice.h"
#include "fits/window.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace crescent::fits {

// What the frame's pixels are like, learnt when it is opened.
struct ValueSpan {
    double min = 0;      // of the finite pixels; both 0 when there are none
    double max = 0;
    bool counts = true;  // every pixel blank or a whole number 0..65535
};

// The frame's file is no longer the one opened: its size, modification time or header differ.
class FileChanged : public InputError {
public:
    using InputError::InputError;
};

class Frame {
public:
    // Frames up to this many pixels stay in memory (64 MB for a 16-bit frame, 256 MB at most);
    // 4096 x 4096 is well inside.
    static constexpr long long mostHeldPixels = 1LL << 25;

    // Opens the file and reads its header and its pixels. Throws InputError saying why the
    // file gives no frame.
    explicit Frame(const std::string& path, long long heldPixels = mostHeldPixels);
    // Opens the file and reads its header alone; readPixels reads what else opening needs.
    static std::unique_ptr<Frame> header(const std::string& path, long long heldPixels = mostHeldPixels);
    // The same for the HDU and plane chosen; throws InputError, in crescent-fits2dat's words,
    // for an HDU or plane the file does not have.
    static std::unique_ptr<Frame> header(const std::string& path, const FrameChoice& choice,
                                         long long heldPixels = mostHeldPixels);
    // The next (`step` 1) or previous (-1) HDU of the file holding an image, opened from its
    // header at its first plane; nothing when there is none that way.
    std::unique_ptr<Frame> neighbourHdu(int step) const;
    // Another plane of the same HDU, opened from its header.
    std::unique_ptr<Frame> otherPlane(long long plane) const;

    // The pixels readPixels reads: all of a frame to be held or whose value span its pixel
    // type leaves open (a frame not held of 8- or 16-bit counts needs none).
    long long pixelsToRead() const;
    // Reads them, telling `watch` how far it is; where `watch` says stop, the frame is half
    // read and of no use. Throws InputError, FileChanged when the file is another by now.
    void readPixels(const ReadWatch& watch = {});

    long long width() const { return width_; }
    long long height() const { return height_; }
    bool held() const { return shorts_ || floats_ || doubles_; }
    // A frame not held of 8- or 16-bit counts has its type's span, not its pixels'.
    const ValueSpan& values() const { return values_; }

    // A held frame's pixels as they are kept, bottom row first: one of the three, or none for
    // a frame not held, which `cells` reads from its file instead.
    struct HeldPixels {
        const std::int16_t* shorts = nullptr;  // stored values, each less `offset` (BZERO)
        const float* floats = nullptr;
        const double* doubles = nullptr;
        double offset = 0;
        bool blanks = true;  // whether any pixel may be blank
    };
    HeldPixels heldPixels() const
    {
        return {shorts_.get(), floats_.get(), doubles_.get(), offset_, anyBlank_ || !held()};
    }
    const std::string& headerCards() const { return headerCards_; }
    const std::string& path() const { return path_; }
    int hdu() const { return hdu_; }              // 0 is the primary HDU
    long long plane() const { return plane_; }    // 1-based
    long long planes() const { return planes_; }  // every axis past the second counted together

    // The window's cells as readWindow gives them: bottom row first, each the mean of its
    // block's pixels that are not blank, NaN when all are. Throws InputError when a frame
    // not held can no longer be read, FileChanged (saying what changed) when its file is no
    // longer the one opened. A held frame sums in the order that is quickest, so a
    // mean of fractions may differ from crescent-fits2dat's in its last bit.
    // A frame not held is read a pixel row at a time, told to `watch`.
    std::vector<double> cells(const Window& window, const ReadWatch& watch = {}) const;

    // One cell of the window exactly as crescent-fits2dat averages it, for a held frame;
    // for another, the cell of `cells`.
    double cellValue(const Window& window, long long column, long long row, const std::vector<double>& cells) const;

private:
    struct HeaderOnly {};
    Frame(const std::string& path, const FrameChoice& choice, long long heldPixels, HeaderOnly);
    FitsImage sameFile() const;  // the file opened again, or FileChanged
    std::optional<std::vector<double>> storedCells(FitsImage& image, const Window& window,
                                                   const ReadWatch& watch) const;
    void read(FitsImage& image, const ReadWatch& watch);
    bool readStored(FitsImage& image, const ReadWatch& watch);  // false for a tile-compressed frame
    void readInStrips(FitsImage& image, const ReadWatch& watch);
    bool readRows(long long first, const std::function<void()>& read);
    // Returns the span of the finite pixels among `pixels`, low > high when there are none.
    std::pair<double, double> note(const double* pixels, long long count);
    void noteStored(size_t at, size_t count);
    bool storedExactly(double low, double high) const;
    void holdInSingle(size_t stored);
    void holdInDouble(size_t stored);
    template <typename Value>
    std::vector<double> heldCells(const Value* pixels, const Window& window) const;
    template <typename Value>
    double blockMean(const Value* pixels, long long left, long long bottom, long long bin) const;

    // What tells the file opened from another written in its place.
    struct FileMark {
        long long size = 0;
        long long modifiedSeconds = 0;
        long long modifiedNanoseconds = 0;
    };
    static FileMark markOf(const std::string& path);
    std::vector<std::string> changesSinceOpened() const;
    [[noreturn]] static void throwChanged(const std::vector<std::string>& changes);

    std::string path_;
    long long heldPixels_;
    FileMark mark_;
    int hdu_ = 0;
    long long plane_ = 1;
    long long planes_ = 1;
    long long width_ = 0;
    long long height_ = 0;
    int bitpix_ = 0;
    double bscale_ = 1;
    double bzero_ = 0;
    bool hold_ = false;
    bool spanOfType_ = false;  // the span is the pixel type's, not read
    bool storedExact_ = false;  // 16-bit, unscaled but for a whole BZERO, without BLANK
    ValueSpan values_;
    bool anyFinite_ = false;
    bool wholeScaled_ = false;  // integer pixels scaled by whole numbers
    bool anyBlank_ = false;
    std::string headerCards_;
    // The pixels, bottom row first, when held, in the smallest type that holds every value
    // exactly, which is most of what opening a large frame costs: a 16-bit frame without
    // BLANK as its stored values (each value less `offset_`, its BZERO), 8- and 16-bit
    // counts and unscaled floats in single precision, any other in double precision.
    std::unique_ptr<std::int16_t[]> shorts_;
    std::unique_ptr<float[]> floats_;
    std::unique_ptr<double[]> doubles_;
    double offset_ = 0;
};

}  // namespace crescent::fits
