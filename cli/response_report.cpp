#include "response_report.h"

#include "measured_drivers.h"

crossover::analysis::Design DesignOfCalculation(const CliOptions& options,
                                                const crossover::analysis::CalculationRecord& log,
                                                std::span<const DriverParts> drivers)
{
    crossover::analysis::Design design = DesignOf(options.request, log.values, ModelledDriversOf(drivers));
    design.coils = options.parts.coils;
    design.measured = MeasuredDriversOf(options.drivers.measured, drivers);
    if (const auto alignment = ChosenAlignment(options.alignment))
        design = WithAlignment(std::move(design), *alignment);
    return design;
}

ResponseReport AnalyseCalculation(const CliOptions& options, const crossover::analysis::CalculationRecord& log,
                                  const std::optional<StandardParts>& standard, std::span<const DriverParts> drivers)
{
    using namespace crossover::analysis;
    const Design design = DesignOfCalculation(options, log, drivers);
    ResponseReport report;
    report.impedance = design.impedance;
    report.crossovers = design.crossovers;
    report.attenuationDb = design.attenuationDb;
    report.drivers.assign(drivers.begin(), drivers.end());
    report.measured = options.drivers.measured;

    const ResponseOptions& grid = options.response;
    const std::vector<long double> frequencies = LogGrid(grid.from, grid.to, grid.pointsPerDecade);
    report.exact = AnalyseResponse(design, frequencies, grid.inversion);
    if (standard) {
        report.asBuilt = AnalyseResponse(AsBuilt(design, standard->series), frequencies, grid.inversion);
        report.seriesName = SeriesName(standard->series);
    }
    if (options.parts.tolerances) {
        report.tolerance = {*options.parts.tolerances, options.parts.samples, options.parts.seed, 0};
        report.bands = AnalyseTolerances(design, frequencies, grid.inversion, report.tolerance);
    }
    return report;
}
