/*
 * Reads a FITS header from the file block by block and gives strict answers about its keywords.
 * readHeader() passes each card to Header::add(), which has CFITSIO split it and stores the value
 * as text. Interpretation waits until a keyword is asked for, so a malformed value raises a
 * Problem only when that keyword is read. The free parsers report failure as an empty optional,
 * which whole() and text() turn into the Problem.
 */
#include "fits/headercards.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

// Reads bytes where ffmbyt (fitsio.h) put the file's position; CFITSIO exports it, but
// declares it only in a header without C linkage.
extern "C" int ffgbyt(fitsfile* file, LONGLONG bytes, void* buffer, int* status);
constexpr int reportEndOfFile = 0;  // REPORT_EOF of that header, for ffmbyt

namespace crescent::fits::checks {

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
    // Keeps out what strtoll would skip by itself, such as a leading tab. The end test below then
    // refuses 1-2 or a lone sign, and errno a number beyond long long.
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
    // Keeps out the words and hexadecimal forms strtod also takes, such as nan, inf and 0x10. A D
    // exponent then becomes E: 1.5D3 reads as 1500, while 1E999 overflows to infinity and is
    // refused.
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

void Header::add(const char* card)
{
    char text[FLEN_CARD] = {};
    // The card need not be terminated, but must have 80 bytes; the zeroed byte after them ends the
    // text.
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
    // A card whose value does not parse is kept with an empty one: it still counts as present and
    // as a duplicate, and whole() and text() refuse it.
    cards_.push_back({upper(terminated(name, sizeof name)), status == 0 ? terminated(value, sizeof value) : ""});
}

std::optional<std::string> Header::find(const std::string& name) const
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

long long Header::whole(const std::string& name) const
{
    const std::optional<std::string> value = find(name);
    if (!value)
        throw Problem{name + " is missing"};
    const std::optional<long long> number = wholeNumber(*value);
    if (!number)
        throw Problem{name + " = " + trimmed(*value) + " is not a whole number"};
    return *number;
}

std::optional<std::string> Header::text(const std::string& name) const
{
    const std::optional<std::string> value = find(name);
    if (!value)
        return std::nullopt;
    const std::optional<std::string> inside = quotedText(*value);
    if (!inside)
        throw Problem{name + " = " + trimmed(*value) + " is not a quoted text"};
    return inside;
}

bool Header::hasColumn(const std::string& name) const
{
    // Only the column's side is put in capitals, so `name` must be given in capitals to match.
    for (const auto& [cardName, value] : cards_)
        if (cardName.rfind("TTYPE", 0) == 0 && upper(quotedText(value).value_or("")) == name)
            return true;
    return false;
}

std::optional<Header> readHeader(fitsfile* file, LONGLONG start, long long fileSize)
{
    Header header;
    std::array<char, blockLength> block {};
    // The bound is the file's size rounded up to whole blocks: 3000 bytes count as 5760, so a
    // header that starts at 2880 is still read.
    for (LONGLONG at = start; at >= 0 && at + blockLength <= lastBlockEnd(fileSize); at += blockLength) {
        int status = 0;
        if (ffmbyt(file, at, reportEndOfFile, &status) > 0 || ffgbyt(file, blockLength, block.data(), &status) > 0) {
            // Empties CFITSIO's message stack, so this failure does not turn up in a later report.
            fits_clear_errmsg();
            return std::nullopt;
        }
        for (int card = 0; card < blockLength; card += cardLength) {
            // The five blanks are part of the test: a keyword that merely begins with END does not
            // close the header.
            if (std::string_view(block.data() + card, 8) == "END     ")
                return header;
            header.add(block.data() + card);
        }
    }
    return std::nullopt;
}

std::string axisKey(const char* name, std::size_t axis) { return name + std::to_string(axis + 1); }

long long product(long long a, long long b)
{
    // Divides before multiplying, since overflow of a signed product is undefined. Both counts are
    // taken to be 0 or more, so -1 cannot be a real product.
    return b != 0 && a > std::numeric_limits<long long>::max() / b ? -1 : a * b;
}

bool isPixelType(long long bitpix)
{
    static constexpr long long pixelTypes[] = {8, 16, 32, 64, -32, -64};
    return std::find(std::begin(pixelTypes), std::end(pixelTypes), bitpix) != std::end(pixelTypes);
}

}  // namespace crescent::fits::checks
