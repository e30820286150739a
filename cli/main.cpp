// crossover-calc: the crossover calculation for scripts, on the same core as the
// desktop program, with what the computed networks do.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "calculation_run.h"
#include "atomic_file.h"
#include "design_file.h"
#include "design_options.h"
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

// 64 to 73 are sysexits' EX_USAGE, EX_DATAERR, EX_NOINPUT and EX_CANTCREAT.
enum ExitStatus {
    kShown = 0,
    kError = 1,
    kNotice = 2,
    kUsageError = 64,
    kBadData = 65,  // a design or measurement file that holds no valid content
    kCannotAnalyse = 65,  // a response with values out of the arithmetic's range
    kNoInput = 66,  // one that cannot be read
    kCannotCreate = 73,
    kOutputError = 74  // EX_IOERR: the standard output cannot be written
};

// A fault in a design file: its own exit status, and no pointer to --help.
struct DesignFault {
    ExitStatus status;
    std::string message;
};

// The command line's options over those of its --design file.
CliOptions WithDesign(const CliOptions& given, const std::vector<std::string>& arguments)
{
    const std::string& path = *given.design;
    crossover::design::DesignSettings settings;
    try {
        settings = crossover::design::ReadDesign(path, crossover::DecimalSeparator());
    } catch (const crossover::design::DesignReadError& error) {
        throw DesignFault{kNoInput, error.what()};
    } catch (const crossover::design::DesignError& error) {
        throw DesignFault{kBadData, error.what()};
    }
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, std::max<std::size_t>(slash, 1));
    crossover::analysis::ByDriver<bool> overridden;
    for (const auto driver : crossover::analysis::kDrivers)
        overridden[driver] = given.drivers.given[driver].has_value();
    std::vector<std::string> merged = DesignArguments(settings, folder, overridden);
    // What the file alone says must hold, or the fault is the file's.
    try {
        CliOptions alone = ParseOptions(merged);
        CompleteOptions(alone);
    } catch (const UsageError& error) {
        throw DesignFault{kBadData, path + ": " + error.message};
    }
    merged.insert(merged.end(), arguments.begin(), arguments.end());
    CliOptions options = ParseOptions(merged);
    options.title = settings.title;
    options.notes = settings.notes;
    return options;
}

void Print(std::FILE* stream, const std::string& text) { std::fwrite(text.data(), 1, text.size(), stream); }

int Run(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    CliOptions options;
    try {
        options = ParseOptions(arguments);
        if (!options.help && !options.version) {
            crossover::SetDecimalSeparator(options.separator ? *options.separator
                                                             : crossover::UserLocaleDecimalSeparator());
            if (options.design)
                options = WithDesign(options, arguments);
            CompleteOptions(options);
        }
    } catch (const UsageError& error) {
        // One line that says what is wrong; the whole help would bury it.
        Print(stderr, "crossover-calc: " + error.message + "\nTry 'crossover-calc --help' for more information.\n");
        return kUsageError;
    } catch (const DesignFault& fault) {
        Print(stderr, "crossover-calc: " + fault.message + "\n");
        return fault.status;
    }
    if (options.help) {
        Print(stdout, Usage());
        return kShown;
    }
    if (options.version) {
        Print(stdout, "crossover-calc " CROSSOVER_VERSION "\n");
        return kShown;
    }
    // The design is what was asked for, whatever the calculation makes of it.
    if (options.saveDesign) {
        try {
            crossover::design::SaveDesign(*options.saveDesign,
                                          SettingsOf(options.applied, options.title, options.notes, *options.saveDesign),
                                          crossover::DecimalSeparator());
        } catch (const crossover::design::DesignError& error) {
            Print(stderr, "crossover-calc: " + std::string(error.what()) + "\n");
            return kCannotCreate;
        }
    }

    try {
        ReadMeasurements(options.drivers.measured);
    } catch (const crossover::analysis::EMeasurementFile& error) {
        Print(stderr, "crossover-calc: " + std::string(error.what()) + "\n");
        return error.Unreadable() ? kNoInput : kBadData;
    }

    CalculationRun run = RunCalculation(options);
    const crossover::analysis::CalculationRecord& log = run.log;
    const auto& [_, standard, alignment, drivers, design, parts] = run;
    // The load is checked on the response's grid, or on the default one without a file.
    std::optional<ResponseReport> report;
    std::vector<LoadWarning> warnings;
    if (design) {
        report = AnalyseCalculation(options, run);
        warnings = LoadWarnings(*report);
    }
    const long double limit = report && report->loadLimitOhms ? *report->loadLimitOhms : 0;
    if (options.json) {
        Print(stdout, Json(log, standard, drivers, alignment ? &*alignment : nullptr, parts ? &*parts : nullptr,
                           options.drivers.measured, LoadWarningJson(warnings, limit)));
    } else {
        const std::string seriesName(options.series ? crossover::analysis::SeriesName(*options.series) : "");
        Print(stdout, Listing(log, standard) + (alignment ? AlignmentListing(*alignment) : "")
                          + DriversListing(drivers, options.drivers.measured, seriesName)
                          + (parts ? PartsListing(*parts) : "")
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

}  // namespace

int main(int argc, char** argv)
{
    const int status = Run(argc, argv);
    // A listing lost to a full disk or a closed pipe is no result: say so
    // rather than end as if it had been written.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        const int error = errno;
        Print(stderr, "crossover-calc: cannot write the standard output: " + std::string(std::strerror(error)) + "\n");
        return kOutputError;
    }
    return status;
}
