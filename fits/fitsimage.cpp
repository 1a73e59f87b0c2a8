#include "fits/fitsimage.h"

#include "fits/headerchecks.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace crescent::fits {
namespace {

constexpr int mostAxes = 999;  // the FITS limit on NAXIS

// Names the reason a file cannot be read before CFITSIO is asked, in the system's words.
void checkReadable(const std::string& path)
{
    // Without waiting: a pipe would block until a writer came, and a device may never end.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        throw InputError(std::string("cannot open: ") + std::strerror(errno));
    struct stat status {};
    const bool known = ::fstat(descriptor, &status) == 0;
    ::close(descriptor);
    if (known && S_ISDIR(status.st_mode))
        throw InputError("cannot open: it is a folder");
    if (known && !S_ISREG(status.st_mode))
        throw InputError("cannot open: not a plain file (a device, pipe or socket)");
}

std::string cfitsioText(int status)
{
    char text[FLEN_STATUS] = {};
    fits_get_errstatus(status, text);
    return text;
}

std::string valueCount(long long count) { return std::to_string(count) + (count == 1 ? " value" : " values"); }

}  // namespace

FitsImage::OpenedFile FitsImage::openedFile(const std::string& path)
{
    checkReadable(path);
    fitsfile* opened = nullptr;
    int status = 0;
    if (fits_open_diskfile(&opened, path.c_str(), READONLY, &status) != 0) {
        fits_clear_errmsg();
        throw InputError("not a FITS file");
    }
    // The bytes of the file, or of what a compressed file inflates to.
    return {opened, opened->Fptr->filesize};
}

FitsImage::FitsImage(const std::string& path, std::optional<int> hdu)
    : FitsImage(openedFile(path), hdu)
{
}

FitsImage::FitsImage(OpenedFile opened, std::optional<int> hdu)
    : FitsImage(opened.file, opened.size, hdu)
{
}

FitsImage::FitsImage(fitsfile* file, long long fileSize, std::optional<int> hdu)
    : file_(file)
    , fileSize_(fileSize)
{
    // Each HDU is reached one step at a time, its header checked before CFITSIO reads it.
    if (fits_movabs_hdu(file_.get(), 1, &hduType_, &status_) != 0)
        fail("cannot read its headers");
    if (hdu) {
        while (hdu_ < *hdu)
            if (!moveToNext())
                fail("has no HDU " + std::to_string(*hdu) + " (its HDUs are 0.." + std::to_string(hdu_) + ")");
        if (!holdsImage())
            fail("HDU " + std::to_string(*hdu) + (hduType_ == IMAGE_HDU ? " holds no image data" : " is a table, not an image"));
    } else {
        while (!holdsImage())
            if (!moveToNext())
                fail("no image HDU holds data");
    }
    if (axes_.size() == 1)
        fail("HDU " + std::to_string(hdu_) + " is a 1-D image (" + valueCount(axes_[0]) + "), not a picture");
    for (const auto& problem : {dataProblem(file_.get(), fileSize_), scalingProblem(file_.get(), bitpix_)})
        if (problem)
            fail("HDU " + std::to_string(hdu_) + ": " + *problem);
}

void FitsImage::Closer::operator()(fitsfile* file) const
{
    int status = 0;
    fits_close_file(file, &status);
}

bool FitsImage::moveToNext()
{
    const NextHeader next = checkNextHeader(file_.get(), fileSize_);
    if (next.problem)
        fail("HDU " + std::to_string(hdu_ + 1) + ": " + *next.problem);
    if (!next.exists)
        return false;
    // Whatever else stops CFITSIO here, there is no HDU it can read.
    int status = 0;
    if (fits_movrel_hdu(file_.get(), 1, &hduType_, &status) != 0) {
        fits_clear_errmsg();
        return false;
    }
    ++hdu_;
    return true;
}

bool FitsImage::holdsImage()
{
    if (hduType_ != IMAGE_HDU)
        return false;
    int naxis = 0;
    LONGLONG sizes[mostAxes] = {};
    if (fits_get_img_paramll(file_.get(), mostAxes, &bitpix_, &naxis, sizes, &status_) != 0)
        fail("cannot read the image header of HDU " + std::to_string(hdu_));
    axes_.assign(sizes, sizes + std::clamp(naxis, 0, mostAxes));
    if (axes_.empty())
        return false;
    for (const long long size : axes_)
        if (size <= 0)
            return false;
    return true;
}

std::optional<int> FitsImage::moveToNextImage()
{
    while (moveToNext())
        if (holdsImage() && axes_.size() >= 2)
            return hdu_;
    return std::nullopt;
}

long long FitsImage::planes() const
{
    long long planes = 1;
    for (size_t axis = 2; axis < axes_.size(); ++axis)
        planes = axes_[axis] > std::numeric_limits<long long>::max() / planes ? std::numeric_limits<long long>::max()
                                                                               : planes * axes_[axis];
    return planes;
}

