#pragma once

#include "options.h"
#include "report.h"
#include "response_files.h"

// The design of a calculation that ended with results, with the modelled
// drivers and the coils' resistances.
crossover::analysis::Design DesignOfCalculation(const CliOptions& options,
                                                const crossover::analysis::CalculationRecord& log,
                                                std::span<const DriverParts> drivers);

// The analysis of a calculation that ended with results, exact and, with
// standard parts, as built from them; the modelled drivers terminate their
// sections with their networks across them; with
// tolerances, the band of the exact design too.
ResponseReport AnalyseCalculation(const CliOptions& options, const crossover::analysis::CalculationRecord& log,
                                  const std::optional<StandardParts>& standard, std::span<const DriverParts> drivers);
