#include "cascade.h"

#include "units.h"

namespace crossover::analysis::detail {

Part PartOf(const LadderElement& element, long double cellValue, long double seriesOhms)
{
    return PartOf(element.placement, UnitOfText(Info(element.cell).unit), cellValue, seriesOhms);
}

Part PartOf(Placement placement, Unit unit, long double inUnit, long double seriesOhms)
{
    const PartKind kind = unit == Unit::Millihenry  ? (seriesOhms > 0 ? PartKind::LossyInductor : PartKind::Inductor)
                          : unit == Unit::Microfarad ? PartKind::Capacitor
                                                     : PartKind::Resistor;
    const long double value = ToSi(unit, inUnit);
    const long double resistance = kind == PartKind::LossyInductor ? seriesOhms : 0.0L;
    const long double reciprocal = 1.0L / value;
    return {placement,
            kind,
            value,
            reciprocal,
            resistance,
            static_cast<double>(value),
            static_cast<double>(reciprocal),
            static_cast<double>(resistance)};
}

}  // namespace crossover::analysis::detail
