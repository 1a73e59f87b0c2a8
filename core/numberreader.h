#pragma once
// The number grammar of image fields and text boxes, read one character at a time: parsenum
// and the image loader both read through it. Blanks, tabs and line feeds are ignored
// anywhere; the longest leading number counts: an optional sign, digits, at most one decimal
// point that has digits after it, an optional exponent (E or D, an optional sign, digits);
// "&H" / "&O" at the start read hexadecimal / octal digits. A text without a number is 0.
// Only what can still change the number is kept, so a text of any length costs bounded
// memory and linear time.

#include <cstdint>

namespace crescent {

// Powers of ten a double holds exactly.
inline constexpr double exactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                              1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
inline constexpr int largestExactPower = 22;
inline constexpr std::uint64_t largestExactDigits = std::uint64_t(1) << 53;

// digits x 10^power, rounded to the nearest double, for digits up to largestExactDigits and
// power within +-largestExactPower: both are exact doubles, so one rounding is all there is.
inline double scaledExactly(std::uint64_t digits, int power)
{
    const double exact = static_cast<double>(digits);
    return power >= 0 ? exact * exactPowersOfTen[power] : exact / exactPowersOfTen[-power];
}

class NumberReader {
public:
    void add(char c)
    {
        if (c == ' ' || c == '\t' || c == '\n')
            return;
        if (phase_ == Phase::Integer && c >= '0' && c <= '9')
            addDigit(c, false);
        else if (phase_ != Phase::Done)
            addOther(c);
    }
    // The number of everything added since the last clear(): a decimal rounded to the
    // nearest double as a whole, however long; always finite (held at the largest finite
    // double of its sign), never -0.
    double value() const;
    void clear()
    {
        phase_ = Phase::Start;
        negative_ = droppedNonZero_ = exponentNegative_ = exponentDigits_ = false;
        radix_ = length_ = 0;
        leading_ = 0;
        scale_ = written_ = 0;
        radixValue_ = 0;
    }

private:
    enum class Phase { Start, Ampersand, Radix, Sign, Integer, Point, Fraction, ExponentMark, ExponentSign, Exponent, Done };
    // Past this many significant digits a decimal's nearest double depends only on whether
    // any later digit is non-zero (a halfway point between doubles has at most 768).
    static constexpr int keptDigits = 800;
    // The written exponent is held here: far beyond any double, far inside a long long.
    static constexpr long long exponentLimit = 1'000'000'000'000;

    void addDigit(char c, bool afterPoint)
    {
        if (length_ == 0 && c == '0') {
            scale_ -= afterPoint ? 1 : 0;
        } else if (length_ < keptDigits) {
            if (length_ < 19)
                leading_ = leading_ * 10 + static_cast<std::uint64_t>(c - '0');
            digits_[length_++] = c;
            scale_ -= afterPoint ? 1 : 0;
        } else {
            scale_ += afterPoint ? 0 : 1;
            droppedNonZero_ = droppedNonZero_ || c != '0';
        }
    }
    void addOther(char c);
    double decimalValue() const;

    Phase phase_ = Phase::Start;
    bool negative_ = false;
    bool droppedNonZero_ = false;
    bool exponentNegative_ = false;
    bool exponentDigits_ = false;
    int radix_ = 0;
    int length_ = 0;             // significant digits kept
    std::uint64_t leading_ = 0;  // the first 19 of them as a whole number
    long long scale_ = 0;        // power of ten the kept digits are scaled by
    long long written_ = 0;      // the exponent as written, held at exponentLimit
    double radixValue_ = 0;
    char digits_[keptDigits];
};

}  // namespace crescent
