#pragma once

#include <span>
#include <vector>

namespace crossover::analysis {

// The phase in degrees, at each of the given frequencies, of the minimum-phase
// response with the given levels in dB: Bode's gain-phase relation, the
// Hilbert transform of the log magnitude on a uniform log-frequency grid.
// Between the rows the level is read linearly on log frequency; beyond them it
// continues along the slope of the third of an octave next to each end, which is
// what a measurement shows of a response's asymptotes.
// Precondition: at least two frequencies, above 0 and strictly rising; levels finite.
std::vector<long double> MinimumPhaseDeg(std::span<const long double> hertz, std::span<const long double> levelDb);

// The same at frequencies given by their natural logarithms, for a caller that has them already.
std::vector<long double> MinimumPhaseDegAtLogs(std::span<const long double> logHertz,
                                               std::span<const long double> levelDb);

}  // namespace crossover::analysis
