#pragma once

#include <complex>
#include <functional>
#include <optional>
#include <utility>

#include "floating_point_scope.h"

namespace crossover::analysis {

using Complex = std::complex<long double>;

// What a section sees across its driver's terminals: a two-terminal impedance
// in ohms as a function of the angular frequency in rad/s. A driver model or a
// compensation network across the driver is just another such function.
class Termination {
public:
    Termination() = default;
    explicit Termination(std::function<Complex(long double omega)> impedance) : impedance_(std::move(impedance)) {}

    // A pure resistance in ohms, the same at every frequency.
    explicit Termination(long double ohms)
        : impedance_([ohms](long double) { return Complex(ohms, 0.0L); }), ohms_(ohms)
    {
    }

    // The resistance when it is one, which a sweep takes once rather than call
    // for at every point.
    std::optional<long double> Ohms() const { return ohms_; }

    // For a caller outside the analysis: evaluated under the analysis's own
    // floating-point setting, whatever the caller's.
    Complex operator()(long double omega) const
    {
        const FloatingPointScope scope;
        return impedance_(omega);
    }

    // For the analysis's sweeps, which have set the unit up once for every
    // point; a scope per point would cost more than the impedance.
    Complex InOpenScope(long double omega) const { return impedance_(omega); }

private:
    std::function<Complex(long double omega)> impedance_;
    std::optional<long double> ohms_;
};

// The driver as its nominal impedance: a pure resistance at every frequency.
Termination Resistance(long double ohms);

}  // namespace crossover::analysis
