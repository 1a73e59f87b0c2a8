/*
 * Turns a tile-compressed image's header into a checked Layout, then uses that Layout to find
 * every tile in the table's heap and hand its stream to the check for its codec. compressedLayout
 * has to come first: the tile arithmetic in checkTiles divides and multiplies without tests of its
 * own, relying on the ranges enforced there. TileReader stands between the table and the codec
 * checks, so a descriptor is measured against the data's bounds before any bytes are fetched.
 * checkImageAgainstLayout compares the same Layout with what CFITSIO reports. Refusals are thrown
 * as Problem, and where a CFITSIO call failed its message stack is cleared first.
 */
#include "fits/compressedimage.h"

#include "fits/gziptiles.h"
#include "fits/hcompresstiles.h"
#include "fits/pliotiles.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>

namespace crescent::fits::checks {

namespace {

// CFITSIO holds a whole tile in memory, in several buffers: a tile claiming more pixels than
// any writer makes (4096 x 4096) would take gigabytes from a small file.
constexpr long long largestTile = 1LL << 24;
// CFITSIO's table of dithering values holds 10000; ZDITHER0 says where a file starts in it.
constexpr long long ditherSeeds = 10000;

// The pixels of tile `index` (0-based, the first axis fastest): an edge tile is cut short.
std::vector<long long> tileSizes(const Layout& layout, long long index)
{
    // With sizes {100, 50} and tiles {30, 50}, index 3 gives across = 4 and start = 90 on the
    // first axis, so 10 pixels remain there; the second axis gives 50, and the result is {10, 50}.
    std::vector<long long> sizes;
    for (size_t axis = 0; axis < layout.sizes.size(); ++axis) {
        // Rounds up without adding to the size first, so a size near the type's limit cannot
        // overflow: 99 / 30 + 1 is 4 tiles. Needs size and tile to be at least 1.
        const long long across = (layout.sizes[axis] - 1) / layout.tile[axis] + 1;
        const long long start = index % across * layout.tile[axis];
        sizes.push_back(std::min(layout.tile[axis], layout.sizes[axis] - start));
        // What is left numbers the tile among the remaining axes, like carrying to the next digit.
        index /= across;
    }
    return sizes;
}

// The heap bytes a tile's descriptor points at, once they are known to lie in the file.
class TileReader {
public:
    TileReader(fitsfile* file, const Header& header, LONGLONG dataStart, LONGLONG dataEnd)
        : file_(file)
    {
        // Without THEAP the heap starts straight after the table's rows, NAXIS1 * NAXIS2 bytes
        // into the data. A heap starting exactly at the data's end is accepted; it can then hold
        // only empty tiles.
        const long long rowBytes = header.whole("NAXIS1");
        const long long heapOffset = header.whole("THEAP", product(rowBytes, header.whole("NAXIS2")));
        heapStart_ = dataStart + heapOffset;
        heapEnd_ = dataEnd;
        if (heapOffset < 0 || heapStart_ > heapEnd_)
            throw Problem{"THEAP = " + std::to_string(heapOffset) + " puts the heap outside the table's data"};
    }

    // The column's number, or 0 when it has none; refused when it holds other than `type`.
    int column(const char* name, int type, bool required) const
    {
        int number = 0;
        int status = 0;
        // fits_get_colnum takes a writable string, so the name is copied; copying one character
        // less than the zeroed buffer holds keeps it terminated.
        char text[FLEN_VALUE] = {};
        std::strncpy(text, name, sizeof text - 1);
        if (fits_get_colnum(file_, CASEINSEN, text, &number, &status) != 0) {
            fits_clear_errmsg();
            if (required)
                throw Problem{std::string("the table has no ") + name + " column"};
            // CFITSIO numbers columns from 1, so 0 cannot be mistaken for a real one.
            return 0;
        }
        int typeCode = 0;
        LONGLONG repeat = 0, width = 0;
        // CFITSIO reports a variable-length array column with the negated type code, so a column
        // of plain bytes (TBYTE) is refused where -TBYTE is wanted.
        if (fits_get_coltypell(file_, number, &typeCode, &repeat, &width, &status) != 0 || typeCode != -type) {
            fits_clear_errmsg();
            throw Problem{std::string("the ") + name + " column does not hold an array of "
                + (type == TBYTE ? "bytes" : "16-bit numbers") + " for each tile"};
        }
        return number;
    }

