#pragma once
// The number grammar read the slow, plain way, as a reference for the fast readers in
// parsenum and the image loader: blanks, tabs and line feeds removed first, every digit
// kept, strtod in the C locale doing the rounding, radix digits multiplied in one by one.

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

#include <locale.h>

namespace reference {

// Kinds of random text that reach every corner of the grammar: a name, the characters
// drawn from, the longest text.
struct RandomTextKind {
    const char* name;
    const char* alphabet;
    int longest;
};
inline constexpr RandomTextKind randomTextKinds[] = {
    {"digits", "0123456789", 20},
    {"decimals", "0123456789.eEdD+-", 12},
    {"long decimals", "0123456789.eEdD+-", 80},
    {"zeros, radix and blanks", "00000123.eE-+ \n&HhOoFf8", 80},
    {"points and junk", "0.1e-+ x&HO9", 80},
};

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Held at the largest finite double of its sign, and zero without a sign.
inline double heldFinite(double value)
{
    if (std::isinf(value))
        return std::copysign(std::numeric_limits<double>::max(), value);
    return value == 0 ? 0.0 : value;
}

inline double parse(std::string_view raw)
{
    std::string text;
    for (const char c : raw)
        if (c != ' ' && c != '\t' && c != '\n')
            text += c;
    text += '\0';
    std::size_t i = 0;
    if (text[0] == '&') {
        const char kind = static_cast<char>(text[1] | 0x20);
        const int radix = kind == 'h' ? 16 : kind == 'o' ? 8 : 0;
        if (radix == 0)
            return 0;
        double value = 0;
        for (i = 2;; ++i) {
            const char c = static_cast<char>(text[i] | 0x20);
            const int digit = isDigit(text[i]) ? text[i] - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : 99;
            if (digit >= radix)
                break;
            value = value * radix + digit;
        }
        return heldFinite(value);
    }
    std::string number;
    if (text[i] == '+' || text[i] == '-')
        number += text[i++];
    bool anyDigit = false;
    for (; isDigit(text[i]); ++i, anyDigit = true)
        number += text[i];
    // A point belongs to the number only with a digit after it; without one the number,
    // exponent and all, ends before the point.
    const bool pointWithoutDigits = text[i] == '.' && !isDigit(text[i + 1]);
    if (text[i] == '.' && !pointWithoutDigits) {
        number += text[i++];
        for (; isDigit(text[i]); ++i, anyDigit = true)
            number += text[i];
    }
    if (!anyDigit)
        return 0;
    if (!pointWithoutDigits && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
        std::size_t j = i + 1;
        std::string exponent = "e";
        if (text[j] == '+' || text[j] == '-')
            exponent += text[j++];
        if (isDigit(text[j])) {
            for (; isDigit(text[j]); ++j)
                exponent += text[j];
            number += exponent;
        }
    }
    static const locale_t plainC = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return heldFinite(strtod_l(number.c_str(), nullptr, plainC));
}

}  // namespace reference
