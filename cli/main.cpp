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
#include "build_sheet.h"
#include "comparison.h"
#include "crossover_version.h"
#include "design_file.h"
#include "design_options.h"
#include "evaluation.h"
#include "fault_words.h"
#include "load_warnings.h"
#include "measured_listing.h"
#include "netlist.h"
#include "number_text.h"
#include "optimise_options.h"
#include "optimiser.h"
#include "options.h"
#include "parts_listing.h"
#include "report.h"
#include "response_formats.h"
#include "sheet_files.h"
#include "step_files.h"

using namespace crossover::report;
using crossover::buildsheet::BuildSheet;
using crossover::buildsheet::BuildSheetSvg;
using crossover::buildsheet::MakeBuildSheet;
using crossover::buildsheet::SourceOf;
using crossover::buildsheet::WriteMaterialsCsv;
using crossover::design::DesignSettings;
using crossover::engine::BandDrawing;
using crossover::engine::Evaluation;
using crossover::engine::Fault;

namespace {

// 64 to 73 are sysexits' EX_USAGE, EX_DATAERR, EX_NOINPUT and EX_CANTCREAT.
enum ExitStatus {
    kShown = 0,
    // This status and the next are returned after the listing or the JSON has been printed: kError
    // when the calculation's log holds an error, kNotice when it has no error but shows no
    // results.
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
    // Run returns this as the exit status after printing the message, so the place that throws
    // decides what a script sees.
    ExitStatus status;
    std::string message;
};

// Finds the --driver text that a fault's line can quote. An argument from the command line is
// quoted as it was typed; a driver that came from a design file has none, so its argument is put
// together from the settings. A fault that is not a driver's gives an empty string. Callers that
// pass empty options get the settings' version, which suits a fault of the file alone.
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


// The settings of the design file at `path`, with its measured files named from
// the working folder; `overridden` drivers keep their files' names as they are.
DesignSettings SettingsOfFile(const std::string& path, const crossover::analysis::ByDriver<bool>& overridden)
{
    DesignSettings settings;
    try {
        settings = crossover::design::ReadDesign(path, crossover::DecimalSeparator());
    } catch (const crossover::design::DesignReadError& error) {
        // A file that cannot be read ends with 66, and one that was read but holds no valid design
        // with 65, so scripts can tell the two apart.
        throw DesignFault{kNoInput, error.what()};
    } catch (const crossover::design::DesignError& error) {
        throw DesignFault{kBadData, error.what()};
    }
    const std::size_t slash = path.rfind('/');
    // Keeps the part before the last slash: "designs/a" gives "designs", and a bare "a" gives an
    // empty folder. The maximum is for a file in the root folder: for "/a" the slash is at 0, and
    // a length of 0 would make the root look like the working folder.
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, std::max<std::size_t>(slash, 1));
    settings = FileSettings(std::move(settings), folder, overridden);
    // What the file alone says must hold, or the fault is the file's.
    const auto read = crossover::engine::ReadSettings(settings, {});
    // The options passed for the quoted argument are empty, so the line shows what the file says
    // even where the command line overrides that driver.
    if (const Fault* fault = crossover::engine::FirstSettingsFault(read.faults))
        throw DesignFault{kBadData, path + ": " + FaultLine(*fault, settings, DriverArgumentOf({}, settings, *fault))};
    return settings;
}

// The design file's settings, which the command line's options override.
DesignSettings DesignOfFile(const CliOptions& options)
{
    // A driver given on the command line replaces the file's, so its flag tells SettingsOfFile not
    // to rename the files. options.design must be set, as it is dereferenced below.
    crossover::analysis::ByDriver<bool> overridden;
    for (const auto driver : crossover::analysis::kDrivers)
        overridden[driver] = options.driverArguments[driver].has_value();
    return SettingsOfFile(*options.design, overridden);
}

