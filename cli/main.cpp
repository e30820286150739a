// crossover-calc: the crossover calculation for scripts, on the same core as the
// desktop program, with what the computed networks do.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "atomic_file.h"
#include "crossover_version.h"
#include "driver_parts.h"
#include "errors.h"
#include "number_text.h"
#include "options.h"
#include "procedure.h"
#include "report.h"
#include "response_formats.h"
#include "response_report.h"
#include "standard_values.h"

namespace {

// 65 and 73 are sysexits' EX_DATAERR and EX_CANTCREAT.
enum ExitStatus { kShown = 0, kError = 1, kNotice = 2, kUsageError = 64, kCannotAnalyse = 65, kCannotCreate = 73 };

void Print(std::FILE* stream, const std::string& text) { std::fwrite(text.data(), 1, text.size(), stream); }


}  // namespace

int main(int argc, char** argv)
{
    CliOptions options;
    try {
        options = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
        if (!options.help && !options.version) {
            crossover::SetDecimalSeparator(options.separator ? *options.separator
                                                             : crossover::UserLocaleDecimalSeparator());
            ReadGrid(options.response);
            ReadDrivers(options.drivers, options.request.Band);
            CheckAgainstBands(options);
        }
    } catch (const UsageError& error) {
        // One line that says what is wrong; the whole help would bury it.
        Print(stderr, "crossover-calc: " + error.message + "\nTry 'crossover-calc --help' for more information.\n");
        return kUsageError;
    }
    if (options.help) {
        Print(stdout, Usage());
        return kShown;
    }
    if (options.version) {
        Print(stdout, "crossover-calc " CROSSOVER_VERSION "\n");
        return kShown;
    }

    crossover::analysis::CalculationRecord log;
    try {
        crossover::CalculateCrossover(options.request, log, log);
    } catch (const std::exception& error) {
        log.error = crossover::ErrorBoxText(error.what());
    }
    std::optional<StandardParts> standard;
    if (options.series)
        standard = StandardParts{*options.series, crossover::analysis::StandardValues(log.values, *options.series)};

    // The networks depend on the drivers alone, so they are reported whatever the calculation did.
    const std::vector<DriverParts> drivers = CompensationParts(options.drivers, options.series);
    // The load is checked on the response's grid, or on the default one without a file.
    std::optional<ResponseReport> report;
    std::vector<LoadWarning> warnings;
    if (log.shown && !log.error) {
        report = AnalyseCalculation(options, log, standard, drivers);
        warnings = LoadWarnings(*report);
    }
    const long double limit = report && report->loadLimitOhms ? *report->loadLimitOhms : 0;
    if (options.json) {
        Print(stdout, Json(log, standard, drivers, LoadWarningJson(warnings, limit)));
    } else {
        const std::string seriesName(options.series ? crossover::analysis::SeriesName(*options.series) : "");
        Print(stdout, Listing(log, standard) + DriverPartsListing(drivers, seriesName)
                          + LoadWarningListing(warnings, limit, crossover::DecimalSeparator()));
        if (log.notice)
            Print(stderr, *log.notice + "\n");
        if (log.error)
            Print(stderr, *log.error + "\n");
    }
    if (log.error)
        return kError;
    if (!log.shown)
        return kNotice;

    if (const auto missing = MissingValuesMessage(*report)) {
        // A value that cannot be computed has no place in a file that looks complete.
        if (options.response.path) {
            Print(stderr, "crossover-calc: " + *missing + "; nothing was written\n");
            return kCannotAnalyse;
        }
        // The results stand; only the load check, which nobody asked for, is unknown.
        Print(stderr, "crossover-calc: the amplifier load cannot be checked: " + *missing + "\n");
    }
    if (options.response.path) {
        const std::string& path = *options.response.path;
        const ResponseFormat& format = *options.response.format;
        const char separator = crossover::DecimalSeparator();
        if (const auto reason = WriteFileAtomically(path, [&](std::ostream& out) { format.write(out, *report, separator); })) {
            Print(stderr, "crossover-calc: cannot write " + path + ": " + *reason + "\n");
            return kCannotCreate;
        }
    }
    return kShown;
}
