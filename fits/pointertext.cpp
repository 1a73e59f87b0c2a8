/*
 * Makes the texts about the pixel under the pointer and about the frame shown. Keywords are read
 * straight from the header's raw 80-character cards. valuePrecision derives from them how many
 * digits a pixel value deserves, and pointerText takes that precision as an argument, so it can be
 * worked out once for a header. frameFacts gathers its facts as strings and numbers, which
 * factsText joins into one line.
 */
#include "fits/pointertext.h"

#include "core/valueunits.h"
#include "fits/imagetext.h"

#include <fitsio.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace crescent::fits {
namespace {

constexpr int cardLength = 80;

// The number the card of keyword `key` holds, when the header has one that reads as a number.
std::optional<double> numberOf(const std::string& headerCards, std::string_view key)
{
    // Steps by whole cards; an incomplete last one is not looked at, and an empty header gives
    // nothing.
    for (size_t at = 0; at + cardLength <= headerCards.size(); at += cardLength) {
        const std::string_view card(headerCards.data() + at, cardLength);
        const std::string_view name = card.substr(0, 8);
        // The key must fill the 8-character name field but for blanks, so BZERO does not match a
        // card named BZERO1. A card without "= " after the name holds no value.
        if (name.substr(0, key.size()) != key || name.find_first_not_of(' ', key.size()) != std::string_view::npos
            || card.substr(8, 2) != "= ")
            continue;
        // A copy, because strtod needs a terminated string and the view runs on into the next
        // card.
        std::string value(card.substr(10));
        for (char& c : value)
            c = c == 'D' || c == 'd' ? 'E' : c;  // FITS allows a D exponent
        char* end = nullptr;
        // strtod stops at the first character that is not part of a number, so "-32 / bits" gives
        // -32 and "1.5D3", by now "1.5E3", gives 1500. A quoted text leaves end at the start and
        // gives nothing; later cards of the same name are not tried.
        const double number = std::strtod(value.c_str(), &end);
        return end != value.c_str() ? std::optional(number) : std::nullopt;
    }
    return std::nullopt;
}

// The HDU's EXTNAME, empty when it has none: a string in quotes, a quote in it doubled, its
// trailing blanks not significant.
std::string extensionName(const std::string& headerCards)
{
    for (size_t at = 0; at + cardLength <= headerCards.size(); at += cardLength) {
        if (headerCards.compare(at, 10, "EXTNAME = ") != 0)
            continue;
        // One byte longer than a card and zeroed, so the copy ends in the terminator that
        // fits_parse_value needs.
        char card[cardLength + 1] = {};
        headerCards.copy(card, cardLength, at);
        char value[cardLength + 1] = {}, comment[cardLength + 1] = {};
        int status = 0;
        std::string name = fits_parse_value(card, value, comment, &status) == 0 ? value : "";
        // The parsed value still has its quotes; one without them is not a string. The length test
        // keeps a lone quote from passing as both the opening and the closing one.
        if (name.size() < 2 || name.front() != '\'' || name.back() != '\'')
            return {};
        name = name.substr(1, name.size() - 2);
        // Searching on from behind the quote that was kept stops it from pairing with the next:
        // four quotes in a row become two, not one.
        for (size_t quote = name.find("''"); quote != std::string::npos; quote = name.find("''", quote + 1))
            name.erase(quote, 1);
        // For a name all of blanks the search gives npos, which plus 1 is 0, so everything is
        // erased.
        name.erase(name.find_last_not_of(' ') + 1);
        return name;
    }
    return {};
}

// A value with a fraction can't be shown in plain digits, so even at integer precision it goes on
// to 15 significant digits.
std::string valueText(double value, ValuePrecision precision)
{
    if (precision == ValuePrecision::integers && value == std::trunc(value))
        return fieldText(value);
    return significantText(value, significantDigits(precision));
}

}  // namespace

int significantDigits(ValuePrecision precision)
{
    return precision == ValuePrecision::singlePrecision ? 7 : 15;
}

// Float pixels are settled by their type alone; BSCALE and BZERO matter for integers. BSCALE 1
// with BZERO 32768 keeps whole numbers whole, while BSCALE 0.01 gives fractions: 8 and 16 bits fit
// a single's precision, wider ones need a double's. Missing scaling cards count as 1 and 0, so a
// header without any of these cards gives integers.
ValuePrecision valuePrecision(const std::string& headerCards)
{
    // A compressed table's own BITPIX is 8: the image's is ZBITPIX.
    const double bitpix = numberOf(headerCards, "ZBITPIX").value_or(numberOf(headerCards, "BITPIX").value_or(0));
    const double bscale = numberOf(headerCards, "BSCALE").value_or(1);
    const double bzero = numberOf(headerCards, "BZERO").value_or(0);
    if (bitpix == -32)
        return ValuePrecision::singlePrecision;
    if (bitpix == -64)
        return ValuePrecision::doublePrecision;
    if (bscale == std::trunc(bscale) && bzero == std::trunc(bzero))
        return ValuePrecision::integers;
    return bitpix == 8 || bitpix == 16 ? ValuePrecision::singlePrecision : ValuePrecision::doublePrecision;
}

std::string pointerText(const FramePoint& point, double value, const SkyCoordinates& sky, ValuePrecision precision)
{
    std::string text = "x " + fieldText(point.x) + " y " + fieldText(point.y) + " value ";
    // NaN and infinities are named here because fieldText does not take the first and would write
    // the second as the largest finite number.
    if (std::isnan(value))
        text += "blank";
    else if (std::isinf(value))
        text += value > 0 ? "inf" : "-inf";
    else
        text += valueText(value, precision);
    if (const auto position = sky.textAt(point.x, point.y))
        text += " " + *position;
    return text;
}

FrameFacts frameFacts(const Frame& frame, const Window& window)
{
    FrameFacts facts;
    facts.hdu = std::to_string(frame.hdu());
    if (const std::string name = extensionName(frame.headerCards()); !name.empty())
        facts.hdu += " (" + name + ")";
    if (frame.planes() > 1)
        facts.plane = std::to_string(frame.plane()) + " of " + std::to_string(frame.planes());
    facts.width = frame.width();
    facts.height = frame.height();
    facts.bin = window.bin;
    // Both corners are inclusive, hence the - 1: from left 101, 375 pixel columns end at 475. The
    // extent is in frame pixels, not binned cells.
    const long long right = window.left + window.pixelColumns() - 1, top = window.bottom + window.pixelRows() - 1;
    facts.window = std::to_string(window.left) + "," + std::to_string(window.bottom) + " to " + std::to_string(right)
        + "," + std::to_string(top);
    return facts;
}

// A plane left empty by frameFacts, for a frame with a single one, is skipped. A full line reads
// "HDU 1 (SCI), plane 2 of 3, frame 1024 x 1024, bin 1, window 1,1 to 375,242".
std::string factsText(const FrameFacts& facts)
{
    std::string text = "HDU " + facts.hdu;
    if (!facts.plane.empty())
        text += ", plane " + facts.plane;
    return text + ", frame " + std::to_string(facts.width) + " x " + std::to_string(facts.height) + ", bin "
        + std::to_string(facts.bin) + ", window " + facts.window;
}

}  // namespace crescent::fits
