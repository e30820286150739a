#include "calculation.h"

#include "fault_texts.h"
#include "floating_point_scope.h"

#include <variant>

#include "sheet.h"

namespace crossover::designer {

namespace {

bool ShapesTheNetworks(const engine::Fault& fault)
{
    using engine::Entry;
    if (const auto* entry = std::get_if<Entry>(&fault.where))
        return *entry == Entry::From || *entry == Entry::To || *entry == Entry::PointsPerDecade
               || *entry == Entry::Grid;
    if (const auto* driver = std::get_if<engine::DriverSetting>(&fault.where))
        return driver->parameter != engine::Parameter::Offset || fault.kind == engine::FaultKind::Conflict;
    return false;
}

}  // namespace

analysis::ToleranceBands BandOf(const Calculation& calculation, const std::atomic<bool>* stop)
{
    return analysis::AnalyseTolerances(*calculation.design, calculation.frequencies, calculation.inversion,
                                       *calculation.bandWanted, stop);
}

design::DesignSettings CalculatorSettings(const design::DesignSettings& settings)
{
    design::DesignSettings out = settings;
    if (out.bands == design::Bands::TwoWay) {
        out.drivers[static_cast<std::size_t>(analysis::Driver::Midrange)].reset();
        if (out.inversion)
            (*out.inversion)[analysis::Driver::Midrange] = false;
    }
    // A two-way system has no band-pass: its coils' resistances stay typed for a switch back.
    if (out.bands == design::Bands::TwoWay && out.realParts)
        std::erase_if(out.realParts->dcr, [](const auto& typed) {
            for (const CellInfo& info : CellTable())
                if (info.id == typed.first)
                    return info.section == FilterSection::BandPass;
            return false;
        });
    if (out.alignment) {
        auto& [lowpass, highpass] = *out.alignment;
        if (lowpass.empty() && highpass.empty())
            out.alignment.reset();
        else if (lowpass.empty())
            lowpass = highpass;
        else if (highpass.empty())
            highpass = lowpass;
    }
    return out;
}

void Calculate(const design::DesignSettings& settings, const std::string& folder, Calculation& out)
{
    const FloatingPointScope scope;
    // The band takes long enough to hold up typing: the window draws it apart.
    // The group delays cost a third more of the analysis: only while their panel is shown.
    const engine::EvaluationContext context{{folder, true},
                                            engine::BandDrawing::Apart,
                                            settings.plot.groupDelay ? analysis::Delays::With : analysis::Delays::Without,
                                            std::nullopt,
                                            out.helper.get()};
    design::DesignSettings calculated = CalculatorSettings(settings);
    engine::Evaluation evaluation = engine::Evaluate(calculated, context, *out.measurements);
    // A part's value stays typed while the design has no such part (the pad
    // switched off, another alignment), for a switch back, as the list cannot show it.
    const std::size_t chosen = calculated.parts.size();
    for (const engine::Fault& fault : evaluation.faults)
        if (const auto* part = std::get_if<engine::PartSetting>(&fault.where))
            if (part->quantity == engine::PartQuantity::Value && fault.kind == engine::FaultKind::Conflict)
                calculated.parts.erase(part->id);
    if (calculated.parts.size() != chosen)
        evaluation = engine::Evaluate(calculated, context, *out.measurements);

    out.record = std::move(evaluation.log);
    out.problems.clear();
    // The calculation's words first: they stand for the crossover itself. Then
    // every fault of the entries that shape the networks and the grid; the
    // analysis's own settings only once those hold, one at a time.
    std::vector<Problem> analysisProblems;
    for (const bool calculation : {true, false})
        for (const engine::Fault& fault : evaluation.faults)
            if (engine::OfSettings(fault) != calculation)
                (calculation || ShapesTheNetworks(fault) ? out.problems : analysisProblems).push_back(ProblemOf(fault));
    if (out.problems.empty() && !analysisProblems.empty())
        out.problems.push_back(analysisProblems.front());
    out.series = evaluation.inputs.series;
    out.standard = evaluation.standard ? evaluation.standard->values : decltype(out.standard){};
    out.alignment = std::move(evaluation.alignment);
    out.dcrTexts = settings.realParts ? settings.realParts->dcr : std::map<std::string, std::string>{};
    out.partTexts = calculated.parts;
    out.computed = evaluation.computed;
    out.inversion = evaluation.inputs.grid.inversion;
    // Curves of a design with a wrong entry would look like those of a right one.
    const bool analysed = evaluation.report && out.problems.empty();
    out.report = analysed ? std::move(*evaluation.report) : engine::ResponseReport{};
    out.report.drivers = std::move(evaluation.drivers);
    out.design = analysed ? std::move(evaluation.design) : std::nullopt;
    out.parts = analysed ? std::move(evaluation.parts) : std::nullopt;
    out.bandWanted = analysed ? evaluation.bandWanted : std::nullopt;
    out.frequencies = analysed ? out.report.exact.frequencies : std::vector<long double>{};
    // The step takes its own uniform grid: only while its panel is shown. With each
    // section's, which the panel draws as the level panel draws the sections.
    analysis::StepRequest stepRequest;
    stepRequest.sections = true;
    out.step = analysed && settings.plot.step
                   ? std::optional(analysis::AnalyseStep(*out.design, out.inversion, stepRequest))
                   : std::nullopt;
}

}  // namespace crossover::designer
