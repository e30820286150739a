#pragma once

#include <map>
#include <string>

#include "report_types.h"

namespace crossover::report {

// The page after the slope pages: its name, its sections' parts and the polarity
// it is summed with. A part given a value of the user's choosing in `overrides`
// (by part id) shows that value, marked, with the computed one beside it.
std::string AlignmentListing(const AlignmentReport& report, const std::map<std::string, long double>& overrides = {});

// The "alignment" member of the JSON.
std::string AlignmentJson(const AlignmentReport& report);

}  // namespace crossover::report
