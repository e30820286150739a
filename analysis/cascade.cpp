#include "cascade.h"

#include "units.h"

namespace crossover::analysis::detail {

Part PartOf(const LadderElement& element, long double cellValue)
{
    return PartOf(element.placement, UnitOfText(Info(element.cell).unit), cellValue);
}

Part PartOf(Placement placement, Unit unit, long double inUnit)
{
    const PartKind kind = unit == Unit::Millihenry  ? PartKind::Inductor
                          : unit == Unit::Microfarad ? PartKind::Capacitor
                                                     : PartKind::Resistor;
    const long double value = ToSi(unit, inUnit);
    return {placement, kind, value, 1.0L / value};
}

}  // namespace crossover::analysis::detail
