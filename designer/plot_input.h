#pragma once

#include "plot_layout.h"
#include "response_files.h"

namespace crossover::designer {

// The report in the plot's terms, as crossover-calc's SVG file draws it.
// The plot input refers to the report's responses, which must outlive it.
plot::PlotInput PlotInputOf(const ResponseReport& report);

}  // namespace crossover::designer
