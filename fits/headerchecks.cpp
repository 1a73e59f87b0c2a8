#include "fits/headerchecks.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>
#include <vector>

// Reads bytes where ffmbyt (fitsio.h) put the file's position; CFITSIO exports it, but
// declares it only in a header without C linkage.
extern "C" int ffgbyt(fitsfile* file, LONGLONG bytes, void* buffer, int* status);
constexpr int reportEndOfFile = 0;  // REPORT_EOF of that header, for ffmbyt

namespace crescent::fits {
namespace {

constexpr int cardLength = 80;
constexpr int blockLength = 2880;
constexpr long long mostAxes = 999;
// CFITSIO holds a whole tile in memory, in several buffers: a tile claiming more pixels than
// any writer makes (4096 x 4096) would take gigabytes from a small file.
constexpr long long largestTile = 1LL << 24;
// CFITSIO's table of dithering values holds 10000; ZDITHER0 says where a file starts in it.
constexpr long long ditherSeeds = 10000;

struct Problem {
    std::string what;
};

std::string upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string trimmed(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return std::string(text);
}

std::optional<long long> wholeNumber(const std::string& value)
{
    const std::string text = trimmed(value);
    if (text.empty() || text.find_first_not_of("+-0123456789") != std::string::npos)
        return std::nullopt;
    errno = 0;
    char* end = nullptr;
    const long long number = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0')
        return std::nullopt;
    return number;
}

std::optional<double> finiteNumber(const std::string& value)
{
    std::string text = trimmed(value);
    if (text.empty() || text.find_first_not_of("+-.0123456789EeDd") != std::string::npos)
        return std::nullopt;
    std::replace(text.begin(), text.end(), 'D', 'E');
    std::replace(text.begin(), text.end(), 'd', 'e');
    char* end = nullptr;
    const double number = std::strtod(text.c_str(), &end);
    if (*end != '\0' || !std::isfinite(number))
        return std::nullopt;
    return number;
}

// A quoted FITS string without its quotes and trailing blanks.
std::optional<std::string> quotedText(const std::string& value)
{
    const std::string text = trimmed(value);
    if (text.size() < 2 || text.front() != '\'' || text.back() != '\'')
        return std::nullopt;
    std::string inside;
    for (size_t at = 1; at + 1 < text.size(); ++at) {
        inside += text[at];
        if (text[at] == '\'')
            ++at;  // '' stands for one quote
    }
    return trimmed(inside);
}

// The cards of one header before its END card, each name with its value text as CFITSIO
// splits them.
class Header {
public:
    void add(const char* card)
    {
        char text[FLEN_CARD] = {};
        std::memcpy(text, card, cardLength);
        // CFITSIO may fill a buffer to its end, unterminated, when a card is malformed.
        char name[FLEN_KEYWORD + 1] = {};
        char value[FLEN_VALUE + 1] = {};
        char comment[FLEN_COMMENT + 1] = {};
        int length = 0;
        int status = 0;
        fits_get_keyname(text, name, &length, &status);
        fits_parse_value(text, value, comment, &status);
        const auto terminated = [](const char* buffer, size_t size) {
            return std::string(buffer, strnlen(buffer, size - 1));
        };
        cards_.push_back({upper(terminated(name, sizeof name)), status == 0 ? terminated(value, sizeof value) : ""});
    }

    // The value text of `name`; nothing when it is absent. A keyword met twice is refused:
    // which of the two CFITSIO takes depends on where it last read.
    std::optional<std::string> find(const std::string& name) const
    {
        std::optional<std::string> found;
        for (const auto& [cardName, value] : cards_) {
            if (cardName != name)
                continue;
            if (found)
                throw Problem{name + " appears more than once"};
            found = value;
        }
        return found;
    }
    bool has(const std::string& name) const { return find(name).has_value(); }

    long long whole(const std::string& name) const
    {
        const std::optional<std::string> value = find(name);
        if (!value)
            throw Problem{name + " is missing"};
        const std::optional<long long> number = wholeNumber(*value);
        if (!number)
            throw Problem{name + " = " + trimmed(*value) + " is not a whole number"};
        return *number;
    }
    long long whole(const std::string& name, long long otherwise) const { return has(name) ? whole(name) : otherwise; }

    std::optional<std::string> text(const std::string& name) const
    {
        const std::optional<std::string> value = find(name);
        if (!value)
            return std::nullopt;
        const std::optional<std::string> inside = quotedText(*value);
        if (!inside)
            throw Problem{name + " = " + trimmed(*value) + " is not a quoted text"};
        return inside;
    }

    size_t size() const { return cards_.size(); }
    const std::string& nameAt(size_t card) const { return cards_[card].name; }

