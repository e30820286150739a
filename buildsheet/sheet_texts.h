#pragma once

#include <string>

#include "build_sheet.h"

namespace crossover::buildsheet {

// "Ω", "mH", "µF".
std::string UnitOf(PartKind kind);
// "W", "V rms", "A rms": what the rating of a part of that kind measures.
std::string RatingUnitOf(PartKind kind);

// A value with `digits` significant digits, more for a larger whole number, and its unit: "6,8 µF", "1200 µF".
std::string ValueText(long double value, PartKind kind, char separator, int digits);
// A number alone, the same way.
std::string NumberText(long double value, char separator, int digits);

// The least a part must be rated for: "≥ 3,25 W"; "—" without a rating.
std::string RatingText(const std::optional<long double>& rating, PartKind kind, char separator);

// A coil's winding as a builder winds it, with its resistance; what stands in for it without a wire.
std::string WindingText(const std::optional<analysis::Winding>& winding, long double dcr, bool dcrMeasured,
                        const std::optional<long double>& wireMm, char separator);

}  // namespace crossover::buildsheet
