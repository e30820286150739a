#include "powers_of_ten.h"

namespace crossover {
namespace {

#include "powers_of_ten.inc"

}  // namespace

long double ScaleByPowerOfTen(long double x, int k)
{
    if (k >= 0 && k < 32)  // the common case of NumberToText: one factor
        return x * kPowersOfTen[k];
    const bool divide = k < 0;
    long long n = divide ? -static_cast<long long>(k) : k;
    if (divide && n >= kScaleLimit)
        return 0.0L;
    // The conversions never ask for this much; it keeps the table in bounds.
    for (; n >= kScaleLimit; n -= 4608)
        x *= kPowersOfTen512[8];

    const auto apply = [&](long double factor) { x = divide ? x / factor : x * factor; };
    apply(kPowersOfTen[n % 32]);  // a factor of 1 leaves x as it is
    if (const long long middle = (n / 32) % 16; middle != 0)
        apply(kPowersOfTen32[middle - 1]);
    if (const long long high = n / 512; high != 0)
        apply(kPowersOfTen512[high - 1]);
    return x;
}

}  // namespace crossover
