#pragma once
// One image HDU of a FITS file, read through CFITSIO with BSCALE / BZERO applied and blank
// pixels (NaN or BLANK) as NaN.

#include <fitsio.h>

#include <cstdint>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace crescent::fits {

// What is wrong with the input, said so that it reads after the file's name.
class InputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class FitsImage {
public:
    // Opens the file (its name is taken as it is, without CFITSIO's bracket syntax) and
    // moves to HDU `hdu`, or to the first image HDU that holds data.
    FitsImage(const std::string& path, std::optional<int> hdu);
    // The same on a file CFITSIO has opened already, which it then owns, and which holds
    // `fileSize` bytes (CFITSIO's memory driver would read past a memory's end where a
    // header points beyond it).
    FitsImage(fitsfile* file, long long fileSize, std::optional<int> hdu);

    int hdu() const { return hdu_; }  // 0 is the primary HDU
    int bitpix() const { return bitpix_; }
    long long width() const { return axes_[0]; }
    long long height() const { return axes_[1]; }
    const std::vector<long long>& axes() const { return axes_; }
    // Every axis past the second counted together: a cube of NAXIS3 = 3 has 3 planes.
    long long planes() const;

    // Reads `rows` rows from `firstRow` and `columns` columns from `firstColumn` (all 1-based)
    // of plane `plane` (1-based), bottom row first, into `values`.
    void read(long long plane, long long firstColumn, long long columns, long long firstRow, long long rows,
        double* values);

    // The same for a 16-bit image that is not tile-compressed, as its stored values (BSCALE and
    // BZERO not applied, no blank check): a plain copy, several times quicker than `read`.
    // False, reading nothing, for any other image.
    bool readStored(long long plane, long long firstColumn, long long columns, long long firstRow, long long rows,
        std::int16_t* values);

    // Moves on to the next HDU that holds image data of two axes or more, and gives its
    // number; nothing, when no later HDU holds one (the image is then of no further use).
    std::optional<int> moveToNextImage();

    // The current HDU's header, as 80-character cards without the END card; a tile-compressed
    // image's as the image's own, or as its table's where CFITSIO cannot rebuild that.
    std::string headerCards();

private:
    struct OpenedFile {
        fitsfile* file;
        long long size;
    };
    static OpenedFile openedFile(const std::string& path);
    FitsImage(OpenedFile opened, std::optional<int> hdu);
    bool moveToNext();  // false when there is no next HDU
    bool holdsImage();   // true when the current HDU is an image holding data
    [[noreturn]] void fail(const std::string& what);
    // The cards one of CFITSIO's header-to-text calls gives, nothing when it fails.
    using HeaderText = int (*)(fitsfile*, int, char**, int, char**, int*, int*);
    std::optional<std::string> cardsFrom(HeaderText readHeader);
    struct CardsFree {
        void operator()(char* cards) const;
    };
    // The subset's corners for plane `plane`, as fits_read_subset takes them.
    struct Subset {
        std::vector<long> first, last, step;
    };
    Subset subset(long long plane, long long firstColumn, long long columns, long long firstRow, long long rows) const;

    struct Closer {
        void operator()(fitsfile* file) const;
    };
    std::unique_ptr<fitsfile, Closer> file_;
    long long fileSize_ = 0;
    int status_ = 0;
    int hdu_ = 0;
    int bitpix_ = 0;
    int hduType_ = 0;
    std::vector<long long> axes_;
};

// "16-bit", "32-bit float" and so on.
std::string bitpixText(int bitpix);

}  // namespace crescent::fits
