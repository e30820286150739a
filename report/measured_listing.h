#pragma once

#include <span>
#include <string>

#include "report_types.h"

namespace crossover::report {

// Every driver with settings, woofer first: its files with their range and
// where the phase came from, its model and its networks with their standard values.
std::string DriversListing(std::span<const DriverParts> parts, const MeasuredFilesByDriver& measured,
                           const std::string& seriesName);

// The measured drivers as a JSON array: per driver its files, their range, rows and phase.
std::string MeasuredJson(const MeasuredFilesByDriver& measured);

}  // namespace crossover::report
