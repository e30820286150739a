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
    std::optional<ResultCell> cell;  // none for a coil of the alignment page
    std::string id;                  // "12dB-LP-L1", "LR4-LP-L1"
    long double millihenries;
    std::optional<analysis::Winding> winding;  // none without a wire, or where no turn fits
    long double ohms;                          // what the response uses
    bool measured;
};

struct PartsReport {
    std::optional<long double> wireMm;
    std::vector<CoilReport> coils;           // every inductor cell written, then the alignment's, with a wire or a measured resistance
    std::optional<long double> watts;        // as the drive was given
    std::optional<analysis::Stress> stress;  // with a drive
};

// The coils and the stress of the design over the grid.
// Precondition: the inputs want parts (PartsInputs::Wanted).
PartsReport AnalyseParts(const Inputs& inputs, const analysis::Design& design);

}  // namespace crossover::engine
