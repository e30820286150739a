/*
 * Puts together the design of a calculation and analyses it into a report. DesignOfCalculation
 * joins cell values, drivers, coils and alignment; AnalyseCalculation takes a finished run and
 * fills in the exact response and, when asked for, the as-built one and the tolerance bands.
 */
#include "measured_drivers.h"

// Coils and measured drivers go in before WithAlignment, which takes the whole design over and
// returns its replacement.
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


std::optional<crossover::analysis::ToleranceRequest> ToleranceRequestOf(const CliOptions& options)
{
    if (!options.parts.tolerances)
        return std::nullopt;
    return crossover::analysis::ToleranceRequest{*options.parts.tolerances, options.parts.samples,
                                                 options.parts.seed, 0};
}

// Precondition: the run holds a design; it is dereferenced without a test.
ResponseReport AnalyseCalculation(const CliOptions& options, const CalculationRun& run, BandDrawing band)
{
    using namespace crossover::analysis;
    const Design& design = *run.design;
    const std::optional<StandardParts>& standard = run.standard;
    ResponseReport report;
    report.impedance = design.impedance;
    report.crossovers = design.crossovers;
    report.attenuationDb = design.attenuationDb;
    report.loadLimitOhms = LoadLimitOhms(design.impedance);
    report.cells = run.log.values;
    // Cells without a standard value stay empty in the report.
    if (standard)
        for (std::size_t i = 0; i < standard->values.size(); ++i)
            if (const auto& part = standard->values[i])
                report.standardCells[i] = part->value;
    report.drivers = run.drivers;
    report.measured = options.drivers.measured;

    const ResponseOptions& grid = options.response;
    // One list of frequencies serves the exact, as-built and tolerance analyses, so their points
    // match one to one.
    const std::vector<long double> frequencies = LogGrid(grid.from, grid.to, grid.pointsPerDecade);
    report.exact = AnalyseResponse(design, frequencies, grid.inversion);
    if (standard) {
        report.asBuilt = AnalyseResponse(AsBuilt(design, standard->series), frequencies, grid.inversion);
        report.seriesName = SeriesName(standard->series);
    }
    if (const auto tolerance = ToleranceRequestOf(options)) {
        // Kept even when the band is not drawn now, so the report still says what to draw it with.
        report.tolerance = *tolerance;
        if (band == BandDrawing::Now)
            report.bands = AnalyseTolerances(design, frequencies, grid.inversion, report.tolerance);
    }
    return report;
}
