#include "core/numbers.h"

#include <algorithm>
#include <charconv>
#include <system_error>

namespace crescent {
namespace {

bool isIgnored(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

double finite(double value)
{
    if (std::isinf(value))
        return value > 0 ? std::numeric_limits<double>::max() : -std::numeric_limits<double>::max();
    return value;
}

int digitValue(char c)
{
    if (isDigit(c))
        return c - '0';
    c = upper(c);
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 99;
}

// Walks a text, stepping over the characters that never count.
class Cursor {
public:
    explicit Cursor(std::string_view text) : text_(text) {}
    // The next character that counts, or NUL at the end.
    char peek()
    {
        while (pos_ < text_.size() && isIgnored(text_[pos_]))
            ++pos_;
        return pos_ < text_.size() ? text_[pos_] : '\0';
    }
    void advance() { ++pos_; }
    size_t position() const { return pos_; }
    void moveTo(size_t pos) { pos_ = pos; }

private:
    std::string_view text_;
    size_t pos_ = 0;
};

// Digits of "&H..." / "&O..." after the prefix; the magnitude is read unsigned.
double parseRadix(Cursor& cursor, int radix)
{
    double value = 0;
    for (int digit = digitValue(cursor.peek()); digit < radix; digit = digitValue(cursor.peek())) {
        value = value * radix + digit;
        cursor.advance();
    }
    return finite(value);
}

// Significant digits beyond this many never change the nearest double (a halfway point between
// two doubles has at most 768), so later ones only count as "more than nothing".
constexpr size_t keptDigits = 800;
// Exponents are held at this size: far beyond any double, far inside a long long.
constexpr long long exponentLimit = 1'000'000'000'000;

// The leading decimal number, rounded to the nearest double as a whole, however many digits
// it has. Read without the C library's locale, so a decimal comma setting changes nothing.
double parseDecimal(Cursor& cursor)
{
    bool negative = false;
    char c = cursor.peek();
    if (c == '+' || c == '-') {
        negative = c == '-';
        cursor.advance();
        c = cursor.peek();
    }

    // value = digits x 10^scale; leading zeros are not kept, dropped digits leave a sticky mark.
    std::string digits;
    long long scale = 0;
    bool anyDigit = false;
    bool droppedNonZero = false;
    auto take = [&](char digit, bool afterPoint) {
        anyDigit = true;
        if (digits.empty() && digit == '0') {
            scale -= afterPoint ? 1 : 0;
        } else if (digits.size() < keptDigits) {
            digits += digit;
            scale -= afterPoint ? 1 : 0;
        } else {
            scale += afterPoint ? 0 : 1;
            droppedNonZero = droppedNonZero || digit != '0';
        }
    };
    for (; isDigit(c); c = cursor.peek()) {
        take(c, false);
        cursor.advance();
    }
    if (c == '.') {
        const size_t pointPos = cursor.position();
        cursor.advance();
        c = cursor.peek();
        if (!isDigit(c))
            cursor.moveTo(pointPos + 1);
        for (; isDigit(c); c = cursor.peek()) {
            take(c, true);
            cursor.advance();
        }
    }
    if (!anyDigit)
        return 0;

    long long exponent = 0;
    c = upper(cursor.peek());
    if (c == 'E' || c == 'D') {
        const size_t markPos = cursor.position();
        cursor.advance();
        char s = cursor.peek();
        bool negativeExponent = false;
        if (s == '+' || s == '-') {
            negativeExponent = s == '-';
            cursor.advance();
            s = cursor.peek();
        }
        if (isDigit(s)) {
            for (; isDigit(s); s = cursor.peek()) {
                exponent = std::min(exponent * 10 + (s - '0'), exponentLimit);
                cursor.advance();
            }
            exponent = negativeExponent ? -exponent : exponent;
        } else {
            cursor.moveTo(markPos);
        }
    }
    if (digits.empty())
        return 0;
    if (droppedNonZero) {
        digits += '1';
        --scale;
    }

    const long long power = scale + exponent;
    const long long magnitude = static_cast<long long>(digits.size()) + power;  // value < 10^magnitude
    const double largest = std::numeric_limits<double>::max();
    double value = 0;
    if (magnitude > 310) {
        value = largest;
    } else if (magnitude >= -330) {
        const std::string number = digits + 'e' + std::to_string(power);
        const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
        if (result.ec == std::errc::result_out_of_range)
            value = magnitude > 0 ? largest : 0;
    }
    return negative && value != 0 ? -value : value;
}

}  // namespace

double parsenum(std::string_view text)
{
    Cursor cursor(text);
    if (cursor.peek() == '&') {
        cursor.advance();
        const char kind = upper(cursor.peek());
        cursor.advance();
        if (kind == 'H')
            return parseRadix(cursor, 16);
        if (kind == 'O')
            return parseRadix(cursor, 8);
        return 0;
    }
    return parseDecimal(cursor);
}

std::int32_t intFloor(double value)
{
    if (std::isnan(value))
        return 0;
    return roundHalfEven<std::int32_t>(std::floor(value));
}

std::string plainDecimal(double value, int significantDigits)
{
    if (std::isnan(value))
        return "0";
    value = finite(value);
    if (value == 0)
        return "0";

    // Round to the wanted significant digits first (a double has no more than 17 that count),
    // then lay the digits out without exponent.
    const int precision = std::clamp(significantDigits, 1, 17) - 1;
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, precision);
    const std::string_view scientific(buffer, static_cast<size_t>(written.ptr - buffer));
    const size_t e = scientific.find('e');
    const bool negative = value < 0;
    std::string digits;
    for (char c : scientific.substr(0, e))
        if (isDigit(c))
            digits += c;
    int exponent = 0;
    std::from_chars(scientific.data() + e + 1 + (scientific[e + 1] == '+' ? 1 : 0), scientific.data() + scientific.size(), exponent);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::string text;
    const int pointAfter = exponent + 1;  // digits before the decimal point
    if (pointAfter <= 0) {
        text = "0." + std::string(static_cast<size_t>(-pointAfter), '0') + digits;
    } else if (static_cast<size_t>(pointAfter) >= digits.size()) {
        text = digits + std::string(static_cast<size_t>(pointAfter) - digits.size(), '0');
    } else {
        text = digits.substr(0, static_cast<size_t>(pointAfter)) + "." + digits.substr(static_cast<size_t>(pointAfter));
    }
    return negative ? "-" + text : text;
}

std::string numberLine(float value)
{
    std::string digits = singleText(value);
    if (!digits.empty() && digits[0] == '-')
        return digits + " \r\n";
    return " " + digits + " \r\n";
}

}  // namespace crescent