    bool hasColumn(const std::string& name) const
    {
        for (const auto& [cardName, value] : cards_)
            if (cardName.rfind("TTYPE", 0) == 0 && upper(quotedText(value).value_or("")) == name)
                return true;
        return false;
    }

private:
    struct Card {
        std::string name;
        std::string value;
    };
    std::vector<Card> cards_;
};

// CFITSIO reads whole blocks: the last one may be cut short.
LONGLONG lastBlockEnd(long long fileSize) { return (fileSize + blockLength - 1) / blockLength * blockLength; }

// The header that starts at byte `start`; nothing when the file ends before its END card.
std::optional<Header> readHeader(fitsfile* file, LONGLONG start, long long fileSize)
{
    Header header;
    std::array<char, blockLength> block {};
    for (LONGLONG at = start; at >= 0 && at + blockLength <= lastBlockEnd(fileSize); at += blockLength) {
        int status = 0;
        if (ffmbyt(file, at, reportEndOfFile, &status) > 0 || ffgbyt(file, blockLength, block.data(), &status) > 0) {
            fits_clear_errmsg();
            return std::nullopt;
        }
        for (int card = 0; card < blockLength; card += cardLength) {
            if (std::string_view(block.data() + card, 8) == "END     ")
                return header;
            header.add(block.data() + card);
        }
    }
    return std::nullopt;
}

enum class Compression { rice, gzip1, gzip2, hcompress, plio };

struct Layout {
    Compression compression = Compression::rice;
    std::string compressionName;
    long long bitpix = 0;
    bool quantized = false;  // float pixels held as scaled whole numbers
    std::vector<long long> sizes;
    std::vector<long long> tile;
    long long tiles = 1;
    long long riceBlock = 32;
    long long riceBytes = 4;

