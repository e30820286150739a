/*
 * Lays the chosen alignment over a design built from the calculation's values alone, without
 * driver models or overrides, and packs the resulting page for reporting.
 */
#include "alignment_report.h"

namespace crossover::engine {

std::optional<AlignmentReport> AlignmentReportOf(const Inputs& inputs, const analysis::CalculationRecord& log)
{
    if (!inputs.alignment || !log.shown || log.error)
        return std::nullopt;
    const analysis::Design design = analysis::DesignOf(inputs.request, log.values);
    return AlignmentReport{*analysis::WithAlignment(design, *inputs.alignment).alignment, inputs.series,
                           inputs.grid.inversion};
}

}  // namespace crossover::engine
