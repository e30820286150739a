#pragma once

// Used inside the library's public entries, which set up the floating-point unit.

#include "alignment.h"

namespace crossover::analysis::detail {

// Whether a crossover of `choice` sums flattest with its high-pass side
// inverted: its two sides into resistive loads, summed over a log grid from f/4
// to 4f, the flatness being the spread of the sum's level in dB (highest less
// lowest). A tie keeps both sides in phase.
bool HighPassInverted(AlignmentChoice choice);

// Each crossover's choice applied along the chain: a two-way system inverts the
// tweeter; a three-way system the midrange for the lower crossover, and the
// tweeter against the midrange for the upper.
ByDriver<bool> DefaultInversion(AlignmentChoice choice, bool threeWay);

}  // namespace crossover::analysis::detail
