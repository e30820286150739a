#include "calculation_run.h"

#include <exception>

#include "errors.h"
#include "response_report.h"

CalculationRun RunCalculation(const CliOptions& options)
{
    CalculationRun run;
    try {
        crossover::CalculateCrossover(options.request, run.log, run.log);
    } catch (const std::exception& error) {
        run.log.error = crossover::ErrorBoxText(error.what());
    }
    if (options.series)
        run.standard =
            StandardParts{*options.series, crossover::analysis::StandardValues(run.log.values, *options.series)};
    try {
        run.alignment = AlignmentReportOf(options, run.log);
    } catch (const std::exception& error) {
        run.log.error = crossover::ErrorBoxText(error.what());
    }
    run.drivers = CompensationParts(options.drivers, options.series);
    if (run.log.shown && !run.log.error) {
        try {
            run.design = DesignOfCalculation(options, run.log, run.drivers);
        } catch (const std::exception& error) {
            run.log.error = crossover::ErrorBoxText(error.what());
        }
    }
    if (run.design && WantsParts(options))
        run.parts = AnalyseParts(options, *run.design);
    return run;
}