// The reference's analysis, or the fault that stops it, said as a design file's.
Evaluation ReferenceOf(const CliOptions& options, const DesignSettings& settings, const Evaluation& main,
                       crossover::engine::MeasurementStore& store)
{
    const std::string& path = *options.reference;
    const auto delays = options.groupDelay ? crossover::analysis::Delays::With : crossover::analysis::Delays::Without;
    // The reference is evaluated on the main design's grid, so that its values can stand beside
    // the main ones. The checks after this go from the settings to the measured files, the
    // calculation and the computed values, and the first that fails ends the function with a
    // DesignFault.
    Evaluation reference = crossover::engine::EvaluateReference(settings, {}, main.inputs.grid, delays, store);
    if (const Fault* fault = crossover::engine::FirstSettingsFault(reference.faults))
        throw DesignFault{kBadData, path + ": " + FaultLine(*fault, settings, DriverArgumentOf({}, settings, *fault))};
    // Faults that are not of a file are passed over here, as the settings' own have been dealt
    // with above.
    for (const Fault& fault : reference.faults)
        if (crossover::engine::OfFile(fault))
            throw DesignFault{fault.kind == crossover::engine::FaultKind::FileUnreadable ? kNoInput : kBadData,
                              FileFaultLine(fault)};
    // An error is told in preference to a notice, and "no results" stands in when the log has
    // neither. This test must come before the report is dereferenced below.
    if (reference.log.error || reference.log.notice || !reference.Analysed())
        throw DesignFault{kBadData, path + ": " + (reference.log.error    ? *reference.log.error
                                                   : reference.log.notice ? *reference.log.notice
                                                                          : std::string("no results"))};
    // Missing values are refused here even when only --step is asked for, whereas for the main
    // design they end the run only with --response.
    if (const auto missing = MissingValuesMessage(*reference.report))
        throw DesignFault{kCannotAnalyse, path + ": " + *missing + "; nothing was written"};
    return reference;
}

// Compares where the paths lead and not how they are spelled, so "a.csv" and "./a.csv" are the
// same file. weakly_canonical also accepts a path whose last parts do not exist yet, which is
// usual for an output, and the error_code overloads report trouble without throwing.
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
    // The members are references into options, so the table copies no paths and must not outlive
    // it. The netlist's other pairs, with --response, --save-design and --step, are checked in
    // CheckNetlistOptions.
    const struct {
        const char* names;
        const std::optional<std::string>& first;
        const std::optional<std::string>& second;
        // Chooses which of the two spellings the message quotes, as the same file may be named in
        // two ways.
        bool echoSecond;
    } pairs[] = {
        {"--save-design and --response", options.saveDesign, options.response.path, false},
        {"--save-design and --step", options.saveDesign, options.step.path, false},
        {"--response and --step", options.response.path, options.step.path, true},
        {"--build-sheet and --response", options.buildSheet.path, options.response.path, false},
        {"--build-sheet and --save-design", options.buildSheet.path, options.saveDesign, false},
        {"--build-sheet and --step", options.buildSheet.path, options.step.path, false},
        {"--build-sheet and --netlist", options.buildSheet.path, options.netlist.path, false},
    };
    for (const auto& [names, first, second, echoSecond] : pairs)
        if (first && second && SameFile(*first, *second))
            throw UsageError{std::string(names) + " name the same file: " + Echo(echoSecond ? *second : *first)};
}

// False as well when no format has been chosen, so callers need not look at
// options.response.format first.
bool SvgResponse(const CliOptions& options)
{
    return options.response.format != nullptr && options.response.format->extension == ".svg";
}

// Checks what the options alone can tell, before any design is read. The first broken rule is
// thrown, so the order decides which message a command line with several gets. Whether --page
// names a page of the design has to wait for the analysis, in NetlistUsageFault.
void CheckNetlistOptions(const CliOptions& options)
{
    const NetlistOptions& netlist = options.netlist;
    if (options.buildSheet.path && !netlist.page)
        throw UsageError{"--build-sheet needs --page"};
    if (options.overlayDifference && !options.overlay)
        throw UsageError{"--overlay-difference goes with --overlay"};
    if (options.overlay && !options.response.path)
        throw UsageError{"--overlay goes with --response"};
    if (options.reference && !options.response.path && !options.step.path)
        throw UsageError{"--reference goes with --response or --step"};
    // Without a netlist, --built has nothing to act on, while --page may still serve the build
    // sheet or an SVG response. The checks after this block can dereference netlist.path because
    // the block returns.
    if (!netlist.path) {
        if (netlist.built)
            throw UsageError{"--built goes with --netlist"};
        // One page of the plot: --page is the netlist's, the build sheet's and the SVG's.
        if (netlist.page && !options.buildSheet.path && !SvgResponse(options))
            throw UsageError{"--page goes with --netlist, --build-sheet or an SVG --response"};
        return;
    }
    if (!netlist.page)
        throw UsageError{"--netlist needs --page"};
    for (const auto& other : {options.response.path, options.saveDesign, options.step.path})
        if (other && SameFile(*netlist.path, *other))
            throw UsageError{"--netlist names the same file as --response, --save-design or --step: "
                             + Echo(*netlist.path)};
}

