/*
 * Finds what is wrong with an HDU's header, data or scaling keywords and puts it into words, or
 * returns nothing. The checks nested inside checkNextHeader and dataProblem throw Problem from
 * wherever they stand, and problemOf turns that into the returned text; scalingProblem returns its
 * text directly. The data check runs from cheap to costly: the HDU's place in the file, its sizes,
 * the compressed layout, then the tiles, so later steps work on what earlier ones let through. The
 * CFITSIO calls made here clear its message stack after a failure, so that old messages do not
 * turn up in a later report.
 */
#include "fits/headerchecks.h"

#include "fits/compressedimage.h"
#include "fits/headercards.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <string_view>
#include <vector>

namespace crescent::fits {

using namespace checks;

namespace {

// An extension's header starts with the keywords that size it, in the order FITS fixes.
// CFITSIO reads them by their places and goes on with what it could not read, sizing its
// tables by whatever its variables held.
void checkStructure(const Header& header)
{
    const std::optional<std::string> extension = header.text("XTENSION");
    const long long axes = header.whole("NAXIS");
    // Tested before the cast to size_t below, where a negative count would become a huge number of
    // loop turns.
    if (axes < 0 || axes > mostAxes)
        throw Problem{"NAXIS = " + std::to_string(axes) + " is not within 0..999"};
    // Built in file order, so that an index here is also a card's place: NAXIS = 2 in a table
    // gives XTENSION, BITPIX, NAXIS, NAXIS1, NAXIS2, PCOUNT, GCOUNT, TFIELDS, and TFIELDS must be
    // card 8.
    std::vector<std::string> required = {"XTENSION", "BITPIX", "NAXIS"};
    for (size_t axis = 0; axis < size_t(axes); ++axis)
        required.push_back(axisKey("NAXIS", axis));
    required.insert(required.end(), {"PCOUNT", "GCOUNT"});
    if (extension && (*extension == "BINTABLE" || *extension == "TABLE" || *extension == "A3DTABLE"))
        required.push_back("TFIELDS");
    for (size_t card = 0; card < required.size(); ++card) {
        // The size test comes first, so a header with too few cards is reported here before nameAt
        // is asked for a card past its end.
        if (card >= header.size() || header.nameAt(card) != required[card])
            throw Problem{"card " + std::to_string(card + 1) + " of its header is not " + required[card]
                + ", which FITS puts there"};
        // Places 0 and 1 are left out: XTENSION is a text, and BITPIX is rightly negative for
        // float pixels.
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
            // Needs at least one digit and nothing but digits after the prefix: TFORM12 is a
            // column's keyword, plain TFORM is not. The text read is dropped, as the call is made
            // for the Problem it throws.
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
    // No axes means no data array, while an empty product of 1 would count one value.
    long long values = axes > 0 ? 1 : 0;
    for (size_t axis = 0; axis < size_t(axes); ++axis) {
        const long long size = header.whole(axisKey("NAXIS", axis));
        if (size < 0)
            throw Problem{axisKey("NAXIS", axis) + " = " + std::to_string(size) + " is below 0"};
        values = product(values, size);
        // A negative result is how product tells of an overflow; the sizes themselves were just
        // found not to be below 0.
        if (values < 0)
            throw Problem{"its sizes (NAXISn) multiply beyond any count"};
    }
    // The fallbacks add nothing to the size, for a header that has no PCOUNT or GCOUNT.
    const long long extra = header.whole("PCOUNT", 0);
    const long long groups = header.whole("GCOUNT", 1);
    // Takes extra from the limit instead of adding it to values, so the test cannot overflow
    // itself.
    if (extra < 0 || groups < 0 || values > std::numeric_limits<long long>::max() - extra)
        throw Problem{"its sizes (NAXISn, PCOUNT, GCOUNT) multiply beyond any count"};
    // BITPIX is negative for floats, so its magnitude gives the width: -32 is 4 bytes, and 1024 x
    // 1024 values with PCOUNT 0 and GCOUNT 1 make 4194304 bytes.
    const long long bytes = product(product(std::abs(header.whole("BITPIX")) / 8, groups), values + extra);
    if (bytes < 0)
        throw Problem{"its sizes (NAXISn) multiply beyond any count"};
    // The start is subtracted on the right because adding it to a byte count near the limit could
    // overflow.
    if (bytes > lastBlockEnd(fileSize) - dataStart)
        throw Problem{"the file ends before its data does"};
}

// Runs one check and makes its outcome a value: nothing when it returns, the words of a Problem
// when it throws one. Running out of memory counts as a problem too, so an HDU that could not be
// checked does not pass. Other exceptions go on to the caller.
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

// Callers read an empty result differently: checkNextHeader takes it as no next header,
// dataProblem as a problem.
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

// The default stands for 32 bits: float pixels skip the BLANK check, and a 64-bit BLANK is in
// range whatever its value, so neither gets here.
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
    // The lambda fills next by reference, so exists stays true when a later check throws: a header
    // that is there but wrong gives both exists and a problem.
    next.problem = problemOf([&] {
        const std::optional<Addresses> at = addresses(file);
        if (!at)
            return;
        // The next header begins where the current HDU ends.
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
        // This end is CFITSIO's own reckoning, which a wrapped product can make too small;
        // checkDataSize therefore multiplies the header's sizes again with overflow checks.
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
            // CFITSIO calls do nothing when given a status that is already an error, so without
            // this reset one unreadable card would hide those after it.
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
        // A BZERO of 0 is the ordinary case; only as a factor does 0 wipe out the differences
        // between pixels.
        if (*number == 0 && std::string_view(name) == "BSCALE")
            return "BSCALE = " + *value + " would make every pixel the same";
    }
    // BLANK is one of the stored whole numbers; float pixels have NaN instead.
    if (const std::optional<std::string> blank = valueOf("BLANK"); blank && bitpix > 0) {
        const std::optional<long long> number = wholeNumber(*blank);
        if (!number)
            return "BLANK = " + *blank + " is not a whole number";
        // For 16 bits half is 32768, giving -32768..32767. Eight-bit pixels are unsigned and have
        // their own range, and 64 bits are set apart because any long long fits and the shift
        // would reach the sign bit.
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
