#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

// The draws of the tolerance analysis, written again from what it states, so
// that a test can build the very network of a sample: sample s has the stream
// SplitMix64(seed, s + 1), and part j's factor comes from that stream's
// (j + 1)-th output x as 1 + t·(2u − 1) with u = ⌊x / 2¹¹⌋ / 2⁵³.
inline std::uint64_t SplitMix64(std::uint64_t seed, std::uint64_t n)
{
    std::uint64_t z = seed + n * 0x9E3779B97F4A7C15u;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
}

// The factor of part `part` in sample `sample` for a tolerance of `fraction` (0.05 for 5 %).
inline long double DrawnFactor(std::uint64_t seed, std::size_t sample, std::size_t part, long double fraction)
{
    const std::uint64_t x = SplitMix64(SplitMix64(seed, sample + 1), part + 1);
    return 1 + fraction * (2 * std::ldexp(static_cast<long double>(x >> 11), -53) - 1);
}
