#pragma once

#include <optional>
#include <vector>

#include "alignment_report.h"
#include "design.h"
#include "driver_parts.h"
#include "options.h"
#include "parts_report.h"
#include "report.h"

// What crossover-calc computes for one set of options before it writes
// anything: the calculation, its standard values, the alignment page, the
// drivers' networks and the real parts. The designer computes the same.
struct CalculationRun {
    crossover::analysis::CalculationRecord log;  // an error of the alignment joins the calculation's
    std::optional<StandardParts> standard;
    std::optional<AlignmentReport> alignment;
    // The networks depend on the drivers alone, so they are there whatever the calculation did.
    std::vector<DriverParts> drivers;
    // The design of a calculation that ended with results: what the analyses share.
    std::optional<crossover::analysis::Design> design;
    std::optional<PartsReport> parts;
};

// Precondition: the options are complete (CompleteOptions) and their measured
// files read (ReadMeasurements).
CalculationRun RunCalculation(const CliOptions& options);