    // The number of elements of `column` in `row`, each of `elementBytes`.
    long long length(int column, long long row, long long elementBytes) const
    {
        LONGLONG count = 0, offset = 0;
        int status = 0;
        if (fits_read_descriptll(file_, column, row, &count, &offset, &status) != 0) {
            fits_clear_errmsg();
            throw Problem{"the table's tile " + std::to_string(row) + " cannot be read"};
        }
        // The offset counts from the heap's start. Dividing the remaining room, rather than
        // multiplying the count, keeps huge descriptors from overflowing: with 100 bytes of room,
        // offset 90 and 2-byte elements, at most 5 elements fit. The offset is tested first so
        // that the remainder is not negative.
        const long long room = heapEnd_ - heapStart_;
        if (count < 0 || offset < 0 || offset > room || count > (room - offset) / elementBytes)
            throw Problem{"tile " + std::to_string(row) + " lies outside the table's data"};
        return count;
    }

    // The count should be one that length() returned for the same column and row: it sizes the
    // buffer and is not tested again here.
    std::vector<unsigned char> bytes(int column, long long row, long long count) const
    {
        return values<unsigned char>(TBYTE, column, row, count);
    }
    std::vector<short> words(int column, long long row, long long count) const
    {
        return values<short>(TSHORT, column, row, count);
    }

private:
    template <typename Value>
    std::vector<Value> values(int type, int column, long long row, long long count) const
    {
        std::vector<Value> data(static_cast<size_t>(count));
        int status = 0;
        int anyNull = 0;
        // A null value of 0 tells CFITSIO not to look for nulls, so no element of the stream is
        // replaced.
        Value nothing = 0;
        // An empty tile gives an empty vector without a read. Rows and elements are both counted
        // from 1.
        if (count > 0
            && fits_read_col(file_, type, column, row, 1, count, &nothing, data.data(), &anyNull, &status) != 0) {
            fits_clear_errmsg();
            throw Problem{"tile " + std::to_string(row) + " cannot be read"};
        }
        return data;
    }

