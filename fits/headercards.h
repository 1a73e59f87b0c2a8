#pragma once
// A FITS header read as plain bytes, card by card, the way the checks look at it before
// CFITSIO is let near it; and the problem a check throws, in words that read after "HDU n: ".

#include <fitsio.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace crescent::fits::checks {

constexpr int cardLength = 80;
constexpr int blockLength = 2880;
constexpr long long mostAxes = 999;

struct Problem {
    std::string what;
};

std::string upper(std::string text);
std::string trimmed(std::string_view text);
std::optional<long long> wholeNumber(const std::string& value);
std::optional<double> finiteNumber(const std::string& value);
// A quoted FITS string without its quotes and trailing blanks.
std::optional<std::string> quotedText(const std::string& value);

// The cards of one header before its END card, each name with its value text as CFITSIO
// splits them.
class Header {
public:
    void add(const char* card);

    // The value text of `name`; nothing when it is absent. A keyword met twice is refused:
    // which of the two CFITSIO takes depends on where it last read.
    std::optional<std::string> find(const std::string& name) const;
    bool has(const std::string& name) const { return find(name).has_value(); }

    // The whole number `name` holds; refused when it is absent or holds another value.
    long long whole(const std::string& name) const;
    long long whole(const std::string& name, long long otherwise) const { return has(name) ? whole(name) : otherwise; }

    // The quoted text `name` holds; nothing when it is absent, refused when it is no text.
    std::optional<std::string> text(const std::string& name) const;

    std::size_t size() const { return cards_.size(); }
    const std::string& nameAt(std::size_t card) const { return cards_[card].name; }

    // Whether a TTYPEn names a column `name`.
    bool hasColumn(const std::string& name) const;

private:
    struct Card {
        std::string name;
        std::string value;
    };
    std::vector<Card> cards_;
};

// CFITSIO reads whole blocks: the last one may be cut short.
inline LONGLONG lastBlockEnd(long long fileSize) { return (fileSize + blockLength - 1) / blockLength * blockLength; }

// The header that starts at byte `start`; nothing when the file ends before its END card.
std::optional<Header> readHeader(fitsfile* file, LONGLONG start, long long fileSize);

// The keyword of axis `axis` (0-based): NAXIS1 for ("NAXIS", 0).
std::string axisKey(const char* name, std::size_t axis);

// a * b, or -1 where it is beyond any count.
long long product(long long a, long long b);

bool isPixelType(long long bitpix);

}  // namespace crescent::fits::checks