    bool gzip() const { return compression == Compression::gzip1 || compression == Compression::gzip2; }
};

std::string axisKey(const char* name, size_t axis) { return name + std::to_string(axis + 1); }

long long product(long long a, long long b)
{
    return b != 0 && a > std::numeric_limits<long long>::max() / b ? -1 : a * b;
}

void checkRiceParameters(const Header& header, Layout& layout)
{
    long long blockSize = header.whole("ZVAL1", 32);
    long long bytePix = header.whole("ZVAL2", 4);
    if (blockSize < 16 && bytePix > 8)  // CFITSIO takes them the other way round then
        std::swap(blockSize, bytePix);
    if (blockSize != 16 && blockSize != 32)
        throw Problem{"a RICE_1 block of " + std::to_string(blockSize) + " pixels (ZVAL1) is neither 16 nor 32"};
    const long long pixelBytes = layout.bitpix > 0 ? layout.bitpix / 8 : 4;
    if ((bytePix != 1 && bytePix != 2 && bytePix != 4) || bytePix > pixelBytes)
        throw Problem{"RICE_1 with " + std::to_string(bytePix) + " bytes a pixel (ZVAL2) cannot hold ZBITPIX = "
            + std::to_string(layout.bitpix)};
    layout.riceBlock = blockSize;
    layout.riceBytes = bytePix;
}

void checkHcompressParameters(const Header& header, const Layout& layout)
{
    for (size_t axis = 2; axis < layout.tile.size(); ++axis)
        if (layout.tile[axis] != 1)
            throw Problem{"HCOMPRESS_1 tiles are flat, but " + axisKey("ZTILE", axis) + " is "
                + std::to_string(layout.tile[axis])};
    if (const std::optional<std::string> scale = header.find("ZVAL1")) {
        const std::optional<double> number = finiteNumber(*scale);
        if (!number || *number < 0)
            throw Problem{"the HCOMPRESS_1 scale ZVAL1 = " + trimmed(*scale) + " is not a number from 0"};
    }
    const long long smooth = header.whole("ZVAL2", 0);
    if (smooth != 0 && smooth != 1)
        throw Problem{"the HCOMPRESS_1 smoothing ZVAL2 = " + std::to_string(smooth) + " is neither 0 nor 1"};
}

bool isPixelType(long long bitpix)
{
    static constexpr long long pixelTypes[] = {8, 16, 32, 64, -32, -64};
    return std::find(std::begin(pixelTypes), std::end(pixelTypes), bitpix) != std::end(pixelTypes);
}

// An extension's header starts with the keywords that size it, in the order FITS fixes.
// CFITSIO reads them by their places and goes on with what it could not read, sizing its
// tables by whatever its variables held.
void checkStructure(const Header& header)
{
    const std::optional<std::string> extension = header.text("XTENSION");
    const long long axes = header.whole("NAXIS");
    if (axes < 0 || axes > mostAxes)
        throw Problem{"NAXIS = " + std::to_string(axes) + " is not within 0..999"};
    std::vector<std::string> required = {"XTENSION", "BITPIX", "NAXIS"};
    for (size_t axis = 0; axis < size_t(axes); ++axis)
        required.push_back(axisKey("NAXIS", axis));
    required.insert(required.end(), {"PCOUNT", "GCOUNT"});
    if (extension && (*extension == "BINTABLE" || *extension == "TABLE" || *extension == "A3DTABLE"))
        required.push_back("TFIELDS");
    for (size_t card = 0; card < required.size(); ++card) {
        if (card >= header.size() || header.nameAt(card) != required[card])
            throw Problem{"card " + std::to_string(card + 1) + " of its header is not " + required[card]
                + ", which FITS puts there"};
        if (card > 1 && header.whole(required[card]) < 0)
            throw Problem{required[card] + " = " + std::to_string(header.whole(required[card])) + " is below 0"};
    }
    if (!isPixelType(header.whole("BITPIX")))
        throw Problem{"BITPIX = " + std::to_string(header.whole("BITPIX")) + " is not a FITS pixel type"};
    if (header.has("TFIELDS") && header.whole("TFIELDS") > mostAxes)
        throw Problem{"TFIELDS = " + std::to_string(header.whole("TFIELDS")) + " is more than 999"};
    // A column's texts must be quoted: CFITSIO copies one it cannot read as text as it is,
    // past the end of its buffer.
    for (size_t card = 0; card < header.size(); ++card) {
        const std::string& name = header.nameAt(card);
        for (const char* prefix : {"TTYPE", "TFORM", "TUNIT", "TDISP", "TDIM"}) {
            const size_t length = std::strlen(prefix);
            if (name.size() > length && name.compare(0, length, prefix) == 0
                && name.find_first_not_of("0123456789", length) == std::string::npos)
                header.text(name);
        }
    }
}

// The data's bytes as NAXISn, BITPIX, PCOUNT and GCOUNT size them must lie in the file from
// `dataStart`: CFITSIO multiplies them unchecked, and a product that wraps would seem to fit.
void checkDataSize(const Header& header, LONGLONG dataStart, long long fileSize)
{
    const long long axes = header.whole("NAXIS");
    if (axes < 0 || axes > mostAxes)
        throw Problem{"NAXIS = " + std::to_string(axes) + " is not within 0..999"};
    long long values = axes > 0 ? 1 : 0;
    for (size_t axis = 0; axis < size_t(axes); ++axis) {
        const long long size = header.whole(axisKey("NAXIS", axis));
        if (size < 0)
            throw Problem{axisKey("NAXIS", axis) + " = " + std::to_string(size) + " is below 0"};
        values = product(values, size);
        if (values < 0)
            throw Problem{"its sizes (NAXISn) multiply beyond any count"};
    }
    const long long extra = header.whole("PCOUNT", 0);
    const long long groups = header.whole("GCOUNT", 1);
    if (extra < 0 || groups < 0 || values > std::numeric_limits<long long>::max() - extra)
        throw Problem{"its sizes (NAXISn, PCOUNT, GCOUNT) multiply beyond any count"};
    const long long bytes = product(product(std::abs(header.whole("BITPIX")) / 8, groups), values + extra);
    if (bytes < 0)
        throw Problem{"its sizes (NAXISn) multiply beyond any count"};
    if (bytes > lastBlockEnd(fileSize) - dataStart)
        throw Problem{"the file ends before its data does"};
}

// What a compressed image's header says, once it has been found to make sense; nothing for
// a header that is no compressed image.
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
    layout.quantized = (header.has("ZSCALE") || header.hasColumn("ZSCALE"))
        && (header.has("ZZERO") || header.hasColumn("ZZERO"));
    // Only GZIP keeps the bytes as they are; the others code whole numbers of at most 32 bits.
    if (!layout.gzip() && (layout.bitpix == 64 || (layout.bitpix < 0 && !layout.quantized)))
        throw Problem{"ZBITPIX = " + std::to_string(layout.bitpix) + " cannot be " + layout.compressionName
            + (layout.bitpix < 0 ? " without ZSCALE and ZZERO" : "")};

