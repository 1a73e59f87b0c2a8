#pragma once
// Reading an image file into the grid, character by character: a tab ends a field, a
// carriage return ends a field and the row, every other character (a line feed too) is
// part of the next field; a field becomes its parsenum value when its separator arrives,
// and what follows the last separator is dropped. The file may come in blocks of any
// size; the grid is not cleared first. Past the grid only row ends and whether a field
// holds more than blanks matter, so those bytes are only scanned, and once every row is
// ended and a value found beyond them the rest of the file can change nothing.

#include "core/imageextent.h"
#include "core/imagegrid.h"
#include "core/numberreader.h"
#include "image/simdfields.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace crescent {

class ImageLoader {
public:
    // Told after each block where the next field goes: the fields stored in the current
    // row so far are columns 0 .. xpos - 1 (xpos at most gridWidth), the rows ended so far
    // 0 .. ypos - 1.
    class Progress {
    public:
        virtual ~Progress() = default;
        virtual void reached(std::int64_t xpos, std::int64_t ypos) = 0;
    };

    // The instruction sets the quick paths may use; every path gives the same grid.
    enum class Path { Scalar, Sse2, Ssse3 };
    // The best path this CPU runs, or a lesser one a test asked for.
    static Path path();
    // For the tests and fuzzers only: loaders made from now on take at most this path, so the
    // paths a CPU without SSSE3 or SSE2 takes run on this one too.
    static void limitPath(Path lesser);
    static const char* pathName(Path path);
    // The path of a name pathName gives; nothing for any other name.
    static std::optional<Path> pathNamed(std::string_view name);

    ImageLoader(ImageGrid& grid, Progress& progress) : grid_(grid), progress_(progress) {}

    // Reads the block's bytes and returns how many it took: all of them, unless the load
    // became done part way.
    std::size_t read(std::string_view block);

    // A value (a field with more than blanks) fell beyond column 374 or row 241 and was
    // ignored: there is no cell for it.
    bool cropped() const { return cropped_; }
    // The block of the grid the fields stored so far lie in: the rows reached by the most
    // fields a row stored.
    ImageExtent filled() const;
    // Every row of the grid is ended and the file is cropped: no later byte can change the
    // grid or the crop, so reading can stop.
    bool done() const { return done_; }
    // For the tests: the bytes read one at a time through the number reader, the slow path.
    std::int64_t bytesReadSlowly() const { return bytesReadSlowly_; }

private:
    bool outsideGrid() const { return xpos_ > lastColumn || ypos_ > lastRow; }
    // Reads on from `at` while the fields have no cell, and returns where it stopped: at the
    // start of a row inside the grid, at `end`, or where the load became done.
    const char* readOutside(const char* at, const char* end);
    void separator(char c);  // moves on after the field it ends is stored
    // Stores the common fields from `at`, which starts a field, and returns where the
    // first field they cannot take starts: an uncommon one, or one too near `end`.
    template <Path path>
    const char* readCommonFields(const char* at, const char* end);

    ImageGrid& grid_;
    Progress& progress_;
    const Path path_ = path();
    NumberReader field_;
#if defined(CRESCENT_LOADER_SSSE3)
    ShapedFields shapedFields_;
#endif
    std::int64_t xpos_ = 0;
    std::int64_t ypos_ = 0;
    std::int64_t widestRow_ = 0;  // the most fields a row of the grid stored, up to gridWidth
    bool cropped_ = false;
    bool done_ = false;
    bool atFieldStart_ = true;  // no character of the current field read yet
    bool fieldHasValue_ = false;  // outside the grid: the current field holds more than blanks
    std::int64_t bytesReadSlowly_ = 0;
};

// The tabs of a file's last line, which a load's row strip is left marking (only a row end
// clears it), counted from the file's end: after an early stop the bytes in between need not
// be read. The bytes come backwards, each block the one just before those already taken.
class LastLineTabs {
public:
    // Counting stops at `enough` tabs: the strip shows no more.
    explicit LastLineTabs(std::int64_t enough) : enough_(enough) {}

    // Takes the block before the bytes taken so far; false once the count is settled.
    bool takeBefore(std::string_view block);
    std::int64_t tabs() const { return tabs_; }
    // A row end was found: the line began after it. Otherwise it began before every byte taken.
    bool rowEndFound() const { return rowEndFound_; }

private:
    const std::int64_t enough_;
    std::int64_t tabs_ = 0;
    bool rowEndFound_ = false;
};

}  // namespace crescent
