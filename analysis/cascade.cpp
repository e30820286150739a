#include "cascade.h"

#include <string_view>

namespace crossover::analysis::detail {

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

}  // namespace crossover::analysis::detail
