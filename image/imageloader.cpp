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
        if (written_ < 100000)
            written_ = written_ * 10 + (c - '0');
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
    if (radix_ != 0)
        return parsenum(std::string(radix_ == 16 ? "&H" : "&O") + std::string(digits_, static_cast<std::size_t>(length_)));
    if (!anyDigit_)
        return 0;
    const long long exponent = scale_ + (exponentDigits_ ? (exponentNegative_ ? -written_ : written_) : 0);
    if (length_ <= 15 && exponent == 0) {
        // A plain whole number below 10^15: exact in a double, as parsenum reads it.
        long long whole = 0;
        for (int i = 0; i < length_; ++i)
            whole = whole * 10 + (digits_[i] - '0');
        const double magnitude = static_cast<double>(whole);
        return negative_ ? -magnitude : magnitude;
    }
    std::string text = negative_ ? "-" : "";
    if (length_ == 0)
        return parsenum(text + "0");
    text.append(digits_, static_cast<std::size_t>(length_));
    // parsenum reads an exponent of up to six digits exactly; beyond that a value of at most
    // 64 digits is past the range of a double either way, as it is in the field itself.
    text += 'E' + std::to_string(std::clamp(exponent, -999999LL, 999999LL));
    return parsenum(text);
}

void ImageLoader::read(std::string_view block)
{
    for (const char c : block) {
        if (c == '\t') {
            store();
            progress_.fieldStored(xpos_);
            ++xpos_;
        } else if (c == '\r') {
            store();
            progress_.rowEnded(ypos_);
            xpos_ = 0;
            ++ypos_;
        } else {
            field_.add(c);
        }
    }
}

void ImageLoader::store()
{
    if (xpos_ <= lastColumn && ypos_ <= lastRow)
        grid_.at(static_cast<int>(xpos_), static_cast<int>(ypos_)) = field_.value();
    else if (!field_.blank())
        cropped_ = true;
    field_.clear();
}

}  // namespace crescent
