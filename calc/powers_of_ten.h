#pragma once

#include <cstdint>
#include <optional>

namespace crossover {

// Beyond the table's last group (10 × 512): a larger divisor gives 0.
inline constexpr int kScaleLimit = 5120;

// x × 10^k, each factor the extended value nearest to its power of ten, each
// product or quotient rounded to extended.
long double ScaleByPowerOfTen(long double x, int k);

// ScaleByPowerOfTen(x, k) under the core's setting, then rounded to an integer,
// ties to even, all in integer arithmetic: no floating-point flag raised and
// none of the caller's setting read. Empty where x is not a normal number, a
// step would leave the normal range, or the integer does not fit 64 bits.
std::optional<std::uint64_t> ScaleByPowerOfTenToInteger(long double x, int k);

}  // namespace crossover
