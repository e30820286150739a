#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "alignment.h"
#include "coil.h"
#include "procedure.h"
#include "sheet.h"
#include "tolerance.h"

// The real-part options: coil resistance, the drive for the stress, and the
// tolerances. Their numbers are read like the entry fields, with the decimal
// separator, so they are kept as text until that is known.
struct PartsOptions {
    std::optional<std::string> wireText;
    std::array<std::optional<std::string>, crossover::kCellCount> dcrTexts;  // by cell
    std::map<std::string, std::string> alignmentDcrTexts;  // by the alignment coil's id, "LR4-LP-L1"
    std::optional<std::string> powerText;
    std::optional<std::string> voltageText;
    std::array<std::optional<std::string>, 3> toleranceTexts;  // L, C, R
    bool toleranceGiven = false;

    // Read by ReadParts.
    crossover::analysis::CoilResistance coils;
    std::optional<long double> watts;  // into the woofer's nominal impedance
    std::optional<long double> volts;
    std::optional<crossover::analysis::Tolerances> tolerances;
    std::size_t samples = 1000;
    std::uint64_t seed = 1;

    bool Coils() const { return coils.wireMm.has_value() || HasMeasured(); }
    bool HasMeasured() const
    {
        for (const auto& dcr : coils.measured)
            if (dcr)
                return true;
        return !coils.alignmentMeasured.empty();
    }
};

// Enough for a band as smooth as a plot can show, short of filling memory.
inline constexpr std::size_t kMaximumSamples = 100000;

// Reads the numbers with the decimal separator now in force; throws UsageError,
// also for a coil that the alignment page of `alignment` lacks.
void ReadParts(PartsOptions& parts, const std::optional<crossover::analysis::AlignmentChoice>& alignment,
               crossover::BandChoice band);