    const long long axes = header.whole("ZNAXIS");
    if (axes < 1 || axes > mostAxes)
        throw Problem{"ZNAXIS = " + std::to_string(axes) + " is not within 1..999"};
    long long pixels = 1;
    long long tilePixels = 1;
    for (size_t axis = 0; axis < size_t(axes); ++axis) {
        const long long size = header.whole(axisKey("ZNAXIS", axis));
        if (size < 1)
            throw Problem{axisKey("ZNAXIS", axis) + " = " + std::to_string(size) + " is not a size"};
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
    if (tilePixels < 0 || tilePixels > largestTile)
        throw Problem{"tiles of more than " + std::to_string(largestTile) + " pixels (ZTILEn) are not read"};
    const long long rows = header.whole("NAXIS2");
    if (rows != layout.tiles)
        throw Problem{"the table holds " + std::to_string(rows) + " tiles (NAXIS2), but ZNAXISn and ZTILEn make "
            + std::to_string(layout.tiles)};

    if (layout.compression == Compression::rice)
        checkRiceParameters(header, layout);
    if (layout.compression == Compression::hcompress)
        checkHcompressParameters(header, layout);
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
        const bool numbered = name.size() > 4 && name.compare(0, 4, "ZVAL") == 0
            && name.find_first_not_of("0123456789", 4) == std::string::npos;
        if ((numbered || name == "ZSCALE" || name == "ZZERO") && !finiteNumber(header.find(name).value_or("")))
            throw Problem{name + " = " + trimmed(header.find(name).value_or("")) + " is not a finite number"};
    }
    return layout;
}

// The pixels of tile `index` (0-based, the first axis fastest): an edge tile is cut short.
std::vector<long long> tileSizes(const Layout& layout, long long index)
{
    std::vector<long long> sizes;
    for (size_t axis = 0; axis < layout.sizes.size(); ++axis) {
        const long long across = (layout.sizes[axis] - 1) / layout.tile[axis] + 1;
        const long long start = index % across * layout.tile[axis];
        sizes.push_back(std::min(layout.tile[axis], layout.sizes[axis] - start));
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
        char text[FLEN_VALUE] = {};
        std::strncpy(text, name, sizeof text - 1);
        if (fits_get_colnum(file_, CASEINSEN, text, &number, &status) != 0) {
            fits_clear_errmsg();
            if (required)
                throw Problem{std::string("the table has no ") + name + " column"};
            return 0;
        }
        int typeCode = 0;
        LONGLONG repeat = 0, width = 0;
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
        const long long room = heapEnd_ - heapStart_;
        if (count < 0 || offset < 0 || offset > room || count > (room - offset) / elementBytes)
            throw Problem{"tile " + std::to_string(row) + " lies outside the table's data"};
        return count;
    }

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
        Value nothing = 0;
        if (count > 0
            && fits_read_col(file_, type, column, row, 1, count, &nothing, data.data(), &anyNull, &status) != 0) {
            fits_clear_errmsg();
            throw Problem{"tile " + std::to_string(row) + " cannot be read"};
        }
        return data;
    }

    fitsfile* file_;
    LONGLONG heapStart_ = 0;
    LONGLONG heapEnd_ = 0;
};

// CFITSIO reads as many bytes as the tile must hold, whatever the stream inflates to, and
// leaks when the stream breaks off: the stream must inflate whole, to exactly that size.
void checkInflates(const std::vector<unsigned char>& stream, long long expected, long long row)
{
    const std::string tile = "tile " + std::to_string(row);
    z_stream inflater {};
    if (inflateInit2(&inflater, 15 + 16) != Z_OK)  // gzip, as CFITSIO writes it
        throw Problem{"no memory to check " + tile};
    std::vector<unsigned char> out(size_t(expected) + 1);
    inflater.next_in = const_cast<unsigned char*>(stream.data());
    inflater.avail_in = static_cast<uInt>(stream.size());
    inflater.next_out = out.data();
    inflater.avail_out = static_cast<uInt>(out.size());
    const int result = inflate(&inflater, Z_FINISH);
    const long long produced = static_cast<long long>(inflater.total_out);
    inflateEnd(&inflater);
    if (result != Z_STREAM_END)
        throw Problem{tile + " is not a whole gzip stream"};
    if (produced != expected)
        throw Problem{tile + " inflates to " + std::to_string(produced) + " bytes, not the "
            + std::to_string(expected) + " its pixels take"};
}

// Bits of a stream, the highest of each byte first.
class BitReader {
public:
    BitReader(const unsigned char* data, size_t size)
        : data_(data)
        , size_(size)
    {
    }
    bool skip(long long bits)
    {
        if (bits > static_cast<long long>(size_ * 8 - at_))
            return false;
        at_ += static_cast<size_t>(bits);
        return true;
    }
    std::optional<unsigned> read(int bits)
    {
        unsigned value = 0;
        for (int bit = 0; bit < bits; ++bit) {
            if (at_ >= size_ * 8)
                return std::nullopt;
            value = value << 1 | ((data_[at_ / 8] >> (7 - at_ % 8)) & 1u);
            ++at_;
        }
        return value;
    }
    bool skipZerosAndOne()  // a unary code
    {
        while (at_ < size_ * 8) {
            const bool one = (data_[at_ / 8] >> (7 - at_ % 8)) & 1u;
            ++at_;
            if (one)
                return true;
        }
        return false;
    }

