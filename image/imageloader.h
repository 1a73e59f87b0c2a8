#pragma once
// Reading an image file into the grid, character by character: a tab ends a field, a
// carriage return ends a field and the row, every other character (a line feed too) is
// part of the next field; a field becomes its parsenum value when its separator arrives,
// and what follows the last separator is dropped. The file may come in blocks of any
// size; the grid is not cleared first.

#include "core/imagegrid.h"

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
        negative_ = anyDigit_ = droppedNonZero_ = exponentNegative_ = exponentDigits_ = false;
        radix_ = length_ = 0;
        scale_ = written_ = 0;
    }

private:
    enum class Phase { Start, Ampersand, Radix, Sign, Integer, Fraction, ExponentMark, ExponentSign, Exponent, Done };
    // Past this many significant digits a decimal's nearest double depends only on whether
    // any later digit is non-zero (a halfway point between doubles has at most 768).
    static constexpr int keptDigits = 800;
    // Enough digits after the leading zeros to overflow a double in base 8 or 16.
    static constexpr int keptRadixDigits = 400;
    // The written exponent is held here: far beyond any double, far inside a long long.
    static constexpr long long exponentLimit = 1'000'000'000'000;

    void addIntegerDigit(char c)
    {
        anyDigit_ = true;
        if (length_ == 0 && c == '0')
            return;
        if (length_ < keptDigits) {
            digits_[length_++] = c;
        } else {
            ++scale_;
            droppedNonZero_ = droppedNonZero_ || c != '0';
        }
    }
    void addOther(char c);

    Phase phase_ = Phase::Start;
    bool blank_ = true;
    bool negative_ = false;
    bool anyDigit_ = false;
    int radix_ = 0;
    int length_ = 0;             // significant digits kept (decimal) or digits kept (radix)
    bool droppedNonZero_ = false;
    char digits_[keptDigits > keptRadixDigits ? keptDigits : keptRadixDigits];
    long long scale_ = 0;        // power of ten the kept decimal digits are scaled by
    bool exponentNegative_ = false;
    bool exponentDigits_ = false;
    long long written_ = 0;      // the exponent as written, held at exponentLimit
};

class ImageLoader {
public:
    // Told after each block where the next field goes: the fields stored in the current
    // row so far are columns 0 .. xpos - 1, the rows ended so far 0 .. ypos - 1.
    class Progress {
    public:
        virtual ~Progress() = default;
        virtual void reached(std::int64_t xpos, std::int64_t ypos) = 0;
    };

    ImageLoader(ImageGrid& grid, Progress& progress) : grid_(grid), progress_(progress) {}

    void read(std::string_view block);

    // A value (a field with more than blanks) fell beyond column 374 or row 241 and was
    // ignored: there is no cell for it.
    bool cropped() const { return cropped_; }

private:
    void store(double value, bool blank);
    void separator(char c);  // moves on after the field it ends is stored
    // Stores the common fields from `at`, which starts a field, and returns where the
    // first field they cannot take starts: an uncommon one, or one too near `end`.
    const char* readCommonFields(const char* at, const char* end);

    ImageGrid& grid_;
    Progress& progress_;
    FieldText field_;
    std::int64_t xpos_ = 0;
    std::int64_t ypos_ = 0;
    bool cropped_ = false;
    bool atFieldStart_ = true;  // no character of the current field read yet
};

}  // namespace crescent
