#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "alignment.h"
#include "driver_parts.h"
#include "inputs.h"
#include "measured_files.h"
#include "response.h"
#include "standard_values.h"
#include "tolerance.h"

namespace crossover::engine {

// The nearest standard values of the written number cells, and their series.
struct StandardParts {
    analysis::ESeries series;
    std::array<std::optional<analysis::StandardValue>, kCellCount> values;
};

// A second design shown beside this one, analysed on this one's grid: its
// exact response, which the files name with a "REF-" prefix.
struct ReferenceResponse {
    std::string name;  // its design file as given
    analysis::Response response;
};

// A measurement of the finished loudspeaker laid over the predicted sums.
struct Overlay {
    std::string path;
    analysis::Trace pressure;        // in units of 20 µPa: a level in dB SPL
    std::vector<bool> extrapolated;  // the grid point lies outside the file's rows
    bool phaseComputed = false;      // the file had no phase: the minimum phase of its level
    // When asked for, by page of the exact response: the measurement over the
    // page's sum (its SPL sum where it has one), so that its level in dB is the
    // measured minus the predicted level and its phase their difference.
    std::vector<analysis::Trace> differences;
};

// The analysis of one calculation, with what the files say about it.
struct ResponseReport {
    analysis::Response exact;
    GridInputs grid;  // what the frequencies were made from
    std::optional<analysis::Response> asBuilt;  // from the standard values
    std::string seriesName;                      // of the standard values
    analysis::ByDriver<long double> impedance;   // nominal; 0 when absent
    std::vector<long double> crossovers;         // Hz
    std::optional<long double> attenuationDb;    // the tweeter pad's, when computed
    std::vector<DriverParts> drivers;            // the modelled ones
    // With tolerances: the band of the exact design, and what it was drawn with.
    std::optional<analysis::ToleranceBands> bands;
    analysis::ToleranceRequest tolerance;
    MeasuredFilesByDriver measured;              // the files of the measured ones
    std::optional<long double> loadLimitOhms;    // LoadLimitOhms of the design
    analysis::CellValues cells;                  // the parts, in the cells' units
    analysis::CellValues standardCells;          // the same as built; empty without a series
    // The alignment page, when one was chosen, exact and as built (with a series).
    std::optional<analysis::AlignmentPage> alignment;
    std::optional<analysis::AlignmentPage> builtAlignment;
    // The computed value of each part the user gave a value of their own, by part id;
    // everything above holds the user's value.
    std::map<std::string, long double> computed;
    std::optional<ReferenceResponse> reference;
    std::optional<Overlay> overlay;
};

}  // namespace crossover::engine
