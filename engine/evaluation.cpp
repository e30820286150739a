#include "evaluation.h"

#include <exception>
#include <future>
#include <optional>
#include <utility>

#include "errors.h"
#include "floating_point_scope.h"
#include "number_text.h"
#include "part_overrides.h"

namespace crossover::engine {

namespace {

using analysis::Design;

bool IsNumber(const std::string& text)
{
    try {
        TextToNumber(text);
        return true;
    } catch (const EConvertError&) {
        return false;
    }
}

// The entries the calculation stopped at, found as the calculation goes through
// them: a notice at the stage whose entries are not all numbers, an error at the
// first value out of range.
std::vector<Entry> EntriesOfCalculationFault(const CalculationRequest& request, bool notice)
{
    struct Stage {
        std::vector<std::pair<Entry, const std::string*>> entries;
    };
    std::vector<Stage> stages{{{{Entry::Woofer, &request.WooferImpedanceText}, {Entry::Tweeter, &request.TweeterImpedanceText}}}};
    if (request.AttenuationWanted)
        stages.push_back({{{Entry::Attenuation, &request.AttenuationText}}});
    if (request.Band == BandChoice::TwoWay)
        stages.push_back({{{Entry::Base, &request.BaseFrequencyText}}});
    if (request.Band == BandChoice::ThreeWay) {
        stages.push_back({{{Entry::Lower, &request.LowerFrequencyText}, {Entry::Upper, &request.UpperFrequencyText}}});
        stages.push_back({{{Entry::Midrange, &request.MidrangeImpedanceText}}});
    }
    for (const Stage& stage : stages) {
        std::vector<Entry> notNumbers;
        for (const auto& [entry, text] : stage.entries) {
            if (!IsNumber(*text)) {
                notNumbers.push_back(entry);
                continue;
            }
            // Read in order: a value out of range stops the stage before the next is read.
            if (notNumbers.empty() && !(TextToNumber(*text) > 0))
                return notice ? std::vector<Entry>{} : std::vector<Entry>{entry};
        }
        if (!notNumbers.empty())
            return notice ? notNumbers : std::vector<Entry>{};
        // Both frequencies read: their order is checked before the midrange.
        if (stage.entries.front().first == Entry::Lower
            && !(TextToNumber(request.LowerFrequencyText) < TextToNumber(request.UpperFrequencyText)))
            return notice ? std::vector<Entry>{} : std::vector<Entry>{Entry::Upper};
    }
    return {};
}

void AddCalculationFaults(const analysis::CalculationRecord& log, const CalculationRequest& request, bool valueError,
                          std::vector<Fault>& faults)
{
    const auto add = [&](const std::string& text, FaultKind kind, const std::vector<Entry>& entries) {
        if (entries.empty())
            faults.push_back({WholeDesign{}, kind, text});
        for (const Entry entry : entries)
            faults.push_back({entry, kind, text});
    };
    // The band choice is no entry: the command line alone can leave it open.
    if (log.notice)
        add(*log.notice, FaultKind::CalculationNotice,
            request.Band == BandChoice::None ? std::vector<Entry>{} : EntriesOfCalculationFault(request, true));
    if (log.error)
        add(*log.error, FaultKind::CalculationError,
            valueError ? EntriesOfCalculationFault(request, false) : std::vector<Entry>{});
}

std::optional<analysis::ToleranceRequest> ToleranceRequestOf(const Inputs& inputs)
{
    if (!inputs.parts.tolerances)
        return std::nullopt;
    return analysis::ToleranceRequest{*inputs.parts.tolerances, inputs.parts.samples, inputs.parts.seed, 0};
}

Design DesignOfCalculation(const Inputs& inputs, const analysis::CalculationRecord& log,
                           std::span<const DriverParts> drivers, MeasurementStore& store,
                           std::map<std::string, long double>& computed)
{
    Design design = analysis::DesignOf(inputs.request, log.values, ModelledDriversOf(drivers));
    design.coils = inputs.parts.coils;
    design.measured = MeasuredDriversOf(inputs.drivers.measured, drivers, store);
    if (inputs.alignment)
        design = analysis::WithAlignment(std::move(design), *inputs.alignment);
    // The drivers' parts came overridden already: their computed values are those `computed` holds.
    computed.merge(ApplyOverrides(inputs.overrides, design));
    return design;
}

// An overridden part is what the builder has: its standard value is itself.
void KeepOverridden(const std::map<std::string, long double>& overrides, StandardParts& standard)
{
    for (const CellInfo& info : CellTable())
        if (auto& part = standard.values[static_cast<std::size_t>(info.cell)])
            if (const auto chosen = overrides.find(std::string(info.id)); chosen != overrides.end())
                part = analysis::StandardValue{chosen->second, NumberToText(chosen->second), 0};
}

ResponseReport AnalyseCalculation(const Evaluation& evaluation, BandDrawing band, analysis::Delays delays,
                                  AnalysisHelper* helper)
{
    using namespace analysis;
    const Design& design = *evaluation.design;
    const Inputs& inputs = evaluation.inputs;
    ResponseReport report;
    report.impedance = design.impedance;
    report.crossovers = design.crossovers;
    report.attenuationDb = design.attenuationDb;
    report.loadLimitOhms = LoadLimitOhms(design.impedance);
    report.cells = design.cells;
    report.computed = evaluation.computed;
    if (const auto& standard = evaluation.standard)
        for (std::size_t i = 0; i < standard->values.size(); ++i)
            if (const auto& part = standard->values[i])
                report.standardCells[i] = part->value;
    report.alignment = design.alignment;
    report.drivers = evaluation.drivers;
    report.measured = inputs.drivers.measured;

    const GridInputs& grid = inputs.grid;
    report.grid = grid;
    const std::vector<long double> frequencies = LogGrid(grid.from, grid.to, grid.pointsPerDecade);
    // The design as built is analysed beside the exact one, on a core of its own
    // where there is one: the two are half of what an edit waits for.
    std::future<std::pair<Response, std::optional<AlignmentPage>>> built;
    // It reads what lies here: it has ended before this does, whatever is thrown.
    const struct Joined {
        const std::future<std::pair<Response, std::optional<AlignmentPage>>>& built;
        ~Joined()
        {
            if (built.valid())
                built.wait();
        }
    } joined{built};
    if (const auto& standard = evaluation.standard) {
        const auto task = [&design, &inputs, &frequencies, &grid, delays, series = standard->series] {
            Design asBuilt = AsBuilt(design, series);
            ApplyOverrides(inputs.overrides, asBuilt);
            return std::pair(AnalyseResponse(asBuilt, frequencies, grid.inversion, delays), asBuilt.alignment);
        };
        built = helper ? helper->Run(task) : std::async(std::launch::async, task);
        report.seriesName = SeriesName(standard->series);
    }
    report.exact = AnalyseResponse(design, frequencies, grid.inversion, delays);
    if (built.valid()) {
        auto [response, alignment] = built.get();
        report.asBuilt = std::move(response);
        report.builtAlignment = std::move(alignment);
    }
    if (const auto tolerance = evaluation.bandWanted) {
        report.tolerance = *tolerance;
        if (band == BandDrawing::Now)
            report.bands = AnalyseTolerances(design, frequencies, grid.inversion, report.tolerance);
    }
    return report;
}

}  // namespace

bool Evaluation::SettingsRead() const { return FirstSettingsFault(faults) == nullptr; }

Evaluation Evaluate(const design::DesignSettings& settings, const EvaluationContext& context, MeasurementStore& store)
{
    const FloatingPointScope scope;
    Evaluation out;
    ReadSettingsResult read = ReadSettings(settings, context.settings);
    out.inputs = std::move(read.inputs);
    out.faults = std::move(read.faults);
    if (context.grid) {
        out.inputs.grid.from = context.grid->from;
        out.inputs.grid.to = context.grid->to;
        out.inputs.grid.pointsPerDecade = context.grid->pointsPerDecade;
    }
    const bool settingsRead = out.faults.empty();

    bool valueError = false;
    try {
        CalculateCrossover(out.inputs.request, out.log, out.log);
    } catch (const EMathError& error) {
        out.log.error = ErrorBoxText(error.what());
    } catch (const std::exception& error) {
        out.log.error = ErrorBoxText(error.what());
        valueError = true;
    }
    if (out.inputs.series) {
        out.standard = StandardParts{*out.inputs.series, analysis::StandardValues(out.log.values, *out.inputs.series)};
        KeepOverridden(out.inputs.overrides, *out.standard);
    }
    out.drivers = CompensationParts(out.inputs.drivers, out.inputs.series);
    out.computed = ApplyOverrides(out.inputs.overrides, out.drivers);
    const auto calculationFaults = [&] { AddCalculationFaults(out.log, out.inputs.request, valueError, out.faults); };
    if (!settingsRead) {
        calculationFaults();
        return out;
    }
    try {
        out.alignment = AlignmentReportOf(out.inputs, out.log);
    } catch (const std::exception& error) {
        out.log.error = ErrorBoxText(error.what());
    }
    if (const auto fault = ReadMeasurements(out.inputs.drivers.measured, store)) {
        out.faults.push_back(*fault);
        calculationFaults();
        return out;
    }
    if (out.log.shown && !out.log.error) {
        try {
            out.design = DesignOfCalculation(out.inputs, out.log, out.drivers, store, out.computed);
        } catch (const std::exception& error) {
            out.log.error = ErrorBoxText(error.what());
        }
    }
    calculationFaults();
    if (!out.design)
        return out;
    try {
        if (out.inputs.parts.Wanted())
            out.parts = AnalyseParts(out.inputs, *out.design);
        out.bandWanted = ToleranceRequestOf(out.inputs);
        out.report = AnalyseCalculation(out, context.band, context.delays, context.helper);
    } catch (const std::exception& error) {
        // Curves half analysed would look like whole ones.
        out.design.reset();
        out.parts.reset();
        out.bandWanted.reset();
        out.report.reset();
        out.log.error = ErrorBoxText(error.what());
        out.faults.push_back({WholeDesign{}, FaultKind::CalculationError, *out.log.error});
    }
    return out;
}

analysis::ToleranceBands BandOf(const Evaluation& evaluation, const std::atomic<bool>* stop)
{
    const GridInputs& grid = evaluation.inputs.grid;
    return analysis::AnalyseTolerances(*evaluation.design, evaluation.report->exact.frequencies, grid.inversion,
                                       *evaluation.bandWanted, stop);
}

}  // namespace crossover::engine
