#include "powers_of_ten.h"

#include "integer_extended.h"

namespace crossover {
namespace {

#include "powers_of_ten.inc"

// One sequence of factors for both ways of computing, so that the integer one
// rounds at the very steps the x87 one does.
template <typename Number>
Number Scale(Number x, int k, Number zero)
{
    if (k >= 0 && k < 32)  // the common case of NumberToText: one factor
        return x * Number(kPowersOfTen[k]);
    const bool divide = k < 0;
    long long n = divide ? -static_cast<long long>(k) : k;
    if (divide && n >= kScaleLimit)
        return zero;
    // The conversions never ask for this much; it keeps the table in bounds.
    for (; n >= kScaleLimit; n -= 4608)
        x *= Number(kPowersOfTen512[8]);

    const auto apply = [&](long double factor) { x = divide ? x / Number(factor) : x * Number(factor); };
    apply(kPowersOfTen[n % 32]);  // a factor of 1 leaves x as it is
    if (const long long middle = (n / 32) % 16; middle != 0)
        apply(kPowersOfTen32[middle - 1]);
    if (const long long high = n / 512; high != 0)
        apply(kPowersOfTen512[high - 1]);
    return x;
}

}  // namespace

long double ScaleByPowerOfTen(long double x, int k) { return Scale(x, k, 0.0L); }

std::optional<std::uint64_t> ScaleByPowerOfTenToInteger(long double x, int k)
{
    // Zero is not a normal number: that step gives an empty value.
    return Scale(IntegerExtended(x), k, IntegerExtended(0.0L)).RoundedToInteger();
}

}  // namespace crossover
