#pragma once
// Reading an image file into the grid, character by character: a tab ends a field, a
// carriage return ends a field and the row, every other character (a line feed too) is
// part of the next field; a field becomes its parsenum value when its separator arrives,
// and what follows the last separator is dropped. The file may come in blocks of any
// size; the grid is not cleared first.

#include "image/imagegrid.h"

#include <cstdint>
#include <string_view>

namespace crescent {

// The text of one field, kept only as far as it can still change the field's number, so
// a field of any length costs bounded memory and linear time. value() is parsenum of all
// the characters added since the last clear().
class FieldText {
public:
    void add(char c)
    {
        if (c == ' ' || c == '\t' || c == '\n')
            return;  // parsenum ignores these anywhere
        blank_ = false;
        if (phase_ == Phase::Integer && c >= '0' && c <= '9')
            addIntegerDigit(c);
        else if (phase_ != Phase::Done)
            addOther(c);
    }
    double value() const;
    // Nothing but blanks and line feeds: an empty field, not a value.
    bool blank() const { return blank_; }
    void clear()
    {
        phase_ = Phase::Start;
        blank_ = true;
        negative_ = anyDigit_ = exponentNegative_ = exponentDigits_ = false;
        radix_ = length_ = 0;
        scale_ = written_ = 0;
    }

private:
    enum class Phase { Start, Ampersand, Radix, Sign, Integer, Fraction, ExponentMark, ExponentSign, Exponent, Done };
    // parsenum itself keeps 40 significant digits; keeping more changes nothing, as the
    // digits kept beyond its limit are read back as integer digits and scaled.
    static constexpr int keptDigits = 64;
    // Enough digits after the leading zeros to overflow a double in base 8 or 16.
    static constexpr int keptRadixDigits = 400;

    void addIntegerDigit(char c)
    {
        anyDigit_ = true;
        if (length_ == 0 && c == '0')
            return;
        if (length_ < keptDigits)
            digits_[length_++] = c;
        else
            ++scale_;
    }
    void addOther(char c);

    Phase phase_ = Phase::Start;
    bool blank_ = true;
    bool negative_ = false;
    bool anyDigit_ = false;
    int radix_ = 0;
    int length_ = 0;             // significant digits kept (decimal) or digits kept (radix)
    char digits_[keptRadixDigits];
    long long scale_ = 0;        // power of ten the kept decimal digits are scaled by
    bool exponentNegative_ = false;
    bool exponentDigits_ = false;
    long long written_ = 0;      // the exponent as written, saturating like parsenum's
};

class ImageLoader {
public:
    // Told after each stored field and each row end, with the position it ended at.
    class Progress {
    public:
        virtual ~Progress() = default;
        virtual void fieldStored(std::int64_t column) = 0;
        virtual void rowEnded(std::int64_t row) = 0;
    };

    ImageLoader(ImageGrid& grid, Progress& progress) : grid_(grid), progress_(progress) {}

    void read(std::string_view block);

    // A value (a field with more than blanks) fell beyond column 374 or row 241 and was
    // ignored: there is no cell for it.
    bool cropped() const { return cropped_; }

private:
    void store();

    ImageGrid& grid_;
    Progress& progress_;
    FieldText field_;
    std::int64_t xpos_ = 0;
    std::int64_t ypos_ = 0;
    bool cropped_ = false;
};

}  // namespace crescent
