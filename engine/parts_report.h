#pragma once

#include <optional>
#include <string>
#include <vector>

#include "coil.h"
#include "design.h"
#include "inputs.h"
#include "stress.h"

namespace crossover::engine {

// One inductor cell's coil: the estimate of its winding, when there is a wire,
// and the resistance the analysis puts in series with it.
struct CoilReport {
    ResultCell cell;
    long double millihenries;
    std::optional<analysis::Winding> winding;  // none without a wire, or where no turn fits
    long double ohms;                          // what the response uses
    bool measured;
};

struct PartsReport {
    std::optional<long double> wireMm;
    std::vector<CoilReport> coils;           // every inductor cell written, with a wire or a measured resistance
    std::optional<long double> watts;        // as the drive was given
    std::optional<analysis::Stress> stress;  // with a drive
};

// The coils and the stress of the design over the grid.
// Precondition: the inputs want parts (PartsInputs::Wanted).
PartsReport AnalyseParts(const Inputs& inputs, const analysis::Design& design);

}  // namespace crossover::engine
