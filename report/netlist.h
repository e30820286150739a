#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "design.h"
#include "response_report.h"

namespace crossover::report {

// Which values the netlist's parts take: the computed ones or the nearest
// standard values of the design's series.
enum class NetlistValues { Exact, AsBuilt };

// The pages a netlist can be made of, by the response files' ids ("6dB", "LR4/BW3").
std::vector<std::string> NetlistPageIds(const engine::ResponseReport& report);

// One line for each driver that the netlist cannot show as the analysis sees
// it: a measured impedance is no SPICE element, so its nominal resistance
// stands in.
std::vector<std::string> NetlistStandIns(const analysis::Design& design, const engine::ResponseReport& report);

// A plain SPICE netlist of one page: a 1 V AC source, each section's ladder
// with the pad and the coils' resistances, each driver as its model with its
// networks across it, an .ac analysis over the design's grid and a .print of
// every driver's voltage. Preconditions: `report` is the analysis of the exact
// `design`, `pageId` is one of NetlistPageIds, and AsBuilt only with a series.
void WriteNetlist(std::ostream& out, const analysis::Design& design, const engine::ResponseReport& report,
                  const std::string& pageId, NetlistValues values);

}  // namespace crossover::report