    size_t position() const { return at_; }

private:
    const unsigned char* data_;
    size_t size_;
    size_t at_ = 0;
};

// CFITSIO's Rice decoder reads on past a stream's end for as long as its codes ask, so the
// stream is walked first, as the decoder will walk it, without keeping the pixels.
void checkRiceStream(const std::vector<unsigned char>& stream, long long pixels, const Layout& layout, long long row)
{
    const int bytes = static_cast<int>(layout.riceBytes);
    const int codeBits = bytes == 1 ? 3 : bytes == 2 ? 4 : 5;
    const int rawCode = bytes == 1 ? 6 : bytes == 2 ? 14 : 25;  // a block of plain values
    const auto broken = [&] { return Problem{"tile " + std::to_string(row) + " is not RICE_1 data of "
                                  + std::to_string(pixels) + " pixels"}; };
    if (stream.size() < size_t(bytes))
        throw broken();
    BitReader bits(stream.data() + bytes, stream.size() - size_t(bytes));  // after the first pixel
    for (long long done = 0; done < pixels; done += layout.riceBlock) {
        const long long inBlock = std::min(layout.riceBlock, pixels - done);
        const std::optional<unsigned> code = bits.read(codeBits);
        if (!code)
            throw broken();
        const int split = static_cast<int>(*code) - 1;
        if (split < 0)
            continue;  // every difference 0
        for (long long pixel = 0; pixel < inBlock; ++pixel) {
            const bool read = split == rawCode ? bits.skip(8 * bytes) : bits.skipZerosAndOne() && bits.skip(split);
            if (!read)
                throw broken();
        }
    }
}

// A PLIO_1 tile is a line list of 16-bit words that gives its own length; CFITSIO's decoder
// reads that many words whatever the tile holds. The words are walked as it walks them, up to
// where the tile's pixels are all given.
void checkPlioStream(const std::vector<short>& words, long long pixels, long long row)
{
    const auto broken = [&] { return Problem{"tile " + std::to_string(row) + " is not PLIO_1 data of "
                                  + std::to_string(pixels) + " pixels"}; };
    const long long count = static_cast<long long>(words.size());
    const auto word = [&](long long at) -> long long {  // 1-based, as the decoder counts
        if (at < 1 || at > count)
            throw broken();
        return words[size_t(at - 1)];
    };
    long long length = word(3);
    long long first = 4;
    if (length <= 0) {  // a long list keeps its length in two words
        length = word(5) * 32768 + word(4);
        first = word(2) + 1;
    }
    if (length <= 0)  // the decoder would give no pixel at all, leaving what memory held
        throw broken();
    long long x = 1;  // the next pixel, 1-based
    for (long long at = first; at <= length && x <= pixels; ++at) {
        const long long value = word(at);
        const long long opcode = value / 4096;  // as the decoder divides a signed word
        const long long data = value & 4095;
        if (opcode == 0 || opcode == 4 || opcode == 5)
            x += data;  // a run of pixels
        else if (opcode == 1)
            word(++at);  // a value in two words
        else if (opcode == 6 || opcode == 7)
            ++x;  // one pixel
    }
}

// CFITSIO's HCOMPRESS decoder trusts its stream: it fills the size the stream claims, reads
// on past the stream's end and leaks its scratch memory on a bad code. So the stream is walked
// first as the decoder walks it (four quadrants of bit planes, each written plainly or as a
// quadtree of Huffman codes, then a sign bit for each pixel not 0), keeping only which pixels
// are not 0.
class HcompressWalk {
public:
    HcompressWalk(const std::vector<unsigned char>& stream, long long rows, long long columns, long long row)
        : stream_(stream)
        , rows_(rows)
        , columns_(columns)
        , row_(row)
    {
    }

