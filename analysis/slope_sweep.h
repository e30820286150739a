#pragma once

// A ladder's derivative with respect to omega, for its group delay, all in
// double: a delay is written to ten digits and double's sixteen carry a ladder
// of a few parts with room. CascadeWithSlope takes the same steps on the
// extended values, converting each; this is for where the values are known
// already and only their derivatives are wanted. Used inside the library's
// public entries, which set up the floating-point unit for it.

#include <span>

#include "cascade.h"

namespace crossover::analysis::detail {

// Two grid points side by side in one register, so that the sweep's long chain
// of dependent steps runs for both at once.
using DoublePair = double __attribute__((vector_size(16)));

// A complex number whose parts are a double or a pair of them.
template <typename Real>
struct ComplexOf {
    Real re, im;
};

// sum + a b
template <typename Real>
[[gnu::always_inline]] inline ComplexOf<Real> AddProduct(ComplexOf<Real> sum, ComplexOf<Real> a, ComplexOf<Real> b)
{
    return {sum.re + (a.re * b.re - a.im * b.im), sum.im + (a.re * b.im + a.im * b.re)};
}

// v + a b for a real or an imaginary a.
template <typename Real>
[[gnu::always_inline]] inline ComplexOf<Real> AddScaled(ComplexOf<Real> v, Real a, bool imaginary, ComplexOf<Real> b)
{
    if (imaginary)
        return {v.re - a * b.im, v.im + a * b.re};
    return {v.re + a * b.re, v.im + a * b.im};
}

// An ideal part's immittance and its derivative with respect to omega: omega
// times a value gives the value, -1 / (omega times a value) gives
// 1 / (omega^2 value), a resistance 0.
template <typename Real>
struct ImmittanceWithSlope {
    Real value;
    Real slope;
    bool imaginary;
};

template <typename Real>
[[gnu::always_inline]] inline ImmittanceWithSlope<Real> WithSlope(const Part& part, bool series, Real omega,
                                                                 Real perOmega)
{
    const Real zero{};
    if (part.kind == PartKind::Resistor)
        return {zero + (series ? part.valueInDouble : part.reciprocalInDouble), zero, false};
    if ((part.kind == PartKind::Inductor) == series)
        return {omega * part.valueInDouble, zero + part.valueInDouble, true};
    return {-(perOmega * part.reciprocalInDouble), perOmega * perOmega * part.reciprocalInDouble, true};
}

template <typename Real>
struct GainSlope {
    ComplexOf<Real> slope;  // d gain / d omega
    // Im(voltage' / voltage) at the amplifier: the delay in s is it less the load's own Im(load' / load).
    Real voltageTurning;
    // |voltage|^2 and |gain|^2, which say whether double carried the ladder.
    Real voltageSquare, gainSquare;
};

// The steps of CascadeWithSlope in double, for one grid point or two at once.
template <typename Real>
[[gnu::always_inline]] inline GainSlope<Real> SweepWithSlope(std::span<const Part> parts, ComplexOf<Real> load,
                                                             ComplexOf<Real> loadSlope, Real omega, Real perOmega)
{
    const Real zero{};
    ComplexOf<Real> voltage = load, current{zero + 1, zero};
    ComplexOf<Real> voltageSlope = loadSlope, currentSlope{zero, zero};
    for (auto part = parts.rbegin(); part != parts.rend(); ++part) {
        const bool series = part->placement == Placement::Series;
        if (part->kind == PartKind::LossyInductor) {
            const ComplexOf<Real> z{zero + part->resistanceInDouble, omega * part->valueInDouble};
            const ComplexOf<Real> dz{zero, zero + part->valueInDouble};
            if (series) {
                voltageSlope = AddProduct(AddProduct(voltageSlope, dz, current), z, currentSlope);
                voltage = AddProduct(voltage, z, current);
            } else {
                // (1 / z)' = -z' / z^2.
                const Real scale = 1 / (z.re * z.re + z.im * z.im);
                const ComplexOf<Real> a{z.re * scale, -z.im * scale};
                const ComplexOf<Real> squared{a.re * a.re - a.im * a.im, 2 * a.re * a.im};
                const ComplexOf<Real> da{part->valueInDouble * squared.im, -part->valueInDouble * squared.re};
                currentSlope = AddProduct(AddProduct(currentSlope, da, voltage), a, voltageSlope);
                current = AddProduct(current, a, voltage);
            }
        } else if (series) {
            // (a i)' = a' i + a i', where a' is imaginary for a reactance and 0 for a resistance.
            const ImmittanceWithSlope<Real> a = WithSlope(*part, true, omega, perOmega);
            if (a.imaginary)
                voltageSlope = AddScaled(voltageSlope, a.slope, true, current);
            voltageSlope = AddScaled(voltageSlope, a.value, a.imaginary, currentSlope);
            voltage = AddScaled(voltage, a.value, a.imaginary, current);
        } else {
            const ImmittanceWithSlope<Real> a = WithSlope(*part, false, omega, perOmega);
            if (a.imaginary)
                currentSlope = AddScaled(currentSlope, a.slope, true, voltage);
            currentSlope = AddScaled(currentSlope, a.value, a.imaginary, voltageSlope);
            current = AddScaled(current, a.value, a.imaginary, voltage);
        }
    }
    const Real square = voltage.re * voltage.re + voltage.im * voltage.im;
    const Real scale = 1 / square;
    const ComplexOf<Real> perVolt{voltage.re * scale, -voltage.im * scale};
    const ComplexOf<Real> gain = AddProduct(ComplexOf<Real>{zero, zero}, load, perVolt);
    // gain = load / voltage, so gain' = (load' - gain voltage') / voltage.
    const ComplexOf<Real> minusGain{-gain.re, -gain.im};
    const ComplexOf<Real> numerator = AddProduct(loadSlope, minusGain, voltageSlope);
    return {AddProduct(ComplexOf<Real>{zero, zero}, numerator, perVolt),
            voltageSlope.im * perVolt.re + voltageSlope.re * perVolt.im, square,
            gain.re * gain.re + gain.im * gain.im};
}

}  // namespace crossover::analysis::detail
