#pragma once

#include <complex>
#include <functional>
#include <utility>

#include "floating_point_scope.h"

namespace crossover::analysis {

using Complex = std::complex<long double>;

// A two-terminal impedance in ohms as a function of the angular frequency in
// rad/s: a driver model, alone or with its networks across its terminals.
class Termination {
public:
    Termination() = default;
    explicit Termination(std::function<Complex(long double omega)> impedance) : impedance_(std::move(impedance)) {}

    // For a caller outside the analysis: evaluated under the analysis's own
    // floating-point setting, whatever the caller's.
    Complex operator()(long double omega) const
    {
        const FloatingPointScope scope;
        return impedance_(omega);
    }

private:
    std::function<Complex(long double omega)> impedance_;
};

}  // namespace crossover::analysis