    void walk()
    {
        constexpr size_t headerBytes = 25;  // magic, rows, columns, scale, sum of all, 3 plane counts
        const auto word = [&](size_t at) {
            long long value = 0;
            for (size_t byte = at; byte < at + 4; ++byte)
                value = value << 8 | stream_[byte];
            return value;
        };
        if (stream_.size() < headerBytes || stream_[0] != 0xDD || stream_[1] != 0x99 || word(2) != rows_
            || word(6) != columns_)
            throw broken();
        const int planes[3] = {stream_[22], stream_[23], stream_[24]};
        for (const int count : planes)
            if (count > 32)  // bit planes of 32-bit pixels
                throw broken();
        nonZero_.assign(static_cast<size_t>(rows_ * columns_), false);
        BitReader bits(stream_.data() + headerBytes, stream_.size() - headerBytes);
        bits_ = &bits;
        const int rows = static_cast<int>(rows_), columns = static_cast<int>(columns_);
        const int rows2 = (rows + 1) / 2, columns2 = (columns + 1) / 2;
        quadrant(0, rows2, columns2, planes[0]);
        quadrant(size_t(columns2), rows2, columns / 2, planes[1]);
        quadrant(size_t(columns) * size_t(rows2), rows / 2, columns2, planes[1]);
        quadrant(size_t(columns) * size_t(rows2) + size_t(columns2), rows / 2, columns / 2, planes[2]);
        if (read(4) != 0)  // the end code
            throw broken();
        // The sign bits start at the next whole byte.
        const size_t signStart = headerBytes + (bits.position() + 7) / 8;
        BitReader signs(stream_.data() + signStart, stream_.size() - std::min(signStart, stream_.size()));
        if (!signs.skip(std::count(nonZero_.begin(), nonZero_.end(), true)))
            throw broken();
    }

private:
    Problem broken() const
    {
        return Problem{"tile " + std::to_string(row_) + " is not HCOMPRESS_1 data of " + std::to_string(columns_)
            + " x " + std::to_string(rows_) + " pixels"};
    }

    unsigned read(int count)
    {
        const std::optional<unsigned> value = bits_->read(count);
        if (!value)
            throw broken();
        return *value;
    }

    // The values of a 4-bit code, by its length.
    unsigned huffman()
    {
        unsigned code = read(3);
        if (code < 4)
            return 1u << code;
        code = code << 1 | read(1);
        static constexpr unsigned fourBits[] = {3, 5, 10, 12, 15};  // codes 8..12
        if (code < 13)
            return fourBits[code - 8];
        code = code << 1 | read(1);
        static constexpr unsigned fiveBits[] = {6, 7, 9, 11, 13};  // codes 26..30
        if (code < 31)
            return fiveBits[code - 26];
        code = code << 1 | read(1);
        return code == 62 ? 0 : 14;
    }

    // A quadrant of `rows` x `columns` pixels from `offset`, its 4-bit codes one per 2 x 2.
    void quadrant(size_t offset, int rows, int columns, int planes)
    {
        if (rows <= 0 || columns <= 0) {
            if (planes > 0)  // the decoder would write into a scratch array of no bytes
                throw broken();
            return;
        }
        const int largest = std::max(rows, columns);
        int levels = static_cast<int>(std::log(static_cast<float>(largest)) / std::log(2.0) + 0.5);
        if (largest > (1 << levels))
            ++levels;
        std::vector<unsigned char> codes(size_t((rows + 1) / 2) * size_t((columns + 1) / 2));
        for (int plane = planes - 1; plane >= 0; --plane) {
            const unsigned format = read(4);
            if (format == 0) {
                for (unsigned char& code : codes)
                    code = static_cast<unsigned char>(read(4));
            } else if (format == 0xF) {
                codes.at(0) = static_cast<unsigned char>(huffman());
                int across = 1, down = 1, leftAcross = rows, leftDown = columns, half = 1 << levels;
                for (int level = 1; level < levels; ++level) {
                    half >>= 1;
                    across <<= 1;
                    down <<= 1;
                    if (leftAcross <= half)
                        --across;
                    else
                        leftAcross -= half;
                    if (leftDown <= half)
                        --down;
                    else
                        leftDown -= half;
                    expand(codes, across, down);
                }
            } else {
                throw broken();  // the decoder leaks here
            }
            insert(codes, rows, columns, offset);
        }
    }

    // Each 4-bit code of the (nx+1)/2 x (ny+1)/2 level above spread over its 2 x 2 cells, as
    // one bit each; then a new code read for each cell that is not 0.
    void expand(std::vector<unsigned char>& b, int nx, int ny)
    {
        const int nx2 = (nx + 1) / 2, ny2 = (ny + 1) / 2;
        const size_t n = size_t(ny);
        size_t k = size_t(ny2) * size_t(nx2);
        for (int i = nx2 - 1; i >= 0; --i)
            for (int j = ny2 - 1; j >= 0; --j)
                b.at(2 * (n * size_t(i) + size_t(j))) = b.at(--k);
        int i = 0;
        for (; i < nx - 1; i += 2) {
            size_t s00 = n * size_t(i), s10 = s00 + n;
            int j = 0;
            for (; j < ny - 1; j += 2, s00 += 2, s10 += 2) {
                const unsigned v = b.at(s00);
                b.at(s10 + 1) = v & 1;
                b.at(s10) = (v >> 1) & 1;
                b.at(s00 + 1) = (v >> 2) & 1;
                b.at(s00) = (v >> 3) & 1;
            }
            if (j < ny) {
                const unsigned v = b.at(s00);
                b.at(s10) = (v >> 1) & 1;
                b.at(s00) = (v >> 3) & 1;
            }
        }
        if (i < nx) {
            size_t s00 = n * size_t(i);
            int j = 0;
            for (; j < ny - 1; j += 2, s00 += 2) {
                const unsigned v = b.at(s00);
                b.at(s00 + 1) = (v >> 2) & 1;
                b.at(s00) = (v >> 3) & 1;
            }
            if (j < ny)
                b.at(s00) = (b.at(s00) >> 3) & 1;
        }
        for (size_t cell = size_t(nx) * size_t(ny); cell-- > 0;)
            if (b.at(cell) != 0)
                b.at(cell) = static_cast<unsigned char>(huffman());
    }

