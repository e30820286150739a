#include "cascade.h"

#include <string_view>

namespace crossover::analysis {

Termination Resistance(long double ohms)
{
    return [ohms](long double) { return Complex(ohms, 0.0L); };
}

namespace detail {

Part PartOf(const LadderElement& element, long double cellValue)
{
    const std::string_view unit = Info(element.cell).unit;
    if (unit == "mH")
        return {element.placement, PartKind::Inductor, cellValue / 1000.0L};
    if (unit == "uF")
        return {element.placement, PartKind::Capacitor, cellValue / 1000000.0L};
    return {element.placement, PartKind::Resistor, cellValue};
}

namespace {

// The parts are purely reactive or purely resistive, so an immittance is one
// real number on one axis; multiplying by it costs two products, not four.
struct Immittance {
    long double value;
    bool imaginary;
};

Immittance SeriesImpedance(const Part& part, long double omega)
{
    switch (part.kind) {
    case PartKind::Inductor: return {omega * part.value, true};
    case PartKind::Capacitor: return {-1.0L / (omega * part.value), true};
    case PartKind::Resistor: break;
    }
    return {part.value, false};
}

Immittance ShuntAdmittance(const Part& part, long double omega)
{
    switch (part.kind) {
    case PartKind::Inductor: return {-1.0L / (omega * part.value), true};
    case PartKind::Capacitor: return {omega * part.value, true};
    case PartKind::Resistor: break;
    }
    return {1.0L / part.value, false};
}

Complex Times(Immittance a, Complex z)
{
    if (a.imaginary)
        return {-a.value * z.imag(), a.value * z.real()};
    return {a.value * z.real(), a.value * z.imag()};
}

}  // namespace

PortResponse Cascade(std::span<const Part> parts, Complex load, long double omega)
{
    // The driver's voltage and current for a current of one ampere into it,
    // carried back through the ladder to the amplifier's terminals.
    Complex voltage = load;
    Complex current = 1.0L;
    for (auto part = parts.rbegin(); part != parts.rend(); ++part) {
        if (part->placement == Placement::Series)
            voltage += Times(SeriesImpedance(*part, omega), current);
        else
            current += Times(ShuntAdmittance(*part, omega), voltage);
    }
    const Complex perVolt = 1.0L / voltage;
    return {load * perVolt, current * perVolt};
}

}  // namespace detail
}  // namespace crossover::analysis
