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
    return {placement, kind, value, 1.0L / value, kind == PartKind::LossyInductor ? seriesOhms : 0.0L};
}

}  // namespace crossover::analysis::detail
