#pragma once

#include "faults.h"
#include "fields.h"

namespace crossover::designer {

// A fault of the design as the window says it, beside the entry it concerns;
// without an entry it goes to the status line.
Problem ProblemOf(const engine::Fault& fault);

}  // namespace crossover::designer
