/*
 * Sets a second curve beside a design's response: another design's exact curves, or a measured
 * pressure file brought onto the report's frequencies. The overlay takes its frequencies and pages
 * from report.exact, so the report must be analysed before a file is laid over it.
 */
#include "comparison.h"

#include <memory>

#include "floating_point_scope.h"
#include "measured_grid.h"

namespace crossover::engine {

namespace {

using analysis::Complex;
using analysis::Trace;

// A trace over values of its own: the files and the plot read it as they read the analysis's.
Trace OwnTrace(const std::vector<Complex>& values)
{
    // The span points into this block and the trace carries the shared pointer with it, so the
    // trace stays valid after `values` is gone.
    const std::shared_ptr<Complex[]> block(new Complex[values.size()]);
    std::copy(values.begin(), values.end(), block.get());
    return {std::span<const Complex>(block.get(), values.size()), block};
}

}  // namespace

Evaluation EvaluateReference(const design::DesignSettings& settings, const SettingsContext& context,
                             const GridInputs& grid, analysis::Delays delays, MeasurementStore& store)
{
    EvaluationContext own{context, BandDrawing::Apart, delays, grid};
    return Evaluate(settings, own, store);
}

void AddReference(ResponseReport& report, const Evaluation& reference, const std::string& name)
{
    report.reference = ReferenceResponse{name, reference.report->exact};
}

std::optional<Fault> AddOverlay(ResponseReport& report, const std::string& path, bool differences,
                                MeasurementStore& store)
{
    const FloatingPointScope scope;
    analysis::Measurement rows;
    try {
        rows = store.Read(path, analysis::MeasurementKind::Pressure);
    } catch (const analysis::EMeasurementFile& error) {
        Fault fault{WholeDesign{}, error.Unreadable() ? FaultKind::FileUnreadable : FaultKind::FileInvalid,
                    error.Problem(), std::nullopt, std::nullopt, error.File(), error.Line()};
        fault.file = error.Fault();
        return fault;
    }
    const analysis::GridMeasurement grid = analysis::OntoGrid(rows, report.exact.frequencies);
    const std::vector<Complex> pressure = grid.Values();
    Overlay overlay{path, OwnTrace(pressure), grid.extrapolated, grid.phaseComputed, {}};
    if (differences)
        for (const analysis::PageResponse& page : report.exact.pages) {
            // The SPL sum comes first where a page has one. The ratio is complex: a measured 2
            // over a sum of 1 gives 2, about +6 dB, and the phases subtract.
            const Trace& sum = page.splSum ? *page.splSum : page.sum;
            std::vector<Complex> ratio(pressure.size());
            for (std::size_t i = 0; i < ratio.size(); ++i)
                ratio[i] = pressure[i] / sum.values[i];
            overlay.differences.push_back(OwnTrace(ratio));
        }
    // Stored last, so a fault or an exception further up leaves the report as it was.
    report.overlay = std::move(overlay);
    return std::nullopt;
}

}  // namespace crossover::engine
