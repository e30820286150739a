// crossover-calc: the crossover calculation for scripts, on the same core as the
// desktop program, with what the computed networks do.
#include <cerrno>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <exception>
#include <filesystem>
#include <tuple>
#include <variant>
#include <string>
#include <vector>

#include "alignment_listing.h"
#include "atomic_file.h"
#include "crossover_version.h"
#include "design_file.h"
#include "design_options.h"
#include "evaluation.h"
#include "fault_words.h"
#include "load_warnings.h"
#include "measured_listing.h"
#include "netlist.h"
#include "number_text.h"
#include "options.h"
#include "parts_listing.h"
#include "report.h"
#include "response_formats.h"
#include "step_files.h"

using namespace crossover::report;
using crossover::design::DesignSettings;
using crossover::engine::BandDrawing;
using crossover::engine::Evaluation;
using crossover::engine::Fault;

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

std::string DriverArgumentOf(const CliOptions& options, const DesignSettings& settings, const Fault& fault)
{
    const auto* setting = std::get_if<crossover::engine::DriverSetting>(&fault.where);
    if (!setting)
        return "";
    if (const auto& given = options.driverArguments[setting->driver])
        return *given;
    const auto& driver = settings.drivers[static_cast<std::size_t>(setting->driver)];
    return driver ? DriverArgument(setting->driver, *driver) : "";
}


// The design file's settings, which the command line's options override.
DesignSettings DesignOfFile(const CliOptions& options)
{
    const std::string& path = *options.design;
    DesignSettings settings;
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
        overridden[driver] = options.driverArguments[driver].has_value();
    settings = FileSettings(std::move(settings), folder, overridden);
    // What the file alone says must hold, or the fault is the file's.
    const auto read = crossover::engine::ReadSettings(settings, {});
    if (const Fault* fault = crossover::engine::FirstSettingsFault(read.faults))
        throw DesignFault{kBadData, path + ": " + FaultLine(*fault, settings, DriverArgumentOf({}, settings, *fault))};
    return settings;
}

bool SameFile(const std::string& a, const std::string& b)
{
    std::error_code error;
    const auto canonical = [&error](const std::string& path) {
        return std::filesystem::weakly_canonical(std::filesystem::absolute(path, error), error);
    };
    return canonical(a) == canonical(b);
}

// One file for two outputs would silently keep only the one written last.
void CheckDistinctOutputs(const CliOptions& options)
{
    const struct {
        const char* names;
        const std::optional<std::string>& first;
        const std::optional<std::string>& second;
        bool echoSecond;
    } pairs[] = {
        {"--save-design and --response", options.saveDesign, options.response.path, false},
        {"--save-design and --step", options.saveDesign, options.step.path, false},
        {"--response and --step", options.response.path, options.step.path, true},
    };
    for (const auto& [names, first, second, echoSecond] : pairs)
        if (first && second && SameFile(*first, *second))
            throw UsageError{std::string(names) + " name the same file: " + Echo(echoSecond ? *second : *first)};
}

bool SvgResponse(const CliOptions& options)
{
    return options.response.format != nullptr && options.response.format->extension == ".svg";
}

void CheckNetlistOptions(const CliOptions& options)
{
    const NetlistOptions& netlist = options.netlist;
    if (!netlist.path) {
        if (netlist.built)
            throw UsageError{"--page and --built go with --netlist"};
        // One page of the plot: --page is the netlist's and the SVG's.
        if (netlist.page && !SvgResponse(options))
            throw UsageError{"--page goes with --netlist or an SVG --response"};
        return;
    }
    if (!netlist.page)
        throw UsageError{"--netlist needs --page"};
    for (const auto& other : {options.response.path, options.saveDesign, options.step.path})
        if (other && SameFile(*netlist.path, *other))
            throw UsageError{"--netlist names the same file as --response, --save-design or --step: "
                             + Echo(*netlist.path)};
}

// What only the analysed design can tell of the netlist's options: which pages it has.
std::optional<std::string> NetlistUsageFault(const CliOptions& options, const Evaluation& evaluation)
{
    if (options.netlist.built && !evaluation.standard)
        return "--built needs --series";
    const std::vector<std::string> ids = NetlistPageIds(*evaluation.report);
    if (std::find(ids.begin(), ids.end(), *options.netlist.page) != ids.end())
        return std::nullopt;
    std::string pages;
    for (std::size_t i = 0; i < ids.size(); ++i)
        pages += (i == 0 ? "" : i + 1 == ids.size() ? " or " : ", ") + ids[i];
    return "--page is " + pages + " for this design: " + Echo(*options.netlist.page);
}

void Print(std::FILE* stream, const std::string& text) { std::fwrite(text.data(), 1, text.size(), stream); }

