#pragma once

#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "design.h"
#include "design_settings.h"
#include "evaluation.h"
#include "fields.h"
#include "report_types.h"
#include "response.h"
#include "standard_values.h"
#include "step_response.h"
#include "tolerance.h"

namespace crossover::designer {

// Everything a window shows of one design: the cells as the calculation wrote
// them, what is wrong and where, the parts and, when all is well, the response.
struct Calculation {
    analysis::CalculationRecord record;
    std::vector<Problem> problems;  // the calculation's first, then the settings'; the first goes to the status line
    std::optional<analysis::ESeries> series;
    std::array<std::optional<analysis::StandardValue>, kCellCount> standard;  // with a series
    std::vector<long double> frequencies;
    std::optional<analysis::Design> design;  // only when the response was analysed
    // The response, exact and as built, as crossover-calc's files report it; its
    // modelled drivers with their networks are there even when nothing was analysed.
    engine::ResponseReport report;
    // The alignment page's parts, when the design chooses one and the calculation ended with results.
    std::optional<engine::AlignmentReport> alignment;
    // The coils' measured resistances as typed, by cell id; the parts list shows them even when wrong.
    std::map<std::string, std::string> dcrTexts;
    // The parts' own values as typed, by part id, and the computed values they
    // replace; the parts list shows the typed ones even when wrong.
    std::map<std::string, std::string> partTexts;
    std::map<std::string, long double> computed;
    // The windings and the stress, when analysed and the design asks for them.
    std::optional<engine::PartsReport> parts;
    // The pages' step responses, when analysed and the plot shows them.
    std::optional<analysis::StepResponse> step;

    // The tolerances' band, when the design asks for one: drawing its networks
    // takes a quarter of a second, so it is left out of the analysis and drawn
    // apart, by DrawBand or in the background, into report.bands.
    std::optional<analysis::ToleranceRequest> bandWanted;
    std::optional<analysis::Inversion> inversion;  // of the grid, as the band needs it

    // The measured files read so far, each until it changes, and the thread that
    // analyses the design as built: a window hands both from one calculation to the next.
    std::shared_ptr<engine::MeasurementStore> measurements = std::make_shared<engine::MeasurementStore>();
    std::shared_ptr<engine::AnalysisHelper> helper = std::make_shared<engine::AnalysisHelper>();

    bool Analysed() const { return design.has_value(); }
    bool BandMissing() const { return Analysed() && bandWanted && !report.bands; }
};

// Calculates and analyses the design as crossover-calc does with it as its
// --design, its texts read with the separator in force; measured files are
// named relative to `folder` (the design file's; empty: the working folder).
void Calculate(const design::DesignSettings& settings, const std::string& folder, Calculation& out);
inline void Calculate(const design::DesignSettings& settings, Calculation& out) { Calculate(settings, {}, out); }

// The band of the analysed design, as crossover-calc draws it; a set `stop`
// ends it early with analysis::EToleranceStopped.
// Precondition: BandMissing().
analysis::ToleranceBands BandOf(const Calculation& calculation, const std::atomic<bool>* stop = nullptr);
inline void DrawBand(Calculation& calculation) { calculation.report.bands = BandOf(calculation); }

// The settings as the calculation takes them: what the designer keeps typed
// for a switch back (a two-way system's midrange) left out, and one side of an
// alignment standing for both, as a single --lowpass or --highpass does.
design::DesignSettings CalculatorSettings(const design::DesignSettings& settings);

}  // namespace crossover::designer
