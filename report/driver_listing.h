#pragma once

#include <span>
#include <string>
#include <string_view>

#include "report_types.h"

namespace crossover::report {

// "Re = 6.2 Ohm, Le = 0.9 mH, fs = 38 Hz, Qms = 3.1, Qes = 0.42", written as the cells are.
std::string ModelText(const analysis::DriverModel& model);
// Each driver with its model and each network with its parts, after the listing of the cells.
std::string DriverPartsListing(std::span<const DriverParts> parts, const std::string& seriesName);
// Each network of the driver with its parts, two lines or more each.
std::string NetworksListing(const DriverParts& driver, const std::string& seriesName);
// The same as a JSON array of objects, each the driver's id and its DriverMembersJson.
std::string DriverPartsJson(std::span<const DriverParts> parts);
// The model and the networks as the members of a JSON object, without its braces.
std::string DriverMembersJson(const DriverParts& driver);

std::string_view NetworkId(analysis::Network network);       // "zobel"
std::string_view NetworkCaption(analysis::Network network);  // "Zobelov člen"

}  // namespace crossover::report
