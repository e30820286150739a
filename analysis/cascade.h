#pragma once

// The one solver for every ladder; used inside the library's public entries,
// which set up the floating-point unit for it.

#include <span>

#include "ladders.h"
#include "termination.h"
#include "units.h"

namespace crossover::analysis::detail {

// A lossy inductor is a coil with its wire's resistance in series; kept apart
// from the ideal one so that ideal networks pay nothing for it.
enum class PartKind { Inductor, Capacitor, Resistor, LossyInductor };

// A ladder element with its value in henries, farads or ohms, and the
// reciprocal, so a sweep multiplies where it would divide.
struct Part {
    Placement placement;
    PartKind kind;
    long double value;
    long double reciprocal;
    long double resistance = 0;  // in series with a lossy inductor, in ohms
    // The same in double, for the derivatives' sweep (slope_sweep.h).
    double valueInDouble = 0, reciprocalInDouble = 0, resistanceInDouble = 0;
};

// The part of a cell, whose value is given in the cell's unit (mH, µF, ohm);
// an inductor with a series resistance greater than 0 is a lossy one.
Part PartOf(const LadderElement& element, long double cellValue, long double seriesOhms = 0);
// The same for a part given by its unit.
Part PartOf(Placement placement, Unit unit, long double value, long double seriesOhms = 0);

struct PortResponse {
    Complex gain;             // driver voltage over amplifier voltage
    Complex inputAdmittance;  // what the amplifier sees, in siemens
};

// 1 / z with one division.
inline Complex Reciprocal(Complex z)
{
    const long double scale = 1.0L / std::norm(z);
    return {z.real() * scale, -z.imag() * scale};
}

// The textbook product, the very one std::complex computes for finite factors.
// Its operator adds a recovery of infinite parts, which no finite network
// needs, and the call it might make keeps every value of a sweep in memory.
inline Complex Product(Complex a, Complex b)
{
    return {a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real()};
}

// The parts are purely reactive or purely resistive, so an immittance is one
// real number on one axis; multiplying by it costs two products, not four.
struct Immittance {
    long double value;
    bool imaginary;
};

inline Immittance SeriesImpedance(const Part& part, long double omega, long double perOmega)
{
    switch (part.kind) {
    case PartKind::Inductor: return {omega * part.value, true};
    case PartKind::Capacitor: return {-(perOmega * part.reciprocal), true};
    case PartKind::Resistor:
    case PartKind::LossyInductor: break;
    }
    return {part.value, false};
}

inline Immittance ShuntAdmittance(const Part& part, long double omega, long double perOmega)
{
    switch (part.kind) {
    case PartKind::Inductor: return {-(perOmega * part.reciprocal), true};
    case PartKind::Capacitor: return {omega * part.value, true};
    case PartKind::Resistor:
    case PartKind::LossyInductor: break;
    }
    return {part.reciprocal, false};
}

inline Complex Times(Immittance a, Complex z)
{
    if (a.imaginary)
        return {-a.value * z.imag(), a.value * z.real()};
    return {a.value * z.real(), a.value * z.imag()};
}

// The chain matrices of the parts, applied from the driver back to the
// amplifier: series impedance Z is [1 Z; 0 1], shunt admittance Y is [1 0; Y 1].
// perOmega is 1 / omega. Always inline, since a sweep calls it for every
// section at every point and passing its extended arguments through memory
// costs more than the arithmetic.
[[gnu::always_inline]] inline PortResponse Cascade(std::span<const Part> parts, Complex load, long double omega,
                                                   long double perOmega)
{
    // The driver's voltage and current for a current of one ampere into it,
    // carried back through the ladder to the amplifier's terminals.
    Complex voltage = load;
    Complex current = 1.0L;
    for (auto part = parts.rbegin(); part != parts.rend(); ++part) {
        if (part->kind == PartKind::LossyInductor) {
            const Complex z(part->resistance, omega * part->value);
            if (part->placement == Placement::Series)
                voltage += Product(z, current);
            else
                current += Product(Reciprocal(z), voltage);
        } else if (part->placement == Placement::Series) {
            voltage += Times(SeriesImpedance(*part, omega, perOmega), current);
        } else {
            current += Times(ShuntAdmittance(*part, omega, perOmega), voltage);
        }
    }
    const Complex perVolt = Reciprocal(voltage);
    return {Product(load, perVolt), Product(current, perVolt)};
}

// A response and its derivative with respect to omega, for the group delay.
struct PortSlope {
    PortResponse port;
    std::complex<double> gainSlope;  // d gain / d omega, in 1 / (rad/s)
};

// The derivative of a part's immittance with respect to omega: omega times a
// value gives the value, -1 / (omega times a value) gives 1 / (omega^2 value).
inline long double ImmittanceSlope(const Part& part, bool series, long double perOmega)
{
    const bool growing = (part.kind == PartKind::Inductor) == series;
    return growing ? part.value : perOmega * perOmega * part.reciprocal;
}

// The derivatives in double precision: a group delay is written to ten digits
// and double's sixteen carry it with room, at a fraction of the extended cost.
struct Slope {
    double re, im;
};

inline Slope ToSlope(Complex z) { return {static_cast<double>(z.real()), static_cast<double>(z.imag())}; }

// sum + a b + c d, the product rule's step for one part.
inline Slope Chain(Slope sum, Slope a, Slope b, Slope c, Slope d)
{
    return {sum.re + a.re * b.re - a.im * b.im + c.re * d.re - c.im * d.im,
            sum.im + a.re * b.im + a.im * b.re + c.re * d.im + c.im * d.re};
}

// v + a b for a real or imaginary a, in the slopes' precision.
inline Slope Plus(Slope v, double a, bool imaginary, Slope b)
{
    if (imaginary)
        return {v.re - a * b.im, v.im + a * b.re};
    return {v.re + a * b.re, v.im + a * b.im};
}

// Cascade carried forward with the derivatives of the voltage and the current:
// the exact derivative of the ladder's gain, given the load's own derivative.
// The values take the very steps of Cascade. An ideal part's immittance is real
// or imaginary and its derivative imaginary or 0, so each of its steps costs two
// products per term, as in Cascade. Inline for the same reason as Cascade.
[[gnu::always_inline]] inline PortSlope CascadeWithSlope(std::span<const Part> parts, Complex load,
                                                         Complex loadSlope, long double omega, long double perOmega)
{
    Complex voltage = load;
    Complex current = 1.0L;
    Slope voltageSlope = ToSlope(loadSlope), currentSlope{0, 0};
    for (auto part = parts.rbegin(); part != parts.rend(); ++part) {
        const bool series = part->placement == Placement::Series;
        if (part->kind == PartKind::LossyInductor) {
            const Complex z(part->resistance, omega * part->value);
            if (series) {
                voltageSlope = Chain(voltageSlope, Slope{0, static_cast<double>(part->value)}, ToSlope(current),
                                     ToSlope(z), currentSlope);
                voltage += Product(z, current);
            } else {
                // (1 / z)' = -z' / z^2 with z' = jL.
                const Complex a = Reciprocal(z);
                const Slope da = ToSlope(-Product(Complex(0.0L, part->value), Product(a, a)));
                currentSlope = Chain(currentSlope, da, ToSlope(voltage), ToSlope(a), voltageSlope);
                current += Product(a, voltage);
            }
        } else if (series) {
            const Immittance a = SeriesImpedance(*part, omega, perOmega);
            // (a i)' = a' i + a i', where a' is imaginary for a reactance and 0 for a resistance.
            if (a.imaginary)
                voltageSlope = Plus(voltageSlope, static_cast<double>(ImmittanceSlope(*part, true, perOmega)), true,
                                    ToSlope(current));
            voltageSlope = Plus(voltageSlope, static_cast<double>(a.value), a.imaginary, currentSlope);
            voltage += Times(a, current);
        } else {
            const Immittance a = ShuntAdmittance(*part, omega, perOmega);
            if (a.imaginary)
                currentSlope = Plus(currentSlope, static_cast<double>(ImmittanceSlope(*part, false, perOmega)), true,
                                    ToSlope(voltage));
            currentSlope = Plus(currentSlope, static_cast<double>(a.value), a.imaginary, voltageSlope);
            current += Times(a, voltage);
        }
    }
    const Complex perVolt = Reciprocal(voltage);
    const Complex gain = Product(load, perVolt);
    // gain = load / voltage, so gain' = (load' - gain voltage') / voltage.
    const Slope g = ToSlope(gain), v = voltageSlope, p = ToSlope(perVolt), l = ToSlope(loadSlope);
    const Slope numerator{l.re - (g.re * v.re - g.im * v.im), l.im - (g.re * v.im + g.im * v.re)};
    return {{gain, Product(current, perVolt)},
            {numerator.re * p.re - numerator.im * p.im, numerator.re * p.im + numerator.im * p.re}};
}

}  // namespace crossover::analysis::detail
