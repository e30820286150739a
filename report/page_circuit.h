#pragma once

// One page's circuit as the outputs that draw or list it walk it: the
// sections' ladders with the pad, and the networks across each driver.

#include <string>
#include <vector>

#include "design.h"
#include "section_parts.h"

namespace crossover::report {

// The planned page of `response` whose id (PageId) is `pageId`.
// Preconditions: `response` is the analysis of `design`, and has that page.
analysis::detail::PlannedPage PlannedPageOf(const analysis::Design& design, const analysis::Response& response,
                                            const std::string& pageId);

// The networks across the driver's terminals: a measured impedance's, else a
// model's; none for a driver that is only its nominal resistance.
const std::vector<analysis::CompensationNetwork>* NetworksAcross(const analysis::Design& design,
                                                                 analysis::Driver driver);

// The id of a planned part: its cell's, or the alignment page's ("LR4-LP-L1").
std::string PlannedPartId(const analysis::detail::PlannedPage& page, const analysis::detail::PlannedSection& section,
                          const analysis::detail::PlannedPart& part);

}  // namespace crossover::report
