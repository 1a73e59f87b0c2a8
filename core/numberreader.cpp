/*
 * Recognises a number with a state machine and converts what was kept of it to a double. Digits of
 * the integer part are stored by add itself; other characters reach addOther, which moves phase_
 * forward until Done, where the rest of the text is ignored. value() only reads the collected
 * state, so it can be asked at any point. Short decimals take one exact multiplication or
 * division, longer ones go through from_chars.
 */
#include "core/numberreader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

namespace crescent {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
bool isExponentMark(char c) { return upper(c) == 'E' || upper(c) == 'D'; }

int digitValue(char c)
{
    if (isDigit(c))
        return c - '0';
    c = upper(c);
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // Not below either radix, so such a character ends a hexadecimal or octal number.
    return 99;
}

constexpr double largestFinite = std::numeric_limits<double>::max();

}  // namespace

void NumberReader::addOther(char c)
{
    const bool digit = isDigit(c);
    switch (phase_) {
    case Phase::Start:
        if (c == '&') {
            phase_ = Phase::Ampersand;
            return;
        }
        if (c == '+' || c == '-') {
            negative_ = c == '-';
            phase_ = Phase::Sign;
            return;
        }
        [[fallthrough]];
    case Phase::Sign:
        if (digit) {
            phase_ = Phase::Integer;
            addDigit(c, false);
        } else {
            phase_ = c == '.' ? Phase::Point : Phase::Done;
        }
        return;
    case Phase::Integer:
        phase_ = c == '.' ? Phase::Point : isExponentMark(c) ? Phase::ExponentMark : Phase::Done;
        return;
    case Phase::Point:
        // A point counts only with a digit after it; otherwise the number ended before it.
        if (digit) {
            phase_ = Phase::Fraction;
            addDigit(c, true);
        } else {
            // "12.x" stays 12, and "1.E5" is 1 because the exponent mark is no digit.
            phase_ = Phase::Done;
        }
        return;
    case Phase::Fraction:
        if (digit)
            addDigit(c, true);
        else
            phase_ = isExponentMark(c) ? Phase::ExponentMark : Phase::Done;
        return;
    case Phase::ExponentMark:
        if (c == '+' || c == '-') {
            exponentNegative_ = c == '-';
            phase_ = Phase::ExponentSign;
            return;
        }
        [[fallthrough]];
    case Phase::ExponentSign:
    case Phase::Exponent:
        if (!digit) {
            phase_ = Phase::Done;
            return;
        }
        phase_ = Phase::Exponent;
        // Set only by a real digit, so "5E" and "5E-" both stay 5.
        exponentDigits_ = true;
        // Holding the value after every digit keeps the next multiplication by ten from
        // overflowing.
        written_ = std::min(written_ * 10 + (c - '0'), exponentLimit);
        return;
    case Phase::Ampersand:
        if (upper(c) == 'H' || upper(c) == 'O') {
            radix_ = upper(c) == 'H' ? 16 : 8;
            phase_ = Phase::Radix;
        } else {
            phase_ = Phase::Done;
        }
        return;
    case Phase::Radix:
        if (const int value = digitValue(c); value < radix_)
            radixValue_ = radixValue_ * radix_ + value;  // past a double it stays infinite
        else
            phase_ = Phase::Done;
        return;
    case Phase::Done:
        return;
    }
}

double NumberReader::value() const
{
    if (radix_ != 0)
        return std::isinf(radixValue_) ? largestFinite : radixValue_;
    const double magnitude = decimalValue();
    // The test for zero keeps "-0" from giving -0.
    return negative_ && magnitude != 0 ? -magnitude : magnitude;
}

double NumberReader::decimalValue() const
{
    // Leading zeros are not kept, so this covers "000" as well as a text without digits.
    if (length_ == 0)
        return 0;
    const long long exponent = exponentDigits_ ? (exponentNegative_ ? -written_ : written_) : 0;
    long long power = scale_ + exponent;
    // leading_ holds the whole number only up to 19 digits. "1.25E3" has leading_ 125, scale_ -2
    // and exponent 3, so power is 1 and the result 1250.
    if (!droppedNonZero_ && length_ <= 19 && leading_ <= largestExactDigits && power >= -largestExactPower &&
        power <= largestExactPower)
        return scaledExactly(leading_, static_cast<int>(power));

    // The kept digits, a 1 standing for any non-zero tail (every such tail rounds alike),
    // and the power of ten, rounded as a whole by from_chars, which no locale touches.
    char number[keptDigits + 32];
    std::memcpy(number, digits_, static_cast<std::size_t>(length_));
    std::size_t size = static_cast<std::size_t>(length_);
    if (droppedNonZero_) {
        number[size++] = '1';
        // The added 1 stands one place below the last kept digit, so the power drops by one to
        // keep the others in place.
        --power;
    }
    // The first kept digit is never zero, so the value is also at least 10^(magnitude - 1); both
    // cutoffs below therefore lie safely outside what a double can hold.
    const long long magnitude = static_cast<long long>(size) + power;  // value < 10^magnitude
    if (magnitude > 310)
        return largestFinite;
    if (magnitude < -330)
        return 0;
    number[size++] = 'e';
    size = static_cast<std::size_t>(std::to_chars(number + size, number + sizeof number, power).ptr - number);
    double value = 0;
    // from_chars reports too large and too small with the same code, so the sign of magnitude
    // tells them apart.
    if (std::from_chars(number, number + size, value).ec == std::errc::result_out_of_range)
        return magnitude > 0 ? largestFinite : 0;
    return value;
}

}  // namespace crescent
