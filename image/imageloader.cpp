#include "image/imageloader.h"

#include "app/numbers.h"

#include <algorithm>
#include <string>

namespace crescent {
namespace {

int digitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return 99;
}

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

void FieldText::addOther(char c)
{
    const bool digit = c >= '0' && c <= '9';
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
            addIntegerDigit(c);
        } else {
            phase_ = c == '.' ? Phase::Fraction : Phase::Done;
        }
        return;
    case Phase::Integer:
        if (c == '.')
            phase_ = Phase::Fraction;
        else
            phase_ = upper(c) == 'E' || upper(c) == 'D' ? Phase::ExponentMark : Phase::Done;
        return;
    case Phase::Fraction:
        if (digit) {
            anyDigit_ = true;
            if (length_ == 0 && c == '0') {
                --scale_;
            } else if (length_ < keptDigits) {
                digits_[length_++] = c;
                --scale_;
            } else {
                droppedNonZero_ = droppedNonZero_ || c != '0';
            }
        } else {
            phase_ = anyDigit_ && (upper(c) == 'E' || upper(c) == 'D') ? Phase::ExponentMark : Phase::Done;
        }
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
        exponentDigits_ = true;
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
        if (digitValue(c) >= radix_) {
            phase_ = Phase::Done;
        } else if ((length_ > 0 || c != '0') && length_ < keptRadixDigits) {
            // Leading zeros add nothing; beyond the kept digits the value is past a double.
            digits_[length_++] = c;
        }
        return;
    case Phase::Done:
        return;
    }
}

double FieldText::value() const
{
    // The kept part is handed to parsenum in a form with the same nearest double.
    if (radix_ != 0)
        return parsenum(std::string(radix_ == 16 ? "&H" : "&O") + std::string(digits_, static_cast<std::size_t>(length_)));
    if (!anyDigit_)
        return 0;
    std::string text = negative_ ? "-" : "";
    if (length_ == 0)
        return parsenum(text + "0");
    text.append(digits_, static_cast<std::size_t>(length_));
    long long exponent = scale_ + (exponentDigits_ ? (exponentNegative_ ? -written_ : written_) : 0);
    if (droppedNonZero_) {
        // Any non-zero tail rounds alike: one digit stands for it.
        text += '1';
        --exponent;
    }
    // Beyond a million either way the number is past a double's range, as it is in the field.
    text += 'E' + std::to_string(std::clamp(exponent, -999999LL, 999999LL));
    return parsenum(text);
}

void ImageLoader::read(std::string_view block)
{
    const char* at = block.data();
    const char* const end = at + block.size();
    while (at < end) {
        if (field_.blank()) {
            // The common field, a line feed or none and up to 15 digits before its
            // separator, is the whole number those digits spell, exactly as parsenum reads it.
            const char* scan = at;
            while (scan < end && *scan == '\n')
                ++scan;
            const char* const digits = scan;
            std::uint64_t whole = 0;
            while (scan < end && scan - digits <= 15 && static_cast<unsigned char>(*scan - '0') < 10)
                whole = whole * 10 + static_cast<unsigned>(*scan++ - '0');
            if (scan > digits && scan - digits <= 15 && scan < end && (*scan == '\t' || *scan == '\r')) {
                store(static_cast<double>(whole), false);
                separator(*scan);
                at = scan + 1;
                continue;
            }
        }
        const char c = *at++;
        if (c == '\t' || c == '\r') {
            store(field_.value(), field_.blank());
            field_.clear();
            separator(c);
        } else {
            field_.add(c);
        }
    }
    progress_.reached(xpos_, ypos_);
}

void ImageLoader::store(double value, bool blank)
{
    if (xpos_ <= lastColumn && ypos_ <= lastRow)
        grid_.at(static_cast<int>(xpos_), static_cast<int>(ypos_)) = value;
    else if (!blank)
        cropped_ = true;
}

void ImageLoader::separator(char c)
{
    if (c == '\t') {
        ++xpos_;
    } else {
        xpos_ = 0;
        ++ypos_;
    }
}

}  // namespace crescent
