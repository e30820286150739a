#include "cascade.h"

#include "units.h"

namespace crossover::analysis::detail {

Part PartOf(const LadderElement& element, long double cellValue)
{
    const Unit unit = UnitOfText(Info(element.cell).unit);
    const PartKind kind = unit == Unit::Millihenry  ? PartKind::Inductor
                          : unit == Unit::Microfarad ? PartKind::Capacitor
                                                     : PartKind::Resistor;
    const long double value = ToSi(unit, cellValue);
    return {element.placement, kind, value, 1.0L / value};
}

}  // namespace crossover::analysis::detail
