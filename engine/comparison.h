#pragma once

// What a design is compared with: another design, evaluated as the design
// itself is, and a measurement of the finished loudspeaker.
#include <optional>
#include <string>

#include "design_settings.h"
#include "evaluation.h"
#include "faults.h"
#include "measured_drivers.h"
#include "response_report.h"

namespace crossover::engine {

// `settings` evaluated as Evaluate does, on the grid of the design it is shown
// beside (its range and density; the inversion stays the reference's own),
// without a tolerance band.
// The caller reads its faults as a design's; `store` is best one of its own,
// since the mappings of measured files are kept by driver.
Evaluation EvaluateReference(const design::DesignSettings& settings, const SettingsContext& context,
                             const GridInputs& grid, analysis::Delays delays, MeasurementStore& store);

// The reference's exact response beside the report's. Precondition: reference.Analysed().
void AddReference(ResponseReport& report, const Evaluation& reference, const std::string& name);

// The pressure file at `path` read onto the report's grid, with each page's
// difference when asked; the file's fault (WholeDesign, FileUnreadable or
// FileInvalid) when it cannot be used, and the report unchanged.
std::optional<Fault> AddOverlay(ResponseReport& report, const std::string& path, bool differences,
                                MeasurementStore& store);

}  // namespace crossover::engine
