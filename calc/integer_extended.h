#pragma once

#include <cstdint>
#include <cstring>
#include <optional>

namespace crossover {

// An extended number as significand × 2^exponent in integer registers, whose
// products and quotients round to nearest, ties to even, exactly as the x87
// unit does under the core's setting. It raises no flag and reads no setting,
// so a conversion that needs nothing else can leave the caller's floating-point
// unit untouched. It holds only normal numbers: a step whose result would
// leave the normal range, where the x87 unit would round differently, gives an
// empty value, and the caller takes the x87 route instead.
class IntegerExtended {
public:
    // Empty unless x is a normal number.
    explicit IntegerExtended(long double x)
    {
        unsigned char bytes[10];
        std::memcpy(bytes, &x, sizeof bytes);
        std::memcpy(&significand_, bytes, 8);
        const int field = (bytes[8] | (bytes[9] << 8)) & 0x7FFF;
        exponent_ = field - kBias;
        valid_ = field != 0 && field != 0x7FFF && (significand_ >> 63) != 0;
    }

    bool Valid() const { return valid_; }

    friend IntegerExtended operator*(IntegerExtended a, IntegerExtended b)
    {
        if (!a.valid_ || !b.valid_)
            return Empty();
        // Both significands lie in [2^63, 2^64), so the product has 127 or 128 bits.
        const unsigned __int128 product = static_cast<unsigned __int128>(a.significand_) * b.significand_;
        const int shift = (product >> 127) != 0 ? 64 : 63;
        const auto kept = static_cast<std::uint64_t>(product >> shift);
        const unsigned __int128 rest = product & ((static_cast<unsigned __int128>(1) << shift) - 1);
        const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
        return Rounded(kept, rest > half || (rest == half && (kept & 1)), a.exponent_ + b.exponent_ + shift - 63);
    }

    friend IntegerExtended operator/(IntegerExtended a, IntegerExtended b)
    {
        if (!a.valid_ || !b.valid_)
            return Empty();
        // a × 2^64 / b lies in (2^63, 2^65): 64 or 65 bits before rounding.
        const unsigned __int128 dividend = static_cast<unsigned __int128>(a.significand_) << 64;
        const unsigned __int128 quotient = dividend / b.significand_;
        const auto remainder = static_cast<std::uint64_t>(dividend % b.significand_);
        int exponent = a.exponent_ - b.exponent_ - 1;
        if ((quotient >> 64) != 0) {
            // One bit more than fits: it is the half, and the remainder says
            // whether anything lies beyond it.
            const auto kept = static_cast<std::uint64_t>(quotient >> 1);
            const bool roundUp = (quotient & 1) && (remainder != 0 || (kept & 1));
            return Rounded(kept, roundUp, exponent + 1);
        }
        const auto kept = static_cast<std::uint64_t>(quotient);
        // The remainder against half the divisor, without overflowing 64 bits.
        const std::uint64_t other = b.significand_ - remainder;
        const bool roundUp = remainder > other || (remainder == other && (kept & 1));
        return Rounded(kept, roundUp, exponent);
    }

    IntegerExtended& operator*=(IntegerExtended factor) { return *this = *this * factor; }

    // The value rounded to an integer, ties to even; empty when it does not fit
    // 64 bits.
    std::optional<std::uint64_t> RoundedToInteger() const
    {
        if (!valid_)
            return std::nullopt;
        // value = significand × 2^(exponent - 63)
        const int shift = 63 - exponent_;
        if (shift < 0)
            return std::nullopt;
        if (shift == 0)
            return significand_;
        if (shift > 64)  // below a half
            return 0;
        if (shift == 64)  // in [1/2, 1): the tie goes to 0
            return significand_ > (std::uint64_t{1} << 63) ? 1 : 0;
        const std::uint64_t whole = significand_ >> shift;
        const std::uint64_t rest = significand_ & ((std::uint64_t{1} << shift) - 1);
        const std::uint64_t half = std::uint64_t{1} << (shift - 1);
        return whole + ((rest > half || (rest == half && (whole & 1))) ? 1 : 0);
    }

private:
    static constexpr int kBias = 16383;

    IntegerExtended() = default;

    static IntegerExtended Empty() { return IntegerExtended(); }

    // kept × 2^(exponent - 63), one added when it rounds up; a carry out of the
    // top bit moves the exponent.
    static IntegerExtended Rounded(std::uint64_t kept, bool roundUp, int exponent)
    {
        IntegerExtended result;
        result.significand_ = kept + (roundUp ? 1 : 0);
        if (result.significand_ == 0) {
            result.significand_ = std::uint64_t{1} << 63;
            ++exponent;
        }
        result.exponent_ = exponent;
        result.valid_ = exponent + kBias > 0 && exponent + kBias < 0x7FFF;
        return result;
    }

    std::uint64_t significand_ = 0;
    int exponent_ = 0;  // of the significand's top bit
    bool valid_ = false;
};

}  // namespace crossover
