#pragma once

#include <complex>
#include <functional>

namespace crossover::analysis {

using Complex = std::complex<long double>;

// What a section sees across its driver's terminals: a two-terminal impedance
// in ohms as a function of the angular frequency in rad/s. A driver model or a
// compensation network across the driver is just another such function.
using Termination = std::function<Complex(long double omega)>;

// The driver as its nominal impedance: a pure resistance at every frequency.
Termination Resistance(long double ohms);

}  // namespace crossover::analysis
