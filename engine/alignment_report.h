#pragma once

#include <optional>

#include "alignment.h"
#include "design.h"
#include "inputs.h"

namespace crossover::engine {

// The alignment page as the listing and the JSON report it.
struct AlignmentReport {
    analysis::AlignmentPage page;
    std::optional<analysis::ESeries> series;       // each part's standard value
    std::optional<analysis::Inversion> inversion;  // the design's, which overrides the page's default
};

// The alignment page of a calculation that ended with results, when one was
// chosen. A part outside the extended range raises EOverflow, like the calculation.
std::optional<AlignmentReport> AlignmentReportOf(const Inputs& inputs, const analysis::CalculationRecord& log);

}  // namespace crossover::engine
