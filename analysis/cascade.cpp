#include "cascade.h"

#include <string_view>

namespace crossover::analysis {

Termination Resistance(long double ohms)
{
    return Termination([ohms](long double) { return Complex(ohms, 0.0L); });
}

namespace detail {

Part PartOf(const LadderElement& element, long double cellValue)
{
    const std::string_view unit = Info(element.cell).unit;
    PartKind kind = PartKind::Resistor;
    long double value = cellValue;
    if (unit == "mH") {
        kind = PartKind::Inductor;
        value = cellValue / 1000.0L;
    } else if (unit == "uF") {
        kind = PartKind::Capacitor;
        value = cellValue / 1000000.0L;
    }
    return {element.placement, kind, value, 1.0L / value};
}

namespace {

// The parts are purely reactive or purely resistive, so an immittance is one
// real number on one axis; multiplying by it costs two products, not four.
struct Immittance {
    long double value;
    bool imaginary;
};

Immittance SeriesImpedance(const Part& part, long double omega, long double perOmega)
{
    switch (part.kind) {
    case PartKind::Inductor: return {omega * part.value, true};
    case PartKind::Capacitor: return {-(perOmega * part.reciprocal), true};
    case PartKind::Resistor: break;
    }
    return {part.value, false};
}

Immittance ShuntAdmittance(const Part& part, long double omega, long double perOmega)
{
    switch (part.kind) {
    case PartKind::Inductor: return {-(perOmega * part.reciprocal), true};
    case PartKind::Capacitor: return {omega * part.value, true};
    case PartKind::Resistor: break;
    }
    return {part.reciprocal, false};
}

Complex Times(Immittance a, Complex z)
{
    if (a.imaginary)
        return {-a.value * z.imag(), a.value * z.real()};
    return {a.value * z.real(), a.value * z.imag()};
}

}  // namespace

PortResponse Cascade(std::span<const Part> parts, Complex load, long double omega, long double perOmega)
{
    // The driver's voltage and current for a current of one ampere into it,
    // carried back through the ladder to the amplifier's terminals.
    Complex voltage = load;
    Complex current = 1.0L;
    for (auto part = parts.rbegin(); part != parts.rend(); ++part) {
        if (part->placement == Placement::Series)
            voltage += Times(SeriesImpedance(*part, omega, perOmega), current);
        else
            current += Times(ShuntAdmittance(*part, omega, perOmega), voltage);
    }
    const Complex perVolt = Reciprocal(voltage);
    return {load * perVolt, current * perVolt};
}

}  // namespace detail
}  // namespace crossover::analysis