    // Marks the pixels a plane's codes set, each code covering 2 x 2 pixels.
    void insert(const std::vector<unsigned char>& codes, int nx, int ny, size_t offset)
    {
        const size_t n = size_t(columns_);
        const auto mark = [&](size_t at, bool set) {
            if (set)
                nonZero_.at(offset + at) = true;
        };
        size_t k = 0;
        int i = 0;
        for (; i < nx - 1; i += 2) {
            size_t s00 = n * size_t(i);
            int j = 0;
            for (; j < ny - 1; j += 2, s00 += 2) {
                const unsigned v = codes.at(k++);
                mark(s00, v & 8);
                mark(s00 + 1, v & 4);
                mark(s00 + n, v & 2);
                mark(s00 + n + 1, v & 1);
            }
            if (j < ny) {
                const unsigned v = codes.at(k++);
                mark(s00, v & 8);
                mark(s00 + n, v & 2);
            }
        }
        if (i < nx) {
            size_t s00 = n * size_t(i);
            int j = 0;
            for (; j < ny - 1; j += 2, s00 += 2) {
                const unsigned v = codes.at(k++);
                mark(s00, v & 8);
                mark(s00 + 1, v & 4);
            }
            if (j < ny)
                mark(s00, codes.at(k++) & 8);
        }
    }

    const std::vector<unsigned char>& stream_;
    long long rows_;
    long long columns_;
    long long row_;
    BitReader* bits_ = nullptr;
    std::vector<bool> nonZero_;
};

void checkTiles(fitsfile* file, const Header& header, const Layout& layout, LONGLONG dataStart, LONGLONG dataEnd)
{
    const TileReader reader(file, header, dataStart, dataEnd);
    const bool plio = layout.compression == Compression::plio;
    const int compressed = reader.column("COMPRESSED_DATA", plio ? TSHORT : TBYTE, true);
    const int gzipped = reader.column("GZIP_COMPRESSED_DATA", TBYTE, false);
    // Whole numbers of the pixel's own size, or of 4 bytes for quantized floats.
    const long long codedBytes = layout.bitpix > 0 ? layout.bitpix / 8 : layout.quantized ? 4 : -layout.bitpix / 8;
    for (long long row = 1; row <= layout.tiles; ++row) {
        const std::vector<long long> sizes = tileSizes(layout, row - 1);
        long long pixels = 1;
        for (const long long size : sizes)
            pixels *= size;
        const long long length = reader.length(compressed, row, plio ? 2 : 1);
        if (length > 0 && layout.gzip())
            checkInflates(reader.bytes(compressed, row, length), pixels * codedBytes, row);
        else if (length > 0 && layout.compression == Compression::rice)
            checkRiceStream(reader.bytes(compressed, row, length), pixels, layout, row);
        else if (length > 0 && plio)
            checkPlioStream(reader.words(compressed, row, length), pixels, row);
        else if (length > 0 && layout.compression == Compression::hcompress)
            HcompressWalk(reader.bytes(compressed, row, length), sizes.size() > 1 ? sizes[1] : 1, sizes[0], row).walk();
        // A float tile that would not quantize is kept as it is, gzipped.
        if (length == 0 && gzipped != 0) {
            const long long raw = reader.length(gzipped, row, 1);
            const long long pixelBytes = layout.bitpix < 0 ? -layout.bitpix / 8 : codedBytes;
            if (raw > 0)
                checkInflates(reader.bytes(gzipped, row, raw), pixels * pixelBytes, row);
        }
    }
}

// The image CFITSIO made of the header must be the one the header describes.
void checkImageAgainstLayout(fitsfile* file, const Layout& layout)
{
    int bitpix = 0;
    int axes = 0;
    std::vector<LONGLONG> sizes(layout.sizes.size() + 1);
    int status = 0;
    if (fits_get_img_paramll(file, int(sizes.size()), &bitpix, &axes, sizes.data(), &status) != 0) {
        fits_clear_errmsg();
        throw Problem{"its image header cannot be read"};
    }
    sizes.resize(size_t(std::max(0, std::min(axes, int(sizes.size())))));
    if (bitpix != layout.bitpix || axes != int(layout.sizes.size())
        || !std::equal(sizes.begin(), sizes.end(), layout.sizes.begin(), layout.sizes.end()))
        throw Problem{"CFITSIO reads another image than ZBITPIX and ZNAXISn describe"};
}

