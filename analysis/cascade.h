#pragma once

// The one solver for every ladder; used inside the library's public entries,
// which set up the floating-point unit for it.

#include <span>

#include "ladders.h"
#include "termination.h"

namespace crossover::analysis::detail {

enum class PartKind { Inductor, Capacitor, Resistor };

// A ladder element with its value in henries, farads or ohms, and the
// reciprocal, so a sweep multiplies where it would divide.
struct Part {
    Placement placement;
    PartKind kind;
    long double value;
    long double reciprocal;
};

// The part of a cell, whose value is given in the cell's unit (mH, µF, ohm).
Part PartOf(const LadderElement& element, long double cellValue);

struct PortResponse {
    Complex gain;             // driver voltage over amplifier voltage
    Complex inputAdmittance;  // what the amplifier sees, in siemens
};

// The chain matrices of the parts, applied from the driver back to the
// amplifier: series impedance Z is [1 Z; 0 1], shunt admittance Y is [1 0; Y 1].
// perOmega is 1 / omega.
PortResponse Cascade(std::span<const Part> parts, Complex load, long double omega, long double perOmega);

// 1 / z with one division.
inline Complex Reciprocal(Complex z)
{
    const long double scale = 1.0L / std::norm(z);
    return {z.real() * scale, -z.imag() * scale};
}

}  // namespace crossover::analysis::detail
