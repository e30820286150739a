#pragma once

#include "plot_layout.h"
#include "response_files.h"
#include "report_types.h"

namespace crossover::report {

// The report in the plot's terms, for crossover-calc's SVG file and the designer's window alike.
// The plot input refers to the report's responses, which must outlive it.
crossover::plot::PlotInput ResponsePlotInput(const ResponseReport& report);

}  // namespace crossover::report
