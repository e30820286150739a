#pragma once

#include <atomic>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "alignment_report.h"
#include "analysis_helper.h"
#include "design.h"
#include "design_settings.h"
#include "driver_parts.h"
#include "faults.h"
#include "inputs.h"
#include "measured_drivers.h"
#include "parts_report.h"
#include "response_report.h"

namespace crossover::engine {

// Whether the tolerance band is drawn with the rest, or left to the caller,
// who draws it with BandOf when it has the time.
enum class BandDrawing { Now, Apart };

struct EvaluationContext {
    SettingsContext settings;
    BandDrawing band = BandDrawing::Now;
    // Group delays cost a derivative per point; only a caller that shows them asks.
    analysis::Delays delays = analysis::Delays::Without;
    // A reference's: the range and density of the grid of the design it is shown
    // beside, in place of its own, so that both have their values at one set of frequencies.
    std::optional<GridInputs> grid = std::nullopt;
    // Where the design as built is analysed beside the exact one; without it, a thread started for it.
    AnalysisHelper* helper = nullptr;
};

// Everything a design gives: the described calculation, run once, and what
// the computed networks do.
struct Evaluation {
    analysis::CalculationRecord log;  // an error of the alignment or the analysis joins the calculation's
    Inputs inputs;
    // In the order found: the settings', then a measured file's, then the calculation's own.
    std::vector<Fault> faults;
    std::optional<StandardParts> standard;
    std::optional<AlignmentReport> alignment;  // with results and read settings
    // The networks depend on the drivers alone: there whatever else is wrong.
    std::vector<DriverParts> drivers;
    // With results, read settings and read files: the design the analyses share, and theirs.
    std::optional<analysis::Design> design;
    std::optional<PartsReport> parts;
    std::optional<ResponseReport> report;
    std::optional<analysis::ToleranceRequest> bandWanted;  // the band the settings ask for
    // The computed value of each part the user gave a value of their own, by
    // part id: `log` holds the computed values, everything after it the user's.
    std::map<std::string, long double> computed;

    bool SettingsRead() const;
    bool Analysed() const { return report.has_value(); }
    bool BandMissing() const { return report && bandWanted && !report->bands; }
};

Evaluation Evaluate(const design::DesignSettings& settings, const EvaluationContext& context, MeasurementStore& store);

// The band of the analysed design; a set `stop` ends it early with
// analysis::EToleranceStopped. Precondition: BandMissing().
analysis::ToleranceBands BandOf(const Evaluation& evaluation, const std::atomic<bool>* stop = nullptr);

}  // namespace crossover::engine
