#include "response_report.h"

#include "number_text.h"

namespace {

using crossover::BandChoice;

// The entries were read and accepted by the calculation itself, so reading them
// again gives the very numbers it used.
long double Entry(const std::string& text) { return crossover::TextToNumber(text); }

}  // namespace

ResponseReport AnalyseCalculation(const CliOptions& options, const CalculationLog& log,
                                  const std::optional<StandardParts>& standard, std::span<const DriverParts> drivers)
{
    const crossover::CalculationRequest& request = options.request;
    const bool threeWay = request.Band == BandChoice::ThreeWay;
    ResponseReport report;
    report.impedance = {Entry(request.WooferImpedanceText), threeWay ? Entry(request.MidrangeImpedanceText) : 0.0L,
                        Entry(request.TweeterImpedanceText)};
    if (threeWay)
        report.crossovers = {Entry(request.LowerFrequencyText), Entry(request.UpperFrequencyText)};
    else
        report.crossovers = {Entry(request.BaseFrequencyText)};

    const ResponseOptions& grid = options.response;
    const std::vector<long double> frequencies =
        crossover::analysis::LogGrid(grid.from, grid.to, grid.pointsPerDecade);
    report.drivers.assign(drivers.begin(), drivers.end());
    const auto design =
        crossover::analysis::ModelledDesign(log.values, report.impedance, ModelledDrivers(drivers, false));
    report.exact = crossover::analysis::AnalyseResponse(design, frequencies, grid.inversion);
    if (standard) {
        auto cells = design.cells;
        for (std::size_t i = 0; i < crossover::kCellCount; ++i)
            if (standard->values[i])
                cells[i] = standard->values[i]->value;
        const auto built = crossover::analysis::ModelledDesign(cells, report.impedance, ModelledDrivers(drivers, true));
        report.asBuilt = crossover::analysis::AnalyseResponse(built, frequencies, grid.inversion);
        report.seriesName = crossover::analysis::SeriesName(standard->series);
    }
    return report;
}