// "6dB, 12dB or 18dB"
std::string PageList(const std::vector<std::string>& ids)
{
    std::string pages;
    // The first id gets no separator, the last " or " and those between ", ". Two ids give "6dB or
    // 12dB", and a single id stands alone because the test for the first comes before the test for
    // the last.
    for (std::size_t i = 0; i < ids.size(); ++i)
        pages += (i == 0 ? "" : i + 1 == ids.size() ? " or " : ", ") + ids[i];
    return pages;
}

// What only the analysed design can tell of the netlist's and the build sheet's options: which pages it has.
std::optional<std::string> NetlistUsageFault(const CliOptions& options, const Evaluation& evaluation)
{
    // The standard values that --built writes exist only in a design evaluated with a series. The
    // function needs options.netlist.page and an analysed evaluation, since it dereferences both
    // the page and the report; Run checks the two before calling.
    if (options.netlist.built && !evaluation.standard)
        return "--built needs --series";
    const std::vector<std::string> ids = NetlistPageIds(*evaluation.report);
    if (std::find(ids.begin(), ids.end(), *options.netlist.page) != ids.end())
        return std::nullopt;
    return "--page is " + PageList(ids) + " for this design: " + Echo(*options.netlist.page);
}

// Both options only shape the fit, so without --optimise they would be ignored silently; a usage
// error says so instead.
void CheckOptimiseOptions(const CliOptions& options)
{
    if (options.optimise.target && !options.optimise.page)
        throw UsageError{"--target goes with --optimise"};
    if (options.optimise.freeGiven && !options.optimise.page)
        throw UsageError{"--free goes with --optimise"};
}

// The fit --optimise asks for, of a design whose settings and files are good and
// which gives results: the request and what it found, or a usage error's line.
struct Optimisation {
    crossover::optimise::Request request;
    // Stays empty together with usageFault when the design itself has faults or gives no results.
    // Run then goes on with the settings unchanged, and its own evaluation reports what is wrong.
    std::optional<crossover::optimise::Result> result;
    std::optional<std::string> usageFault;
};

// Evaluates the design once as it stands, to learn whether it gives results and which pages it
// has, and only then fits. The settings are not changed here; Run puts the result into them.
// options.optimise.page must be set.
Optimisation Optimise(const CliOptions& options, const DesignSettings& settings,
                      const crossover::engine::SettingsContext& context, crossover::engine::MeasurementStore& store)
{
    Optimisation out;
    const Evaluation start = crossover::engine::Evaluate(settings, {context, BandDrawing::Apart}, store);
    // What is wrong with the design itself is said as without --optimise.
    if (!start.faults.empty() || !start.Analysed())
        return out;
    const std::string& page = *options.optimise.page;
    const std::vector<std::string> ids = NetlistPageIds(*start.report);
    if (std::find(ids.begin(), ids.end(), page) == ids.end()) {
        out.usageFault = "--optimise is " + PageList(ids) + " for this design: " + Echo(page);
        return out;
    }
    out.request.page = page;
    // Without --target the fit aims at LR4.
    out.request.target = *crossover::optimise::TargetNamed(options.optimise.target.value_or("LR4"));
    out.request.compensation = options.optimise.compensation;
    out.request.freeChosen = options.optimise.chosen;
    try {
        out.result = crossover::optimise::Optimise(settings, context, out.request, store);
    } catch (const crossover::optimise::ERequest& error) {
        // With every part of the page fixed by --part there is nothing left to fit, which is the
        // command line's doing and so a usage error.
        if (error.Fault() == crossover::optimise::RequestFault::NothingFree)
            out.usageFault = "--optimise finds every part of " + page + " given by --part: " + Echo(page);
    }
    return out;
}

