#include "response_report.h"

ResponseReport AnalyseCalculation(const CliOptions& options, const crossover::analysis::CalculationRecord& log,
                                  const std::optional<StandardParts>& standard, std::span<const DriverParts> drivers)
{
    using namespace crossover::analysis;
    Design design = DesignOf(options.request, log.values, ModelledDriversOf(drivers));
    if (const auto alignment = ChosenAlignment(options.alignment))
        design = WithAlignment(std::move(design), *alignment);
    ResponseReport report;
    report.impedance = design.impedance;
    report.crossovers = design.crossovers;
    report.attenuationDb = design.attenuationDb;
    report.drivers.assign(drivers.begin(), drivers.end());

    const ResponseOptions& grid = options.response;
    const std::vector<long double> frequencies = LogGrid(grid.from, grid.to, grid.pointsPerDecade);
    report.exact = AnalyseResponse(design, frequencies, grid.inversion);
    if (standard) {
        report.asBuilt = AnalyseResponse(AsBuilt(design, standard->series), frequencies, grid.inversion);
        report.seriesName = SeriesName(standard->series);
    }
    return report;
}
