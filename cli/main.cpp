// crossover-calc: the crossover calculation for scripts, on the same core as the
// desktop program, with what the computed networks do.
#include <cstdio>
#include <exception>
#include <sstream>
#include <string>
#include <vector>

#include "atomic_file.h"
#include "crossover_version.h"
#include "driver_parts.h"
#include "errors.h"
#include "measured_drivers.h"
#include "number_text.h"
#include "options.h"
#include "procedure.h"
#include "report.h"
#include "response_formats.h"
#include "response_report.h"
#include "standard_values.h"

namespace {

// sysexits' EX_DATAERR, EX_NOINPUT and EX_CANTCREAT from 65 on.
enum ExitStatus {
    kShown = 0,
    kError = 1,
    kNotice = 2,
    kUsageError = 64,
    kBadMeasurement = 65,
    kNoMeasurement = 66,
    kCannotCreate = 73
};

void Print(std::FILE* stream, const std::string& text) { std::fwrite(text.data(), 1, text.size(), stream); }

std::string ResponseContent(const CliOptions& options, const ResponseReport& report)
{
    std::ostringstream out;
    options.response.format->write(out, report, crossover::DecimalSeparator());
    return std::move(out).str();
}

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

    try {
        ReadMeasurements(options.drivers.measured);
    } catch (const crossover::analysis::EMeasurementFile& error) {
        Print(stderr, "crossover-calc: " + std::string(error.what()) + "\n");
        return error.Unreadable() ? kNoMeasurement : kBadMeasurement;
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
    if (options.json) {
        Print(stdout, Json(log, standard, drivers, options.drivers.measured));
    } else {
        const std::string seriesName(options.series ? crossover::analysis::SeriesName(*options.series) : "");
        Print(stdout, Listing(log, standard) + DriversListing(drivers, options.drivers.measured, seriesName));
        if (log.notice)
            Print(stderr, *log.notice + "\n");
        if (log.error)
            Print(stderr, *log.error + "\n");
    }
    if (log.error)
        return kError;
    if (!log.shown)
        return kNotice;

    if (options.response.path) {
        const std::string& path = *options.response.path;
        const ResponseReport report = AnalyseCalculation(options, log, standard, drivers);
        if (const auto reason = WriteFileAtomically(path, ResponseContent(options, report))) {
            Print(stderr, "crossover-calc: cannot write " + path + ": " + *reason + "\n");
            return kCannotCreate;
        }
    }
    return kShown;
}