// Writes by length, so a percent sign or a null character in the text goes out as it is. The
// result is not looked at here: a failed write leaves its mark on the stream, which main tests for
// the standard output.
void Print(std::FILE* stream, const std::string& text) { std::fwrite(text.data(), 1, text.size(), stream); }

// Takes one command line from options to files and returns the exit status. The order matters:
// options are checked first, then the design is read, optionally optimised, evaluated, saved and
// listed, and the other output files come last. Each stage returns at its first failure, so a
// later stage can count on what the earlier ones checked.
int Run(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    CliOptions options;
    DesignSettings settings;
    try {
        options = ParseOptions(arguments);
        CheckDistinctOutputs(options);
        CheckNetlistOptions(options);
        CheckOptimiseOptions(options);
        // Help and version skip the design file, so they work even when the command line also
        // names one that cannot be read.
        if (!options.help && !options.version) {
            // Set before the design is read, because ReadDesign is given the separator and so are
            // the listings and files further down.
            crossover::SetDecimalSeparator(options.separator ? *options.separator
                                                             : crossover::UserLocaleDecimalSeparator());
            if (options.design)
                settings = DesignOfFile(options);
            // Applied after the file has been read, so that the command line's options win over
            // it; without --design they go onto default settings.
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
    // Help is tested before version, so a command line with both shows the help.
    if (options.help) {
        Print(stdout, Usage());
        return kShown;
    }
    if (options.version) {
        Print(stdout, "crossover-calc " CROSSOVER_VERSION "\n");
        return kShown;
    }

    DesignSettings referenceSettings;
    // The reference file is read before anything is calculated or printed, so a bad one ends the
    // run before a design is saved or a listing appears. Its analysis waits until the main
    // evaluation has given the grid.
    if (options.reference)
        try {
            referenceSettings = SettingsOfFile(*options.reference, {});
        } catch (const DesignFault& fault) {
            Print(stderr, "crossover-calc: " + fault.message + "\n");
            return fault.status;
        }

    crossover::engine::MeasurementStore store;
    const crossover::engine::SettingsContext context{"", options.design || options.bandsGiven};
    Optimisation optimisation;
    if (options.optimise.page) {
        optimisation = Optimise(options, settings, context, store);
        if (optimisation.usageFault) {
            Print(stderr, "crossover-calc: " + *optimisation.usageFault
                              + "\nTry 'crossover-calc --help' for more information.\n");
            return kUsageError;
        }
        // Everything after, the files and the saved design included, is of the parts found.
        if (optimisation.result)
            settings = crossover::optimise::WithResult(std::move(settings), *optimisation.result);
    }
    const crossover::analysis::Delays delays =
        options.groupDelay ? crossover::analysis::Delays::With : crossover::analysis::Delays::Without;
    // Evaluates again even after a fit, because the settings now hold the parts found. The store
    // is the one the fit used.
    Evaluation evaluation = crossover::engine::Evaluate(settings, {context, BandDrawing::Now, delays}, store);
    // Settings faults come before the save below, so a design with a faulty setting is not
    // written.
    if (const Fault* fault = crossover::engine::FirstSettingsFault(evaluation.faults)) {
        Print(stderr, "crossover-calc: " + FaultLine(*fault, settings, DriverArgumentOf(options, settings, *fault))
                          + "\nTry 'crossover-calc --help' for more information.\n");
        return kUsageError;
    }
    // The page can only be checked against the report's own list, so a design without results
    // skips this and is reported further down.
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
    // Looked at after the save, so a design whose measured file is missing or faulty is still
    // written before the run ends here.
    for (const Fault& fault : evaluation.faults)
        if (crossover::engine::OfFile(fault)) {
            Print(stderr, "crossover-calc: " + FileFaultLine(fault) + "\n");
            return fault.kind == crossover::engine::FaultKind::FileUnreadable ? kNoInput : kBadData;
        }

    const crossover::analysis::CalculationRecord& log = evaluation.log;
    // std::tie makes these names references to the evaluation's members, not copies. What
    // AddReference and AddOverlay are given further down is therefore the same report that the
    // writers below use.
    const auto& [standard, alignment, drivers, parts, report] =
        std::tie(evaluation.standard, evaluation.alignment, evaluation.drivers, evaluation.parts, evaluation.report);
    const auto& measured = evaluation.inputs.drivers.measured;
    // The load is checked on the response's grid, or on the default one without a file.
    std::vector<LoadWarning> warnings;
    if (report)
        warnings = LoadWarnings(*report);
    // Zero when there is no report or it has no load limit.
    const long double limit = report && report->loadLimitOhms ? *report->loadLimitOhms : 0;
    if (options.json) {
        const std::string overrides = OverridesJson(evaluation.inputs.overrides, evaluation.computed);
        const std::string load = LoadWarningJson(warnings, limit);
        // The pieces may each be empty, and a comma goes only between two that are not. With
        // overrides and an optimisation but no warning, the text is the overrides, ", " and the
        // optimisation.
        std::string more = overrides + (overrides.empty() || load.empty() ? "" : ", ") + load;
        if (optimisation.result)
            more += (more.empty() ? "" : ", ") + OptimisationJson(optimisation.request, *optimisation.result);
        Print(stdout, Json(log, standard, drivers, alignment ? &*alignment : nullptr, parts ? &*parts : nullptr,
                           measured, more));
    } else {
        const auto& series = evaluation.inputs.series;
        const std::string seriesName(series ? crossover::analysis::SeriesName(*series) : "");
        const auto& overrides = evaluation.inputs.overrides;
        if (optimisation.result)
            Print(stdout, OptimisationListing(optimisation.request, *optimisation.result, crossover::DecimalSeparator()));
        Print(stdout, Listing(log, standard, overrides) + (alignment ? AlignmentListing(*alignment, overrides) : "")
                          + DriversListing(drivers, measured, seriesName) + (parts ? PartsListing(*parts) : "")
                          + LoadWarningListing(warnings, limit, crossover::DecimalSeparator()));
        // Notices and errors go to the standard error so that the listing stays clean for a pipe.
        // The JSON branch prints neither there, as Json is given the log.
        if (log.notice)
            Print(stderr, *log.notice + "\n");
        if (log.error)
            Print(stderr, *log.error + "\n");
    }
    // The status is settled after the output, so a failed calculation still prints what it has.
    // None of the files below is written then, though a design asked for with --save-design
    // already is.
    if (log.error)
        return kError;
    // The code from here on dereferences the report and the design without asking, so it relies on
    // this return for calculations that show nothing.
    if (!log.shown)
        return kNotice;

    // With --response the run stops here, before the netlist, build sheet and step files as well.
    // Without it the message is only a warning, and the other files are still written.
    if (const auto missing = MissingValuesMessage(*report)) {
        // A value that cannot be computed has no place in a file that looks complete.
        if (options.response.path) {
            Print(stderr, "crossover-calc: " + *missing + "; nothing was written\n");
            return kCannotAnalyse;
        }
        // The results stand; only the load check, which nobody asked for, is unknown.
        Print(stderr, "crossover-calc: the amplifier load cannot be checked: " + *missing + "\n");
    }
    // Of its own store: the mappings of measured files are kept by driver.
    crossover::engine::MeasurementStore referenceStore;
    // Declared outside the block because the step response at the end needs the reference's design
    // too.
    std::optional<Evaluation> reference;
    if (options.reference) {
        try {
            reference = ReferenceOf(options, referenceSettings, evaluation, referenceStore);
        } catch (const DesignFault& fault) {
            Print(stderr, "crossover-calc: " + fault.message + "\n");
            return fault.status;
        }
        // Has to happen before the response is written, or the file would lack the reference. The
        // overlay below has the same need, and its file faults use the same two statuses as a
        // design's measured files.
        crossover::engine::AddReference(*evaluation.report, *reference, *options.reference);
    }
    if (options.overlay)
        if (const auto fault =
                crossover::engine::AddOverlay(*evaluation.report, *options.overlay, options.overlayDifference, store)) {
            Print(stderr, "crossover-calc: " + FileFaultLine(*fault) + "\n");
            return fault->kind == crossover::engine::FaultKind::FileUnreadable ? kNoInput : kBadData;
        }
    if (options.response.path) {
        const std::string& path = *options.response.path;
        const ResponseFormat& format = *options.response.format;
        const char separator = crossover::DecimalSeparator();
        // Called by WriteFileAtomically with the stream to fill. A page picked with --page applies
        // only to an SVG response; other formats get the whole report, even when --page is there
        // for the netlist or the build sheet.
        const auto write = [&](std::ostream& out) {
            if (options.netlist.page && SvgResponse(options))
                out << ResponsePageSvg(*report, *options.netlist.page);
            else
                format.write(out, *report, separator);
        };
        // A returned value is the reason for a failure, and an empty one means the file was
        // written. The outputs are written one after another, so a failure here leaves the later
        // ones unwritten, and a failure further down leaves this file in place.
        if (const auto reason = WriteFileAtomically(path, write)) {
            Print(stderr, "crossover-calc: cannot write " + path + ": " + *reason + "\n");
            return kCannotCreate;
        }
    }
    if (options.netlist.path) {
        const std::string& path = *options.netlist.path;
        const NetlistValues values = options.netlist.built ? NetlistValues::AsBuilt : NetlistValues::Exact;
        const auto write = [&](std::ostream& out) {
            // The page is known to be set and to belong to this design: CheckNetlistOptions asked
            // for it, and NetlistUsageFault compared it with the report's pages.
            WriteNetlist(out, *evaluation.design, *report, *options.netlist.page, values);
        };
        if (const auto reason = WriteFileAtomically(path, write)) {
            Print(stderr, "crossover-calc: cannot write " + path + ": " + *reason + "\n");
            return kCannotCreate;
        }
        // These remarks follow a netlist that has been written; they go to the standard error and
        // do not change the exit status.
        for (const std::string& line : NetlistStandIns(*evaluation.design, *report))
            Print(stderr, "crossover-calc: " + line + "\n");
    }
    if (options.buildSheet.path) {
        const std::string& path = *options.buildSheet.path;
        // The sheet shares --page with the netlist, so both describe the same page when both are
        // asked for. Title and notes come from the settings, not from the evaluation.
        const BuildSheet sheet = MakeBuildSheet(SourceOf(evaluation), settings.title, settings.notes, *options.netlist.page);
        const char separator = crossover::DecimalSeparator();
        const auto write = [&](std::ostream& out) {
            if (options.buildSheet.csv)
                WriteMaterialsCsv(out, sheet, separator);
            else
                out << BuildSheetSvg(sheet, separator);
        };
        if (const auto reason = WriteFileAtomically(path, write)) {
            Print(stderr, "crossover-calc: cannot write " + path + ": " + *reason + "\n");
            return kCannotCreate;
        }
    }
    if (options.step.path) {
        const std::string& path = *options.step.path;
        // Computed from the design and its inversion rather than taken from the report, so nothing
        // drawn from the response's grid of frequencies is needed except that inversion.
        const crossover::analysis::StepResponse step =
            crossover::analysis::AnalyseStep(*evaluation.design, evaluation.inputs.grid.inversion, options.step.request);
        std::optional<crossover::analysis::StepResponse> referenceStep;
        // Uses the same step request as the main design, so that the two can be compared, but the
        // reference's own inversion.
        if (reference)
            referenceStep = crossover::analysis::AnalyseStep(*reference->design, reference->inputs.grid.inversion,
                                                             options.step.request);
        const char separator = crossover::DecimalSeparator();
        const auto write = [&](std::ostream& out) {
            // A null pointer tells the writer that there is no reference to put beside the step.
            options.step.format->write(out, step, separator, referenceStep ? &*referenceStep : nullptr);
        };
        if (const auto reason = WriteFileAtomically(path, write)) {
            Print(stderr, "crossover-calc: cannot write " + path + ": " + *reason + "\n");
            return kCannotCreate;
        }
    }
    return kShown;
}

}  // namespace

// Buffered output may fail only when it is flushed, after Run has returned. fflush catches that
// case and ferror a write that failed earlier. Either one replaces Run's status, even one that
// already reported a failure.
int main(int argc, char** argv)
{
    const int status = Run(argc, argv);
    // A listing lost to a full disk or a closed pipe is no result: say so
    // rather than end as if it had been written.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        // Kept at once, because the calls that build and print the message may change errno.
        const int error = errno;
        Print(stderr, "crossover-calc: cannot write the standard output: " + std::string(std::strerror(error)) + "\n");
        return kOutputError;
    }
    return status;
}