template <typename Check>
std::optional<std::string> problemOf(Check check)
{
    try {
        check();
    } catch (const Problem& problem) {
        return problem.what;
    } catch (const std::bad_alloc&) {
        return "too large to check in this memory";
    }
    return std::nullopt;
}

struct Addresses {
    LONGLONG header = 0;
    LONGLONG data = 0;
    LONGLONG end = 0;
};

std::optional<Addresses> addresses(fitsfile* file)
{
    Addresses at;
    int status = 0;
    if (fits_get_hduaddrll(file, &at.header, &at.data, &at.end, &status) != 0) {
        fits_clear_errmsg();
        return std::nullopt;
    }
    return at;
}

std::string integerRange(int bitpix)
{
    switch (bitpix) {
    case 8: return "0..255";
    case 16: return "-32768..32767";
    default: return "-2147483648..2147483647";
    }
}

}  // namespace

NextHeader checkNextHeader(fitsfile* file, long long fileSize)
{
    NextHeader next;
    next.problem = problemOf([&] {
        const std::optional<Addresses> at = addresses(file);
        if (!at)
            return;
        const std::optional<Header> header = readHeader(file, at->end, fileSize);
        next.exists = header.has_value();
        if (header) {
            checkStructure(*header);
            compressedLayout(*header);
        }
    });
    return next;
}

std::optional<std::string> dataProblem(fitsfile* file, long long fileSize)
{
    return problemOf([&] {
        const std::optional<Addresses> at = addresses(file);
        if (!at)
            throw Problem{"its place in the file is unknown"};
        if (at->end > lastBlockEnd(fileSize))
            throw Problem{"the file ends before its data does"};
        const std::optional<Header> header = readHeader(file, at->header, fileSize);
        if (!header)
            throw Problem{"its header is cut short"};
        checkDataSize(*header, at->data, fileSize);
        const std::optional<Layout> layout = compressedLayout(*header);
        if (!layout)
            return;
        checkImageAgainstLayout(file, *layout);
        checkTiles(file, *header, *layout, at->data, at->end);
    });
}

std::optional<std::string> scalingProblem(fitsfile* file, int bitpix)
{
    const auto valueOf = [&](const char* name) -> std::optional<std::string> {
        char value[FLEN_VALUE] = {};
        int status = 0;
        if (fits_read_keyword(file, name, value, nullptr, &status) != 0) {
            fits_clear_errmsg();
            return std::nullopt;
        }
        return trimmed(value);
    };
    // Met twice, which one CFITSIO applies depends on where it last read.
    int cards = 0;
    int status = 0;
    fits_get_hdrspace(file, &cards, nullptr, &status);
    for (const std::string name : {"BSCALE", "BZERO", "BLANK"}) {
        int seen = 0;
        for (int card = 1; card <= cards; ++card) {
            char key[FLEN_KEYWORD] = {}, value[FLEN_VALUE] = {};
            status = 0;
            seen += fits_read_keyn(file, card, key, value, nullptr, &status) == 0 && name == key;
        }
        fits_clear_errmsg();
        if (seen > 1)
            return name + " appears more than once";
    }
    for (const char* name : {"BSCALE", "BZERO"}) {
        const std::optional<std::string> value = valueOf(name);
        if (!value)
            continue;
        const std::optional<double> number = finiteNumber(*value);
        if (!number)
            return std::string(name) + " = " + *value + " is not a finite number";
        if (*number == 0 && std::string_view(name) == "BSCALE")
            return "BSCALE = " + *value + " would make every pixel the same";
    }
    // BLANK is one of the stored whole numbers; float pixels have NaN instead.
    if (const std::optional<std::string> blank = valueOf("BLANK"); blank && bitpix > 0) {
        const std::optional<long long> number = wholeNumber(*blank);
        if (!number)
            return "BLANK = " + *blank + " is not a whole number";
        const long long half = bitpix == 64 ? 0 : 1LL << (bitpix - 1);
        const bool inRange = bitpix == 64
            || (bitpix == 8 ? *number >= 0 && *number <= 255 : *number >= -half && *number < half);
        if (!inRange)
            return "BLANK = " + *blank + " is outside the " + std::to_string(bitpix) + "-bit range "
                + integerRange(bitpix);
    }
    return std::nullopt;
}

}  // namespace crescent::fits
