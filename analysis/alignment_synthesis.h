#pragma once

// The normalised filters behind the alignments, at 1 ohm and 1 rad/s; used
// inside the library's public entries, which set up the floating-point unit.

#include <span>
#include <vector>

#include "alignment.h"

namespace crossover::analysis::detail {

// D of the low-pass target 1 / D(s), lowest power first, with D(0) = 1 and the
// crossover at s = j. The high-pass target is 1 / D(1/s).
std::vector<long double> TargetPolynomial(Alignment alignment);

// The low-pass ladder that gives exactly 1 / D(s) into 1 ohm from a voltage
// source: L1, C1, L2, C2 … in henries and farads, from the source. The
// high-pass of D(1/s) has the reciprocal values, C1 for L1 and L1 for C1.
// Precondition: D is a Hurwitz polynomial with D(0) = 1.
std::vector<long double> LowPassPrototype(std::span<const long double> polynomial);

}  // namespace crossover::analysis::detail
