#pragma once

#include "calculation_run.h"
#include "options.h"
#include "report.h"
#include "response_files.h"

// The design of a calculation that ended with results, with the modelled
// drivers and the coils' resistances.
crossover::analysis::Design DesignOfCalculation(const CliOptions& options,
                                                const crossover::analysis::CalculationRecord& log,
                                                std::span<const DriverParts> drivers);

// What --tolerance, --samples and --seed ask for; none without --tolerance.
std::optional<crossover::analysis::ToleranceRequest> ToleranceRequestOf(const CliOptions& options);

// Whether the analysis draws the tolerance band the options ask for, or leaves
// it to its caller, who draws it with report.tolerance when it has the time.
enum class BandDrawing { Now, Apart };

// The analysis of a run's design, exact and, with standard parts, as built from
// them; the modelled drivers terminate their sections with their networks
// across them; with tolerances, the band of the exact design too.
// Precondition: run.design, as a calculation that ended with results has it.
ResponseReport AnalyseCalculation(const CliOptions& options, const CalculationRun& run,
                                  BandDrawing band = BandDrawing::Now);

// Where the analysis could not compute a value, the tolerance band's included:
// how many grid points and their range, as one line for standard error; none
// when every value is known.
std::optional<std::string> MissingValuesMessage(const ResponseReport& report);

// The pages whose amplifier load falls below the report's limit, exact and as built.
struct LoadWarning {
    std::string page;    // caption, with the series' name first when as built
    std::string pageId;  // "12dB", "E12-12dB"
    long double minimumOhms;
    long double frequencyHz;
};
std::vector<LoadWarning> LoadWarnings(const ResponseReport& report);

// The warnings as the listing ends with them, and as a member of --json; both
// empty without a warning.
std::string LoadWarningListing(const std::vector<LoadWarning>& warnings, long double limitOhms, char separator);
std::string LoadWarningJson(const std::vector<LoadWarning>& warnings, long double limitOhms);
