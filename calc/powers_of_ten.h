#pragma once

namespace crossover {

// Beyond the table's last group (10 × 512): a larger divisor gives 0.
inline constexpr int kScaleLimit = 5120;

// x × 10^k, each factor the extended value nearest to its power of ten, each
// product or quotient rounded to extended.
long double ScaleByPowerOfTen(long double x, int k);

}  // namespace crossover
