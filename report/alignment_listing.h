#pragma once

#include <string>

#include "report_types.h"

namespace crossover::report {

// The page after the slope pages: its name, its sections' parts and the polarity it is summed with.
std::string AlignmentListing(const AlignmentReport& report);

// The "alignment" member of the JSON.
std::string AlignmentJson(const AlignmentReport& report);

}  // namespace crossover::report
