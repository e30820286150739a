#pragma once

#include <string>

#include "report_types.h"

namespace crossover::report {

// After the listing of the cells and drivers.
std::string PartsListing(const PartsReport& parts);
// The members "coils" and "stress" of the JSON object, each with a leading ", ".
std::string PartsJsonMembers(const PartsReport& parts);

// "8.314 W pri 3.12 kHz", with four significant digits and the decimal separator in force.
std::string PeakText(const analysis::Peak& peak, analysis::StressMeasure measure);
// "169 závitov, drôt 24.41 m, meď 152.8 g, vonkajší priemer …", the same way.
std::string WindingText(const analysis::Winding& winding);

// Said wherever the stress is reported.
inline constexpr const char* kStressConvention =
    "a full-power sine at every frequency of the grid in turn: the worst case, since music spreads its power "
    "over many frequencies at once";

}  // namespace crossover::report
