#pragma once
// Reading a tile's coded stream bit by bit, as CFITSIO's decoders do, to walk it before they do.

#include <cstddef>
#include <optional>

namespace crescent::fits::checks {

// Bits of a stream, the highest of each byte first.
class BitReader {
public:
    BitReader(const unsigned char* data, std::size_t size)
        : data_(data)
        , size_(size)
    {
    }
    bool skip(long long bits)
    {
        if (bits > static_cast<long long>(size_ * 8 - at_))
            return false;
        at_ += static_cast<std::size_t>(bits);
        return true;
    }
    std::optional<unsigned> read(int bits)
    {
        unsigned value = 0;
        for (int bit = 0; bit < bits; ++bit) {
            if (at_ >= size_ * 8)
                return std::nullopt;
            value = value << 1 | ((data_[at_ / 8] >> (7 - at_ % 8)) & 1u);
            ++at_;
        }
        return value;
    }
    bool skipZerosAndOne()  // a unary code
    {
        while (at_ < size_ * 8) {
            const bool one = (data_[at_ / 8] >> (7 - at_ % 8)) & 1u;
            ++at_;
            if (one)
                return true;
        }
        return false;
    }

    std::size_t position() const { return at_; }

private:
    const unsigned char* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

}  // namespace crescent::fits::checks
