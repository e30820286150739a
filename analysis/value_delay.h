#pragma once

// The group delay of one value and its slope, in the ways the analysis's sweeps
// take it; used inside the library's public entries, which set up the
// floating-point unit for it.

#include <cmath>
#include <complex>
#include <limits>
#include <span>

#include "cascade.h"

namespace crossover::analysis::detail {

// Where a value's square in double lies for its group delay to be taken in double.
constexpr double kSquareLowest = 1e-290, kSquareHighest = 1e290;

// The delay of a value and its slope where the value's square lies well inside
// double's range: one division in double, the precision the slopes are carried
// in. NaN elsewhere, for MendDelays, which the sweeps leave out so that they
// keep their extended values in registers.
[[gnu::always_inline]] inline double DelayOfDouble(std::complex<double> z, std::complex<double> slope)
{
    const double x = z.real(), y = z.imag();
    const double square = x * x + y * y;
    const double delay = -1000 * ((slope.imag() * x - slope.real() * y) / square);
    return square >= kSquareLowest && square <= kSquareHighest && std::isfinite(delay)
               ? delay
               : std::numeric_limits<double>::quiet_NaN();
}

[[gnu::always_inline]] inline double DelayInDouble(Complex z, std::complex<double> slope)
{
    return DelayOfDouble({static_cast<double>(z.real()), static_cast<double>(z.imag())}, slope);
}

// The delay where double could not take it: as the extended product with the
// reciprocal, NaN at an exact null, a missing value, or beyond double's range.
inline double DelayBeyondDouble(Complex z, std::complex<double> slope)
{
    if (z == Complex{})
        return std::numeric_limits<double>::quiet_NaN();
    const double delay = static_cast<double>(-1000 * (Complex(slope) * Reciprocal(z)).imag());
    return std::isfinite(delay) ? delay : std::numeric_limits<double>::quiet_NaN();
}

inline double DelayMs(Complex z, std::complex<double> slope)
{
    const double delay = DelayInDouble(z, slope);
    return std::isnan(delay) ? DelayBeyondDouble(z, slope) : delay;
}

// The delays a sweep's DelayInDouble left missing, taken again beyond double.
inline void MendDelays(std::span<const Complex> values, std::span<const std::complex<double>> slopes,
                       std::span<double> delays)
{
    for (std::size_t k = 0; k < delays.size(); ++k)
        if (std::isnan(delays[k]))
            delays[k] = DelayBeyondDouble(values[k], slopes[k]);
}

}  // namespace crossover::analysis::detail