    // Borrowed: the reader neither closes the file nor outlives the caller's handle.
    fitsfile* file_;
    LONGLONG heapStart_ = 0;
    LONGLONG heapEnd_ = 0;
};

}  // namespace

std::optional<Layout> compressedLayout(const Header& header)
{
    const std::optional<std::string> zimage = header.find("ZIMAGE");
    if (!zimage || trimmed(*zimage) == "F")
        return std::nullopt;
    if (trimmed(*zimage) != "T")
        throw Problem{"ZIMAGE = " + trimmed(*zimage) + " is neither T nor F"};

    Layout layout;
    static constexpr std::pair<const char*, Compression> compressions[] = {{"RICE_1", Compression::rice},
        {"GZIP_1", Compression::gzip1}, {"GZIP_2", Compression::gzip2}, {"HCOMPRESS_1", Compression::hcompress},
        {"PLIO_1", Compression::plio}};
    // A missing ZCMPTYPE matches no entry below and is refused like an unknown name.
    layout.compressionName = header.text("ZCMPTYPE").value_or("");
    const auto* known = std::find_if(std::begin(compressions), std::end(compressions),
        [&](const auto& entry) { return layout.compressionName == entry.first; });
    if (known == std::end(compressions))
        throw Problem{"ZCMPTYPE = '" + layout.compressionName
            + "' is none of RICE_1, GZIP_1, GZIP_2, HCOMPRESS_1 and PLIO_1"};
    layout.compression = known->second;

    layout.bitpix = header.whole("ZBITPIX");
    if (!isPixelType(layout.bitpix))
        throw Problem{"ZBITPIX = " + std::to_string(layout.bitpix) + " is not a FITS pixel type"};
    // Scale and zero may each be a keyword for the whole image or a column with a value per tile,
    // but both must be there. The sign of bitpix is not looked at, so this can be true for
    // whole-number pixels too; code using it must test bitpix as well.
    layout.quantized = (header.has("ZSCALE") || header.hasColumn("ZSCALE"))
        && (header.has("ZZERO") || header.hasColumn("ZZERO"));
    // Only GZIP keeps the bytes as they are; the others code whole numbers of at most 32 bits.
    if (!layout.gzip() && (layout.bitpix == 64 || (layout.bitpix < 0 && !layout.quantized)))
        throw Problem{"ZBITPIX = " + std::to_string(layout.bitpix) + " cannot be " + layout.compressionName
            + (layout.bitpix < 0 ? " without ZSCALE and ZZERO" : "")};

    const long long axes = header.whole("ZNAXIS");
    if (axes < 1 || axes > mostAxes)
        throw Problem{"ZNAXIS = " + std::to_string(axes) + " is not within 1..999"};
    // Both products are tested on each pass, before the next axis multiplies them further.
    // tilePixels needs no test inside the loop: no tile is longer than its axis, so it cannot
    // exceed pixels.
    long long pixels = 1;
    long long tilePixels = 1;
    for (size_t axis = 0; axis < size_t(axes); ++axis) {
        const long long size = header.whole(axisKey("ZNAXIS", axis));
        if (size < 1)
            throw Problem{axisKey("ZNAXIS", axis) + " = " + std::to_string(size) + " is not a size"};
        // Without ZTILEn a tile is one row of the image: 300 x 200 pixels make 200 tiles of 300.
        const long long tile = header.whole(axisKey("ZTILE", axis), axis == 0 ? size : 1);
        if (tile < 1 || tile > size)
            throw Problem{axisKey("ZTILE", axis) + " = " + std::to_string(tile) + " is not within 1.."
                + std::to_string(size) + " (" + axisKey("ZNAXIS", axis) + ")"};
        layout.sizes.push_back(size);
        layout.tile.push_back(tile);
        pixels = product(pixels, size);
        tilePixels = product(tilePixels, tile);
        layout.tiles = product(layout.tiles, (size - 1) / tile + 1);
        if (pixels < 0 || layout.tiles < 0)
            throw Problem{"the image's sizes (ZNAXISn) multiply beyond any count"};
    }
    // This limit also keeps the byte counts in checkTiles small: at 8 bytes a pixel, the largest
    // tile comes to 2^27 bytes.
    if (tilePixels < 0 || tilePixels > largestTile)
        throw Problem{"tiles of more than " + std::to_string(largestTile) + " pixels (ZTILEn) are not read"};
    const long long rows = header.whole("NAXIS2");
    // checkTiles takes table row r as tile r - 1, which holds only when there is exactly one row
    // per tile.
    if (rows != layout.tiles)
        throw Problem{"the table holds " + std::to_string(rows) + " tiles (NAXIS2), but ZNAXISn and ZTILEn make "
            + std::to_string(layout.tiles)};

    // Read only now that the codec and the pixel type are known to fit together; for other codecs
    // the member keeps its defaults and is not used.
    if (layout.compression == Compression::rice)
        layout.rice = riceParameters(header, layout.bitpix);
    if (layout.compression == Compression::hcompress)
        checkHcompressParameters(header, layout.tile);
    if (const std::optional<std::string> method = header.text("ZQUANTIZ")) {
        static constexpr const char* methods[] = {"NONE", "NO_DITHER", "SUBTRACTIVE_DITHER_1", "SUBTRACTIVE_DITHER_2"};
        if (std::find(std::begin(methods), std::end(methods), *method) == std::end(methods))
            throw Problem{"ZQUANTIZ = '" + *method + "' is no quantizing method"};
    }
    // CFITSIO picks its first dithering value with it, unchecked.
    const long long dither = header.whole("ZDITHER0", 1);
    if (dither < 1 || dither > ditherSeeds)
        throw Problem{"ZDITHER0 = " + std::to_string(dither) + " is not within 1..10000"};
    // CFITSIO reads these as numbers while it opens the image; a value that is none it copies
    // into its message past the end of a buffer.
    header.whole("BLANK", 0);
    header.whole("ZBLANK", 0);
    for (size_t card = 0; card < header.size(); ++card) {
        const std::string& name = header.nameAt(card);
        // ZVAL1 and ZVAL12 count as numbered, ZVALUE does not. The length test is needed because a
        // bare ZVAL has no character after the fourth, and the search would find nothing wrong
        // with it.
        const bool numbered = name.size() > 4 && name.compare(0, 4, "ZVAL") == 0
            && name.find_first_not_of("0123456789", 4) == std::string::npos;
        if ((numbered || name == "ZSCALE" || name == "ZZERO") && !finiteNumber(header.find(name).value_or("")))
            throw Problem{name + " = " + trimmed(header.find(name).value_or("")) + " is not a finite number"};
    }
    return layout;
}

void checkTiles(fitsfile* file, const Header& header, const Layout& layout, LONGLONG dataStart, LONGLONG dataEnd)
{
    const TileReader reader(file, header, dataStart, dataEnd);
    const bool plio = layout.compression == Compression::plio;
    // PLIO streams are 16-bit words, the other codecs' are bytes; the element size passed to
    // length() below has to agree.
    const int compressed = reader.column("COMPRESSED_DATA", plio ? TSHORT : TBYTE, true);
    const int gzipped = reader.column("GZIP_COMPRESSED_DATA", TBYTE, false);
    // Whole numbers of the pixel's own size, or of 4 bytes for quantized floats.
    const long long codedBytes = layout.bitpix > 0 ? layout.bitpix / 8 : layout.quantized ? 4 : -layout.bitpix / 8;
    for (long long row = 1; row <= layout.tiles; ++row) {
        // Table rows count from 1, tileSizes from 0.
        const std::vector<long long> sizes = tileSizes(layout, row - 1);
        long long pixels = 1;
        // Cannot overflow: no side is longer than the layout's tile, whose product
        // compressedLayout has bounded.
        for (const long long size : sizes)
            pixels *= size;
        // Counted in elements, not bytes. For the checks below, a quantized float tile of 300
        // pixels must inflate to 1200 bytes, and a 1-D HCOMPRESS tile counts as having a second
        // side of 1.
        const long long length = reader.length(compressed, row, plio ? 2 : 1);
        if (length > 0 && layout.gzip())
            checkInflates(reader.bytes(compressed, row, length), pixels * codedBytes, row);
        else if (length > 0 && layout.compression == Compression::rice)
            checkRiceStream(reader.bytes(compressed, row, length), pixels, layout.rice, row);
        else if (length > 0 && plio)
            checkPlioStream(reader.words(compressed, row, length), pixels, row);
        else if (length > 0 && layout.compression == Compression::hcompress)
            checkHcompressStream(reader.bytes(compressed, row, length), sizes.size() > 1 ? sizes[1] : 1, sizes[0], row);
        // A float tile that would not quantize is kept as it is, gzipped.
        if (length == 0 && gzipped != 0) {
            const long long raw = reader.length(gzipped, row, 1);
            // The fallback holds the original floats, so their own size counts even in a quantized
            // image: 8 bytes for ZBITPIX = -64, where codedBytes is 4.
            const long long pixelBytes = layout.bitpix < 0 ? -layout.bitpix / 8 : codedBytes;
            if (raw > 0)
                checkInflates(reader.bytes(gzipped, row, raw), pixels * pixelBytes, row);
        }
    }
}

void checkImageAgainstLayout(fitsfile* file, const Layout& layout)
{
    int bitpix = 0;
    int axes = 0;
    // One slot more than the layout has axes, so the buffer is never empty and an extra axis has
    // room.
    std::vector<LONGLONG> sizes(layout.sizes.size() + 1);
    int status = 0;
    if (fits_get_img_paramll(file, int(sizes.size()), &bitpix, &axes, sizes.data(), &status) != 0) {
        fits_clear_errmsg();
        throw Problem{"its image header cannot be read"};
    }
    // CFITSIO reports the full number of axes but fills no more sizes than it was given room for;
    // only the filled ones are kept for the comparison.
    sizes.resize(size_t(std::max(0, std::min(axes, int(sizes.size())))));
    if (bitpix != layout.bitpix || axes != int(layout.sizes.size())
        || !std::equal(sizes.begin(), sizes.end(), layout.sizes.begin(), layout.sizes.end()))
        throw Problem{"CFITSIO reads another image than ZBITPIX and ZNAXISn describe"};
}

}  // namespace crescent::fits::checks
