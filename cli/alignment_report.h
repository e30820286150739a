#pragma once

#include <optional>
#include <string>

#include "alignment.h"
#include "design.h"
#include "options.h"
#include "response.h"
#include "standard_values.h"

// The alignment page as the listing and --json report it.
struct AlignmentReport {
    crossover::analysis::AlignmentPage page;
    std::optional<crossover::analysis::ESeries> series;       // each part's standard value
    std::optional<crossover::analysis::Inversion> inversion;  // --invert, which overrides the page's default
};

// The alignment page of a calculation that ended with results, when one was
// chosen. A part outside the extended range raises EOverflow, like the calculation.
std::optional<AlignmentReport> AlignmentReportOf(const CliOptions& options,
                                                 const crossover::analysis::CalculationRecord& log);

// The page after the slope pages: its name, its sections' parts and the polarity it is summed with.
std::string AlignmentListing(const AlignmentReport& report);

// The "alignment" member of --json.
std::string AlignmentJson(const AlignmentReport& report);