int Run(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    CliOptions options;
    DesignSettings settings;
    try {
        options = ParseOptions(arguments);
        CheckDistinctOutputs(options);
        CheckNetlistOptions(options);
        if (!options.help && !options.version) {
            crossover::SetDecimalSeparator(options.separator ? *options.separator
                                                             : crossover::UserLocaleDecimalSeparator());
            if (options.design)
                settings = DesignOfFile(options);
            settings = Applied(std::move(settings), options.applied);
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

    crossover::engine::MeasurementStore store;
    const crossover::engine::SettingsContext context{"", options.design || options.bandsGiven};
    const crossover::analysis::Delays delays =
        options.groupDelay ? crossover::analysis::Delays::With : crossover::analysis::Delays::Without;
    const Evaluation evaluation = crossover::engine::Evaluate(settings, {context, BandDrawing::Now, delays}, store);
    if (const Fault* fault = crossover::engine::FirstSettingsFault(evaluation.faults)) {
        Print(stderr, "crossover-calc: " + FaultLine(*fault, settings, DriverArgumentOf(options, settings, *fault))
                          + "\nTry 'crossover-calc --help' for more information.\n");
        return kUsageError;
    }
    if (options.netlist.page && evaluation.Analysed())
        if (const auto fault = NetlistUsageFault(options, evaluation)) {
            Print(stderr, "crossover-calc: " + *fault + "\nTry 'crossover-calc --help' for more information.\n");
            return kUsageError;
        }
    // The design is what was asked for, whatever the calculation makes of it.
    if (options.saveDesign) {
        try {
            crossover::design::SaveDesign(*options.saveDesign, SavedSettings(settings, *options.saveDesign),
                                          crossover::DecimalSeparator());
        } catch (const crossover::design::DesignError& error) {
            Print(stderr, "crossover-calc: " + std::string(error.what()) + "\n");
            return kCannotCreate;
        }
    }
    for (const Fault& fault : evaluation.faults)
        if (crossover::engine::OfFile(fault)) {
            Print(stderr, "crossover-calc: " + FileFaultLine(fault) + "\n");
            return fault.kind == crossover::engine::FaultKind::FileUnreadable ? kNoInput : kBadData;
        }

    const crossover::analysis::CalculationRecord& log = evaluation.log;
    const auto& [standard, alignment, drivers, parts, report] =
        std::tie(evaluation.standard, evaluation.alignment, evaluation.drivers, evaluation.parts, evaluation.report);
    const auto& measured = evaluation.inputs.drivers.measured;
    // The load is checked on the response's grid, or on the default one without a file.
    std::vector<LoadWarning> warnings;
    if (report)
        warnings = LoadWarnings(*report);
    const long double limit = report && report->loadLimitOhms ? *report->loadLimitOhms : 0;
    if (options.json) {
        const std::string overrides = OverridesJson(evaluation.inputs.overrides, evaluation.computed);
        const std::string load = LoadWarningJson(warnings, limit);
        Print(stdout, Json(log, standard, drivers, alignment ? &*alignment : nullptr, parts ? &*parts : nullptr,
                           measured, overrides + (overrides.empty() || load.empty() ? "" : ", ") + load));
    } else {
        const auto& series = evaluation.inputs.series;
        const std::string seriesName(series ? crossover::analysis::SeriesName(*series) : "");
        const auto& overrides = evaluation.inputs.overrides;
        Print(stdout, Listing(log, standard, overrides) + (alignment ? AlignmentListing(*alignment, overrides) : "")
                          + DriversListing(drivers, measured, seriesName) + (parts ? PartsListing(*parts) : "")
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
        const auto write = [&](std::ostream& out) {
            if (options.netlist.page && SvgResponse(options))
                out << ResponsePageSvg(*report, *options.netlist.page);
            else
                format.write(out, *report, separator);
        };
        if (const auto reason = WriteFileAtomically(path, write)) {
            Print(stderr, "crossover-calc: cannot write " + path + ": " + *reason + "\n");
            return kCannotCreate;
        }
    }
    if (options.netlist.path) {
        const std::string& path = *options.netlist.path;
        const NetlistValues values = options.netlist.built ? NetlistValues::AsBuilt : NetlistValues::Exact;
        const auto write = [&](std::ostream& out) {
            WriteNetlist(out, *evaluation.design, *report, *options.netlist.page, values);
        };
        if (const auto reason = WriteFileAtomically(path, write)) {
            Print(stderr, "crossover-calc: cannot write " + path + ": " + *reason + "\n");
            return kCannotCreate;
        }
        for (const std::string& line : NetlistStandIns(*evaluation.design, *report))
            Print(stderr, "crossover-calc: " + line + "\n");
    }
    if (options.step.path) {
        const std::string& path = *options.step.path;
        const crossover::analysis::StepResponse step =
            crossover::analysis::AnalyseStep(*evaluation.design, evaluation.inputs.grid.inversion, options.step.request);
        const char separator = crossover::DecimalSeparator();
        if (const auto reason =
                WriteFileAtomically(path, [&](std::ostream& out) { options.step.format->write(out, step, separator); })) {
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
