#pragma once

#include <optional>
#include <string>
#include <vector>

#include "coil.h"
#include "design.h"
#include "stress.h"

struct CliOptions;

// One inductor cell's coil: the estimate of its winding, when there is a wire,
// and the resistance the analysis puts in series with it.
struct CoilReport {
    std::optional<crossover::ResultCell> cell;  // empty for a coil of the alignment page
    std::string id;                             // "12dB-LP-L1", "LR4-LP-L1"
    long double millihenries;
    std::optional<crossover::analysis::Winding> winding;  // none without --wire, or where no turn fits
    long double ohms;                                      // what the response uses
    bool measured;
};

struct PartsReport {
    std::optional<long double> wireMm;
    std::vector<CoilReport> coils;  // every inductor cell written, then the alignment's, with --wire or --dcr
    std::optional<long double> watts;                  // as --power gave them
    std::optional<crossover::analysis::Stress> stress;  // with --power or --voltage
};

// Whether the options ask for anything the listing shows of the real parts.
bool WantsParts(const CliOptions& options);

// The coils and the stress of the design over the response's grid.
PartsReport AnalyseParts(const CliOptions& options, const crossover::analysis::Design& design);

// After the listing of the cells and drivers.
std::string PartsListing(const PartsReport& parts);
// The members "coils" and "stress" of the JSON object, each with a leading ", ".
std::string PartsJsonMembers(const PartsReport& parts);

// "8.314 W pri 3.12 kHz", with four significant digits and the decimal separator in force.
std::string PeakText(const crossover::analysis::Peak& peak, crossover::analysis::StressMeasure measure);
// "169 závitov, drôt 24.41 m, meď 152.8 g, vonkajší priemer …", the same way.
std::string WindingText(const crossover::analysis::Winding& winding);

// Said wherever the stress is reported.
inline constexpr const char* kStressConvention =
    "a full-power sine at every frequency of the grid in turn: the worst case, since music spreads its power "
    "over many frequencies at once";