FitsImage::Subset FitsImage::subset(long long plane, long long firstColumn, long long columns, long long firstRow,
    long long rows) const
{
    // The plane's number, counted over the axes past the second, the first axis fastest.
    Subset corners{std::vector<long>(axes_.size()), std::vector<long>(axes_.size()), std::vector<long>(axes_.size(), 1)};
    corners.first[0] = static_cast<long>(firstColumn);
    corners.last[0] = static_cast<long>(firstColumn + columns - 1);
    corners.first[1] = static_cast<long>(firstRow);
    corners.last[1] = static_cast<long>(firstRow + rows - 1);
    long long rest = plane - 1;
    for (size_t axis = 2; axis < axes_.size(); ++axis) {
        corners.first[axis] = corners.last[axis] = static_cast<long>(rest % axes_[axis] + 1);
        rest /= axes_[axis];
    }
    return corners;
}

bool FitsImage::readStored(long long plane, long long firstColumn, long long columns, long long firstRow,
    long long rows, std::int16_t* values)
{
    // A tile-compressed image's nulls (ZBLANK) are only found by the checked read.
    if (bitpix_ != 16 || fits_is_compressed_image(file_.get(), &status_))
        return false;
    double bscale = 1, bzero = 0;
    int keyStatus = 0;
    fits_read_key(file_.get(), TDOUBLE, "BSCALE", &bscale, nullptr, &keyStatus);
    keyStatus = 0;
    fits_read_key(file_.get(), TDOUBLE, "BZERO", &bzero, nullptr, &keyStatus);
    Subset corners = subset(plane, firstColumn, columns, firstRow, rows);
    int anyBlank = 0;
    // Scaling off for this read alone, so CFITSIO copies the stored values as they are.
    fits_set_bscale(file_.get(), 1, 0, &status_);
    fits_read_subset(file_.get(), TSHORT, corners.first.data(), corners.last.data(), corners.step.data(), nullptr,
        values, &anyBlank, &status_);
    int scaleStatus = 0;
    fits_set_bscale(file_.get(), bscale, bzero, &scaleStatus);
    if (status_ != 0 || scaleStatus != 0)
        fail("cannot read the image data (" + cfitsioText(status_ ? status_ : scaleStatus) + ")");
    return true;
}

void FitsImage::read(long long plane, long long firstColumn, long long columns, long long firstRow, long long rows,
    double* values)
{
    Subset corners = subset(plane, firstColumn, columns, firstRow, rows);
    std::vector<long>& first = corners.first;
    std::vector<long>& last = corners.last;
    std::vector<long>& step = corners.step;
    // Integer pixels equal to BLANK come as NaN, like blank float pixels. Float pixels are
    // read unchecked: CFITSIO's check would also blank infinities and flush subnormals to 0.
    double blank = std::numeric_limits<double>::quiet_NaN();
    double* blankStandIn = bitpix_ > 0 ? &blank : nullptr;
    int anyBlank = 0;
    if (fits_read_subset(file_.get(), TDOUBLE, first.data(), last.data(), step.data(), blankStandIn, values, &anyBlank,
            &status_)
        != 0)
        fail("cannot read the image data (" + cfitsioText(status_) + ")");
}

std::string FitsImage::headerCards()
{
    // A tile-compressed image's header as the image's own, not its table's. CFITSIO rebuilds
    // that in a file of its own card by card, and refuses what it rebuilt when the table
    // names the extension (ZTENSION) after other cards and has no ZSIMPLE, as astropy's
    // comp.fits does; the table's own header then serves: it holds the image's keys as they
    // are, but for the structural ones it renames (ZBITPIX, ZNAXISn, ZBLANK).
    if (auto cards = cardsFrom(fits_convert_hdr2str))
        return *std::move(cards);
    const std::string reason = cfitsioText(status_);
    status_ = 0;
    if (fits_is_compressed_image(file_.get(), &status_)) {
        if (auto cards = cardsFrom(fits_hdr2str))
            return *std::move(cards);
        status_ = 0;
    }
    fail("cannot read the header of HDU " + std::to_string(hdu_) + " (" + reason + ")");
}

std::optional<std::string> FitsImage::cardsFrom(HeaderText readHeader)
{
    char* cards = nullptr;
    int count = 0;
    const int status = readHeader(file_.get(), 0, nullptr, 0, &cards, &count, &status_);
    // CFITSIO may have allocated the cards even when it fails.
    const std::unique_ptr<char, CardsFree> held(cards);
    if (status != 0 || !cards)
        return std::nullopt;
    return std::string(cards, static_cast<size_t>(count) * 80);
}

void FitsImage::CardsFree::operator()(char* cards) const
{
    int status = 0;
    fits_free_memory(cards, &status);
}

void FitsImage::fail(const std::string& what)
{
    fits_clear_errmsg();
    throw InputError(what);
}

std::string bitpixText(int bitpix)
{
    if (bitpix < 0)
        return std::to_string(-bitpix) + "-bit float";
    return std::to_string(bitpix) + "-bit";
}

}  // namespace crescent::fits
